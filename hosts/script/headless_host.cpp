// The headless host: virtual time that jumps to whatever the program waits for, and the command
// queue worked through at the current moments of the run.
#include "hosts/script/headless_host.h"

#include <algorithm>
#include <stdexcept>

#include "pc/machine.h"

namespace hosts::script {

namespace {

// Key waits in a row with keys in the type-ahead and no time passing: the program is stuck.
constexpr long kMaxSpinsWithKeyWaiting = 1000000;

std::optional<pc::KeyId> ModifierFromName(std::string_view name) {
  if (name == "shift") return pc::KeyId::LeftShift;
  if (name == "ctrl") return pc::KeyId::LeftCtrl;
  if (name == "alt") return pc::KeyId::LeftAlt;
  return std::nullopt;
}

std::vector<std::string_view> SplitBlanks(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

std::vector<KeyChord> ParseKeyNames(std::string_view names) {
  std::vector<KeyChord> strokes;
  for (std::string_view name : SplitBlanks(names)) {
    auto stroke = ParseKeyChord(name);
    if (!stroke) throw std::invalid_argument("unknown key name '" + std::string(name) + "'");
    strokes.push_back(*stroke);
  }
  return strokes;
}

}  // namespace

std::optional<KeyChord> ParseKeyChord(std::string_view name) {
  KeyChord stroke;
  // Every "+" but a last one (the "+" key itself) ends a modifier.
  for (;;) {
    const std::size_t plus = name.find('+');
    if (plus == std::string_view::npos || plus + 1 == name.size()) break;
    auto modifier = ModifierFromName(name.substr(0, plus));
    if (!modifier) return std::nullopt;
    stroke.modifiers.push_back(*modifier);
    name.remove_prefix(plus + 1);
  }
  auto key = pc::KeyFromName(name);
  if (!key || name.empty()) return std::nullopt;
  stroke.key = *key;
  return stroke;
}

bool PressKeyChord(const KeyChord& stroke) {
  pc::Keyboard& keyboard = pc::M().keyboard;
  for (pc::KeyId modifier : stroke.modifiers) keyboard.KeyDown(modifier);
  const bool taken = keyboard.KeyDown(stroke.key);
  keyboard.KeyUp(stroke.key);
  for (auto it = stroke.modifiers.rbegin(); it != stroke.modifiers.rend(); ++it) {
    keyboard.KeyUp(*it);
  }
  return taken;
}

HeadlessHost::HeadlessHost(const Options& options)
    : options_(options), start_(options.startTime), now_(options.startTime),
      momentTime_(options.startTime) {}

HeadlessHost::~HeadlessHost() {
  pc::Machine& machine = pc::M();
  if (machine.host == this) machine.host = nullptr;
}

void HeadlessHost::Key(std::string_view names) {
  HostCommand command;
  command.kind = HostCommand::Kind::Key;
  command.keys = ParseKeyNames(names);
  if (command.keys.empty()) throw std::invalid_argument("no key names");
  commands.push_back(std::move(command));
}

void HeadlessHost::Press(std::string_view names) {
  HostCommand command;
  command.kind = HostCommand::Kind::Press;
  command.keys = ParseKeyNames(names);
  commands.push_back(std::move(command));
}

void HeadlessHost::Wait(pc::Cycles cycles) {
  HostCommand command;
  command.kind = HostCommand::Kind::Wait;
  command.waitCycles = cycles;
  commands.push_back(std::move(command));
}

void HeadlessHost::At(std::function<void()> call) {
  HostCommand command;
  command.kind = HostCommand::Kind::Call;
  command.call = std::move(call);
  commands.push_back(std::move(command));
}

std::vector<pc::SoundEntry> HeadlessHost::SoundLog() const {
  std::vector<pc::SoundEntry> log = soundLog_;
  std::stable_sort(log.begin(), log.end(), [](const pc::SoundEntry& a, const pc::SoundEntry& b) {
    return a.start < b.start;
  });
  return log;
}

void HeadlessHost::Sound(const pc::SoundEntry& entry) {
  if (options_.logSound) soundLog_.push_back(entry);
}

// Virtual time only ever moves forward (AdvanceTo), whatever the program does.
pc::Cycles HeadlessHost::Now() { return now_; }

void HeadlessHost::AdvanceTo(pc::Cycles at) {
  if (at > now_) {
    now_ = at;
    spinsWithKeyWaiting_ = 0;
  }
}

void HeadlessHost::DeliverKey(const KeyChord& stroke) { PressKeyChord(stroke); }

void HeadlessHost::RunMoment(bool programWaitsForKey) {
  momentTime_ = now_;
  for (;;) {
    if (commands.empty() && onCommandsUsedUp) onCommandsUsedUp(*this);
    if (commands.empty()) {
      // Nothing more planned: stop when the program really waits for a key, else let it run on
      // (it stops at its next key wait, or at the busy limit).
      if (programWaitsForKey && !pc::M().keyboard.Waiting()) throw Stop{Outcome::WaitingForKey};
      return;
    }
    HostCommand command = std::move(commands.front());
    commands.pop_front();
    switch (command.kind) {
      case HostCommand::Kind::Press:
        for (const KeyChord& stroke : command.keys) DeliverKey(stroke);
        break;
      case HostCommand::Kind::Call:
        if (command.call) command.call();
        break;
      case HostCommand::Kind::Key:
        if (command.keys.empty()) break;
        DeliverKey(command.keys.front());
        pendingKeys_.assign(command.keys.begin() + 1, command.keys.end());
        return;
      case HostCommand::Kind::Wait:
        if (command.waitCycles <= 0) break;
        target_ = now_ + command.waitCycles;
        return;
    }
  }
}

void HeadlessHost::Idle(pc::IdleReason reason, pc::Cycles until) {
  if (reason == pc::IdleReason::Key) {
    if (pc::M().keyboard.Waiting()) {
      // Not a real key wait: the program will read what waits. Guard against a caller that
      // never does.
      if (++spinsWithKeyWaiting_ > kMaxSpinsWithKeyWaiting) {
        throw std::logic_error("the program waits for a key while keys wait unread");
      }
      return;
    }
    if (!pendingKeys_.empty()) {
      const KeyChord stroke = pendingKeys_.front();
      pendingKeys_.pop_front();
      DeliverKey(stroke);
      return;
    }
    if (target_) {
      AdvanceTo(*target_);
      target_.reset();
    }
    RunMoment(true);
    return;
  }
  // A tick or sound wait: time passes, up to the next planned moment.
  for (;;) {
    if (!target_) {
      const pc::Cycles limit = momentTime_ + options_.busyLimit;
      if (until > limit) {
        AdvanceTo(limit);
        throw Stop{Outcome::Busy};
      }
      AdvanceTo(until);
      return;
    }
    if (until <= *target_) {
      AdvanceTo(until);
      return;
    }
    AdvanceTo(*target_);
    target_.reset();
    RunMoment(false);
  }
}

HeadlessHost::RunResult HeadlessHost::Run(const std::function<int(pc::Host&)>& program) {
  RunResult result;
  target_.reset();
  pendingKeys_.clear();
  momentTime_ = now_;
  try {
    result.status = program(*this);
    result.outcome = Outcome::Ended;
  } catch (const Stop& stop) {
    result.outcome = stop.outcome;
    result.at = now_;
    return result;
  }
  // The program ended: what is still planned runs on the final screen.
  result.undeliveredKeys = static_cast<int>(pendingKeys_.size());
  pendingKeys_.clear();
  if (target_) AdvanceTo(*target_);
  target_.reset();
  while (!commands.empty()) {
    HostCommand command = std::move(commands.front());
    commands.pop_front();
    switch (command.kind) {
      case HostCommand::Kind::Key:
      case HostCommand::Kind::Press:
        result.undeliveredKeys += static_cast<int>(command.keys.size());
        break;
      case HostCommand::Kind::Wait:
        AdvanceTo(now_ + std::max<pc::Cycles>(command.waitCycles, 0));
        break;
      case HostCommand::Kind::Call:
        if (command.call) command.call();
        break;
    }
  }
  result.at = now_;
  return result;
}

}  // namespace hosts::script
