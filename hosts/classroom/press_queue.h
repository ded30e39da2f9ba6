// The presses the network hands to the game: the server's thread puts a team's press in, and
// the game's host takes them out while the game idles. Putting one in calls the wake-up the
// host gave, so the host's wait ends at once instead of polling.
#pragma once
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace hosts::classroom {

class PressQueue {
 public:
  // More presses than this waiting are dropped, as a full type-ahead drops keys.
  static constexpr std::size_t kMaxWaiting = 64;

  // Called (on the putting thread) after every press put in; set it before the server starts.
  void SetWake(std::function<void()> wake);
  // False when the press was dropped.
  bool Put(int team);
  std::optional<int> Take();

 private:
  std::mutex lock_;
  std::deque<int> teams_;
  std::function<void()> wake_;
};

}  // namespace hosts::classroom
