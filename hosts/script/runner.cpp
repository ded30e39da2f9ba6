// The scripted run: script commands become host commands, the files are written at their
// moments, and the run ends with one summary line.
#include "hosts/script/runner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "app/events.h"
#include "hosts/script/event_log.h"
#include "hosts/shared/gamelisteners.h"
#include "hosts/shared/soundlog.h"
#include "pc/machine.h"
#include "pc/printablename.h"
#include "hosts/script/snapshot.h"
#include "hosts/script/state_file.h"

namespace hosts::script {

namespace {

// An output file could not be written: the run stops.
struct OutputFailure {
  std::string message;
};

long TickAt(const HeadlessHost& host, pc::Cycles at) {
  return static_cast<long>(std::floor(host.TicksSinceStart(at)));
}

void WriteStateFile(const std::string& path, const game::GameState& state) {
  std::ofstream out(path, std::ios::binary);
  out << FormatState(state);
  out.close();  // what is still buffered is written here, and may fail here
  if (!out) throw OutputFailure{"cannot write " + pc::PrintableName(path)};
}

// Writes every event of the run into the events file, at the tick it happens. It is set as the
// game's listener for the run only.
class EventFile : public game::GameEventListener {
 public:
  EventFile(HeadlessHost& host, std::ostream& out) : host_(host), out_(out) {
    AddGameEventListener(this);
  }
  ~EventFile() override { RemoveGameEventListener(this); }
  void OnGameEvent(const game::GameEvent& event) override {
    out_ << EventLine(event, TickAt(host_, host_.Now())) << '\n';
  }

 private:
  HeadlessHost& host_;
  std::ostream& out_;
};

}  // namespace

bool ParseTimeOfDay(const std::string& text, pc::Cycles& at) {
  auto twoDigits = [&text](std::size_t i, int& value) {
    if (i + 2 > text.size() || text[i] < '0' || text[i] > '9' || text[i + 1] < '0' ||
        text[i + 1] > '9') {
      return false;
    }
    value = (text[i] - '0') * 10 + (text[i + 1] - '0');
    return true;
  };
  int hours = 0, minutes = 0, seconds = 0;
  if (text.size() != 5 && text.size() != 8) return false;
  if (!twoDigits(0, hours) || text[2] != ':' || !twoDigits(3, minutes)) return false;
  if (text.size() == 8 && (text[5] != ':' || !twoDigits(6, seconds))) return false;
  if (hours > 23 || minutes > 59 || seconds > 59) return false;
  at = pc::SecondsToCycles(hours * 3600.0 + minutes * 60.0 + seconds);
  return true;
}

RunReport RunScript(const std::vector<ScriptCommand>& commands, const RunOptions& options,
                    const std::function<int(pc::Host&)>& program, const game::GameState& state,
                    const std::function<std::string()>& endPlace) {
  RunReport report;
  std::error_code made;
  std::filesystem::create_directories(options.outDir, made);
  if (made || !std::filesystem::is_directory(options.outDir)) {
    const std::string folder = pc::PrintableName(options.outDir);
    report.summary = "runner stopped: cannot make the output folder " + folder;
    report.messages.push_back("cannot make the output folder " + folder);
    report.exitStatus = kBadUsage;
    return report;
  }

  HeadlessHost::Options hostOptions;
  hostOptions.startTime = options.startTime;
  hostOptions.colorGraphics = !options.noGraphics;
  hostOptions.logSound = !options.soundLogPath.empty();
  HeadlessHost host(hostOptions);

  const std::string dir = options.outDir;
  for (const ScriptCommand& command : commands) {
    HostCommand hostCommand;
    switch (command.kind) {
      case ScriptCommand::Kind::Key:
        hostCommand.kind = HostCommand::Kind::Key;
        hostCommand.keys = command.keys;
        break;
      case ScriptCommand::Kind::Press:
        hostCommand.kind = HostCommand::Kind::Press;
        hostCommand.keys = command.keys;
        break;
      case ScriptCommand::Kind::Wait:
        hostCommand.kind = HostCommand::Kind::Wait;
        hostCommand.waitCycles = command.waitCycles;
        break;
      case ScriptCommand::Kind::Snap:
        hostCommand.kind = HostCommand::Kind::Call;
        hostCommand.call = [dir, name = command.name] {
          std::string error;
          if (!WriteSnapshot(dir, name, pc::M().video, error)) throw OutputFailure{error};
        };
        break;
      case ScriptCommand::Kind::State:
        hostCommand.kind = HostCommand::Kind::Call;
        hostCommand.call = [dir, name = command.name, &state] {
          WriteStateFile(dir + "/" + name + ".state", state);
        };
        break;
    }
    host.commands.push_back(std::move(hostCommand));
  }

  std::ofstream eventsOut;
  std::optional<EventFile> eventFile;
  if (!options.eventsPath.empty()) {
    eventsOut.open(options.eventsPath, std::ios::binary);
    eventFile.emplace(host, eventsOut);
  }

  HeadlessHost::RunResult result;
  bool faulted = false;
  try {
    result = host.Run(program);
  } catch (const OutputFailure& failure) {
    report.messages.push_back(failure.message);
    report.summary = "runner stopped: " + failure.message;
    report.exitStatus = kBadUsage;
    faulted = true;
  } catch (const std::exception& error) {
    report.summary = std::string("program stopped by an unexpected error (") + error.what() +
                     ") at tick " + std::to_string(TickAt(host, host.Now()));
    report.exitStatus = kRunnerFault;
    faulted = true;
  } catch (...) {
    report.summary = "program stopped by an unexpected error at tick " +
                     std::to_string(TickAt(host, host.Now()));
    report.exitStatus = kRunnerFault;
    faulted = true;
  }
  std::vector<std::string> messages;
  for (const std::string& message : host.Reports()) messages.push_back("program reports: " + message);
  messages.insert(messages.end(), report.messages.begin(), report.messages.end());
  report.messages = std::move(messages);

  if (!faulted) {
    const std::string tick = std::to_string(TickAt(host, result.at));
    switch (result.outcome) {
      case HeadlessHost::Outcome::Ended: {
        const std::string where = endPlace ? endPlace() : std::string();
        report.summary = "program ended" + (where.empty() ? std::string() : " (" + where + ")") +
                         " with status " + std::to_string(result.status) + " at tick " + tick;
        report.exitStatus = result.status;
        if (result.undeliveredKeys > 0) {
          report.messages.push_back(std::to_string(result.undeliveredKeys) +
                                    " scripted key(s) not delivered: the program had ended");
        }
        break;
      }
      case HeadlessHost::Outcome::WaitingForKey:
        report.summary = "program waiting for a key at tick " + tick;
        break;
      case HeadlessHost::Outcome::Busy:
        report.summary = "program still busy at tick " + tick +
                         ": no key wait in 48 hours of machine time after the script";
        break;
    }
  }

  eventFile.reset();
  if (!options.eventsPath.empty()) {
    eventsOut.close();  // a full disk shows only once the buffer is written out
    if (!eventsOut) {
      report.messages.push_back("cannot write " + options.eventsPath);
      if (report.exitStatus == 0) report.exitStatus = kBadUsage;
    }
  }

  if (!options.soundLogPath.empty()) {
    std::ofstream log(options.soundLogPath, std::ios::binary);
    for (const pc::SoundEntry& entry : host.SoundLog()) {
      log << SoundLogLine(entry, host.StartTime()) << '\n';
    }
    log.flush();
    log.close();  // a full disk shows only once the buffer is written out
    if (!log) {
      report.messages.push_back("cannot write " + pc::PrintableName(options.soundLogPath));
      if (report.exitStatus == 0) report.exitStatus = kBadUsage;
    }
  }
  return report;
}

}  // namespace hosts::script
