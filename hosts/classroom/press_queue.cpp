// The queue between the server's thread and the game's.
#include "hosts/classroom/press_queue.h"

namespace hosts::classroom {

// Hands team numbers from one thread to another, first in, first out, under one mutex.
void PressQueue::SetWake(std::function<void()> wake) {
  std::lock_guard<std::mutex> hold(lock_);
  wake_ = std::move(wake);
}

bool PressQueue::Put(int team) {
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (teams_.size() >= kMaxWaiting) return false;
    teams_.push_back(team);
    wake = wake_;
  }
  // Called from the copy once the mutex is free, so a wake-up that calls Take itself does not
  // deadlock.
  if (wake) wake();
  return true;
}

std::optional<int> PressQueue::Take() {
  std::lock_guard<std::mutex> hold(lock_);
  if (teams_.empty()) return std::nullopt;
  const int team = teams_.front();
  teams_.pop_front();
  return team;
}

}  // namespace hosts::classroom
