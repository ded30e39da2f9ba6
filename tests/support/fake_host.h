// A host for unit tests: virtual time that jumps straight to whatever the program waits for,
// and a list of keys handed to the keyboard one at a time whenever the program waits for a key.
#pragma once
#include <algorithm>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/keys.h"
#include "pc/machine.h"

namespace testing_support {

// Thrown when the program waits for a key and the test has none left to give.
struct OutOfKeys {};

class FakeHost : public pc::Host {
 public:
  // Machine time starts at 09:00 unless the test says otherwise.
  explicit FakeHost(pc::Cycles start = pc::SecondsToCycles(9 * 3600.0)) : now(start) {}

  pc::Cycles now;
  bool colorGraphics = true;
  std::vector<std::string> reports;
  std::deque<std::string> keys;  // key names as the scripts write them: "a", "shift+a", "f1", ...
  int idleForKeyCalls = 0;

  // Queues keys by name, separated by blanks: Keys("2 a enter").
  void Keys(const std::string& names) {
    std::size_t i = 0;
    while (i < names.size()) {
      std::size_t j = names.find(' ', i);
      if (j == std::string::npos) j = names.size();
      if (j > i) keys.push_back(names.substr(i, j - i));
      i = j + 1;
    }
  }

  // Presses one named key now (modifiers held around it), straight into the keyboard.
  static void Press(const std::string& name) {
    std::vector<pc::KeyId> held;
    std::size_t start = 0;
    for (;;) {
      std::size_t plus = name.find('+', start);
      if (plus == std::string::npos || plus == name.size() - 1) break;
      held.push_back(Lookup(name.substr(start, plus - start)));
      start = plus + 1;
    }
    pc::KeyId key = Lookup(name.substr(start));
    auto& keyboard = pc::M().keyboard;
    for (pc::KeyId k : held) keyboard.KeyDown(k);
    keyboard.KeyDown(key);
    keyboard.KeyUp(key);
    for (auto it = held.rbegin(); it != held.rend(); ++it) keyboard.KeyUp(*it);
  }

  pc::Cycles Now() override { return now; }

  void Idle(pc::IdleReason reason, pc::Cycles until) override {
    if (reason == pc::IdleReason::Key) {
      ++idleForKeyCalls;
      if (keys.empty()) throw OutOfKeys{};
      std::string name = keys.front();
      keys.pop_front();
      Press(name);
      return;
    }
    now = std::max(now, until);
  }

  bool ColorGraphicsAvailable() override { return colorGraphics; }
  void ReportToUser(const std::string& message) override { reports.push_back(message); }

 private:
  static pc::KeyId Lookup(const std::string& name) {
    auto key = pc::KeyFromName(name);
    if (!key) throw std::invalid_argument("unknown key name: " + name);
    return *key;
  }
};

}  // namespace testing_support
