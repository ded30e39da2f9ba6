// Press to key on the loopback address: a phone (a WebSocket client that answers the server's
// clock pings as the team page does) presses, and the time until the press comes out of the
// queue the game's host drains is measured; p50 and p99 over the presses, with the hold window
// the fair order used. Presses are spaced as the buzz throttle allows.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/events.h"
#include "hosts/classroom/press_queue.h"
#include "hosts/classroom/server.h"
#include "tests/hosts/classroom/phone_client.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  hosts::classroom::PressQueue queue;
  std::mutex lock;
  std::condition_variable woken;
  Clock::time_point takenAt;
  queue.SetWake([&] {
    std::lock_guard<std::mutex> hold(lock);
    takenAt = Clock::now();
    woken.notify_all();
  });
  hosts::classroom::Server server(queue);
  hosts::classroom::ServerOptions options;
  options.port = 0;
  options.addresses = {"127.0.0.1"};
  options.roomCode = "1357";
  if (const std::string failure = server.Start(options); !failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  server.SetTeam(1, "ALPHA");
  game::GameEvent buzzIn;  // the game waits for the buzz-in all along
  buzzIn.kind = game::GameEvent::Kind::BuzzInOpen;
  server.Heard(buzzIn);
  classroom_test::Phone phone("127.0.0.1", server.Port());
  if (phone.Connect("1357") != 101 || !phone.Read() || !phone.Send("team 1") || !phone.Read()) {
    std::fprintf(stderr, "the phone could not join\n");
    return 1;
  }
  const auto start = Clock::now();
  auto phoneMs = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
  // A clock ping answered at once, as the page answers it; false for any other message.
  auto answerPing = [&](const std::string& message) {
    const auto at = message.find("\"t\":");
    if (message.find("\"ping\"") == std::string::npos || at == std::string::npos) return false;
    const std::string t = message.substr(at + 4, message.find('}') - at - 4);
    char pong[64];
    std::snprintf(pong, sizeof pong, "pong %s %.1f", t.c_str(), phoneMs());
    phone.Send(pong);
    return true;
  };
  // The clock pings of a few seconds (a ping a second while the phone's clock is new).
  for (const auto until = Clock::now() + 3500ms; Clock::now() < until;) {
    auto message = phone.Read();
    if (!message) break;
    answerPing(*message);
  }

  std::vector<double> latencies;
  for (int i = 0; i < presses; ++i) {
    char buzz[32];
    std::snprintf(buzz, sizeof buzz, "buzz %.1f", phoneMs());
    const auto sentAt = Clock::now();
    phone.Send(buzz);
    std::unique_lock<std::mutex> hold(lock);
    if (!woken.wait_for(hold, 2s, [&] { return takenAt >= sentAt; })) {
      std::fprintf(stderr, "press %d never came\n", i);
      return 1;
    }
    latencies.push_back(std::chrono::duration<double, std::milli>(takenAt - sentAt).count());
    hold.unlock();
    queue.Take();
    // The receipt (and any ping before it), then the rest of a fifth of a second: the throttle
    // allows five presses a second. Pings that come meanwhile are answered after the next press.
    for (;;) {
      auto message = phone.Read();
      if (!message) {
        std::fprintf(stderr, "no receipt for press %d\n", i);
        return 1;
      }
      if (!answerPing(*message)) break;
    }
    std::this_thread::sleep_until(sentAt + 250ms);
  }
  std::sort(latencies.begin(), latencies.end());
  auto at = [&](double q) { return latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(q * latencies.size()))]; };
  std::printf("press to key on loopback, %d presses: p50 %.2f ms, p99 %.2f ms, max %.2f ms "
              "(the hold window included)\n",
              presses, at(0.5), at(0.99), latencies.back());
  server.Stop();
  return 0;
}
