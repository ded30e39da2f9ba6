// The game process with many phones: its CPU time and wake-ups while 60 phones sit connected
// and idle, and the game's responsiveness (a real key press to the game seeing it) while they
// press 10 times a second each. The game side is the real thing: the desktop host idling in its
// window (on a virtual X display of its own when there is none), the classroom server on the
// loopback address, the press queue drained at the host's idle point. The phones are
// WebSocket clients in a child process (answering the clock pings as the team page does), so
// their own work is not counted.
//
//   classroom_phones_load [SECONDS_PER_PHASE] [PHONES]      (10 s and 60 phones by default)
//
// CPU is user plus system time of the whole game process (every thread) over wall time;
// wake-ups are the context switches of its threads (a thread that sleeps and is woken counts
// one), also shown for the game's own thread.
#include <SDL.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <utility>  // before Asio, whose coroutine header needs std::exchange
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "app/events.h"
#include "app/gamestate.h"
#include "hosts/classroom/game_bridge.h"
#include "hosts/classroom/press_queue.h"
#include "hosts/classroom/room_rules.h"
#include "hosts/classroom/server.h"
#include "hosts/desktop/sdl_host.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
constexpr char kCode[] = "1357";

// ---- The phones (child process) ---------------------------------------------------------------

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

class BenchPhone : public std::enable_shared_from_this<BenchPhone> {
 public:
  BenchPhone(net::io_context& io, int team, bool press, std::atomic<int>& joined, Clock::time_point start)
      : io_(io), ws_(io), timer_(io), team_(team), press_(press), joined_(joined), start_(start) {}

  void Start(unsigned short port) {
    ws_.next_layer().async_connect(
        tcp::endpoint(net::ip::make_address("127.0.0.1"), port),
        [self = shared_from_this()](beast::error_code error) {
          if (error) return;
          beast::error_code ignored;
          self->ws_.next_layer().set_option(tcp::no_delay(true), ignored);
          self->ws_.async_handshake("127.0.0.1", std::string("/ws?code=") + kCode,
                                    [self](beast::error_code error) {
                                      if (!error) self->Read();
                                    });
        });
  }

 private:
  double NowMs() const { return std::chrono::duration<double, std::milli>(Clock::now() - start_).count(); }

  void Read() {
    ws_.async_read(in_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return;
      const std::string text = beast::buffers_to_string(self->in_.data());
      self->in_.consume(self->in_.size());
      self->Handle(text);
      self->Read();
    });
  }

  void Handle(const std::string& text) {
    if (text.find("\"ping\"") != std::string::npos) {
      const auto at = text.find("\"t\":");
      const std::string t = text.substr(at + 4, text.find('}') - at - 4);
      char pong[64];
      std::snprintf(pong, sizeof pong, "pong %s %.1f", t.c_str(), NowMs());
      Send(pong);
    } else if (text.find("\"teams\"") != std::string::npos && !joined) {
      Send("team " + std::to_string(team_));
    } else if (text.find("\"joined\"") != std::string::npos && !joined) {
      joined = true;
      ++joined_;
      if (press_) Tick(std::uniform_int_distribution<int>(1, 100)(random_));
    }
  }

  // Ten presses a second.
  void Tick(int afterMs) {
    timer_.expires_after(std::chrono::milliseconds(afterMs));
    timer_.async_wait([self = shared_from_this()](beast::error_code error) {
      if (error) return;
      char buzz[32];
      std::snprintf(buzz, sizeof buzz, "buzz %.1f", self->NowMs());
      self->Send(buzz);
      self->Tick(100);
    });
  }

  void Send(std::string text) {
    outbox_.push_back(std::move(text));
    if (outbox_.size() == 1) WriteNext();
  }
  void WriteNext() {
    ws_.async_write(net::buffer(outbox_.front()),
                    [self = shared_from_this()](beast::error_code error, std::size_t) {
                      if (error) return;
                      self->outbox_.pop_front();
                      if (!self->outbox_.empty()) self->WriteNext();
                    });
  }

  net::io_context& io_;
  websocket::stream<tcp::socket> ws_;
  net::steady_timer timer_;
  beast::flat_buffer in_;
  std::deque<std::string> outbox_;
  int team_;
  bool press_;
  bool joined = false;
  std::atomic<int>& joined_;
  Clock::time_point start_;
  std::mt19937 random_{std::random_device{}()};
};

// Runs `count` phones until killed; prints "joined" once all have joined a team.
int RunPhones(unsigned short port, int count, bool press) {
  net::io_context io{1};
  std::atomic<int> joined{0};
  std::vector<std::shared_ptr<BenchPhone>> phones;
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    phones.push_back(std::make_shared<BenchPhone>(io, i % 3 + 1, press, joined, start));
    phones.back()->Start(port);
  }
  net::steady_timer check(io);
  std::function<void()> look = [&] {
    check.expires_after(20ms);
    check.async_wait([&](beast::error_code) {
      if (joined == count) {
        std::printf("joined\n");
        std::fflush(stdout);
        return;
      }
      look();
    });
  };
  look();
  io.run();
  return 0;
}

// The phones' process, and the line it prints once they have all joined.
struct PhonesProcess {
  pid_t pid = -1;
  FILE* out = nullptr;
};

PhonesProcess StartPhones(const char* self, unsigned short port, int count, bool press) {
  const std::string portText = std::to_string(port), countText = std::to_string(count);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {  // only what is safe after a fork of a process with threads, then exec
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execl(self, self, "--phones", portText.c_str(), countText.c_str(), press ? "press" : "idle",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  PhonesProcess phones{pid, fdopen(pipeFds[0], "r")};
  char line[64] = {};
  if (!std::fgets(line, sizeof line, phones.out) || std::string(line) != "joined\n") {
    std::fprintf(stderr, "the phones did not all join\n");
    std::exit(1);
  }
  return phones;
}

void StopPhones(PhonesProcess& phones) {
  if (phones.pid <= 0) return;
  kill(phones.pid, SIGTERM);
  waitpid(phones.pid, nullptr, 0);
  std::fclose(phones.out);
  phones = {};
}

// ---- A virtual display when there is none ------------------------------------------------------

pid_t StartVirtualDisplay() {
  if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) return -1;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    const std::string fd = std::to_string(pipeFds[1]);
    if (FILE* quiet = std::fopen("/dev/null", "w")) dup2(fileno(quiet), STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
           "1280x720x24", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  std::string number;
  char c;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeFds[0]);
  if (number.empty()) {
    std::fprintf(stderr, "no display, and Xvfb did not start\n");
    std::exit(77);
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return pid;
}

// ---- What the game process used ----------------------------------------------------------------

struct Usage {
  double cpuSeconds = 0;
  long switches = 0;      // every thread's context switches
  long gameSwitches = 0;  // the game's own thread's
  double gameCpuSeconds = 0;
};

long StatusField(const std::string& file, const std::string& name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(name + ":", 0) == 0) return std::atol(line.c_str() + name.size() + 1);
  }
  return 0;
}

Usage Measure() {
  Usage usage;
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  usage.cpuSeconds = self.ru_utime.tv_sec + self.ru_utime.tv_usec / 1e6 + self.ru_stime.tv_sec +
                     self.ru_stime.tv_usec / 1e6;
  usage.switches = self.ru_nvcsw + self.ru_nivcsw;
  rusage thread{};
  getrusage(RUSAGE_THREAD, &thread);  // called on the game's thread
  usage.gameCpuSeconds = thread.ru_utime.tv_sec + thread.ru_utime.tv_usec / 1e6 +
                         thread.ru_stime.tv_sec + thread.ru_stime.tv_usec / 1e6;
  usage.gameSwitches = thread.ru_nvcsw + thread.ru_nivcsw;
  return usage;
}

// Threads of the game process named in the report: the game's own and the server's.
std::map<std::string, std::string> threadNames;

std::vector<std::string> ThreadIds() {
  std::vector<std::string> ids;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(tasks)) {
      if (entry->d_name[0] != '.') ids.push_back(entry->d_name);
    }
    closedir(tasks);
  }
  return ids;
}

// Context switches per thread now, by thread name and id (for the report of where wake-ups go).
std::map<std::string, long> SwitchesPerThread() {
  std::map<std::string, long> result;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return result;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string dir = std::string("/proc/self/task/") + entry->d_name;
    std::ifstream commFile(dir + "/comm");
    std::string comm;
    std::getline(commFile, comm);
    if (const auto named = threadNames.find(entry->d_name); named != threadNames.end()) {
      comm = named->second;
    }
    result[comm + " (" + entry->d_name + ")"] =
        StatusField(dir + "/status", "voluntary_ctxt_switches") +
        StatusField(dir + "/status", "nonvoluntary_ctxt_switches");
  }
  closedir(tasks);
  return result;
}

// ---- The game's side ---------------------------------------------------------------------------

struct Phase {
  double seconds = 0;
  Usage used;
  std::map<std::string, long> perThread;
  std::vector<double> keyLatencyMs;
  long teamKeys = 0;
};

void PushKey(SDL_Scancode scancode, SDL_Keycode sym) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = scancode;
  event.key.keysym.sym = sym;
  SDL_PushEvent(&event);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  SDL_PushEvent(&event);
}

// The game idles at its key wait for `seconds`, taking every key that comes; with `typing`, a
// real key (X) is pressed every 100 ms (by another thread, as the window system would) and the
// time until the game has it is kept.
Phase RunGame(hosts::desktop::SdlHost& host, double seconds, bool typing) {
  Phase phase;
  std::atomic<bool> over{false};
  std::atomic<std::int64_t> pressedAtNs{0};
  const auto started = Clock::now();
  std::thread keys([&] {
    std::mt19937 random{7};
    const auto until = started + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(seconds));
    if (!typing) std::this_thread::sleep_until(until);  // no wake-ups of its own meanwhile
    while (Clock::now() < until) {
      std::this_thread::sleep_for(
          std::chrono::milliseconds(std::uniform_int_distribution<int>(80, 120)(random)));
      pressedAtNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        Clock::now().time_since_epoch()).count();
      PushKey(SDL_SCANCODE_X, SDLK_x);
    }
    over = true;
    PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  });
  const auto threadsBefore = SwitchesPerThread();
  const auto before = Measure();
  bool done = false;
  while (!done) {
    host.Idle(pc::IdleReason::Key, 0);
    while (pc::M().keyboard.Waiting()) {
      const int character = pc::M().keyboard.Pop() & 0xFF;
      if (character == 27 && over) {
        done = true;
      } else if (character == 'x' || character == 'X') {
        const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             Clock::now().time_since_epoch()).count();
        phase.keyLatencyMs.push_back((now - pressedAtNs.load()) / 1e6);
      } else {
        ++phase.teamKeys;
      }
    }
  }
  phase.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  const auto after = Measure();
  const auto threadsAfter = SwitchesPerThread();
  keys.join();
  phase.used = {after.cpuSeconds - before.cpuSeconds, after.switches - before.switches,
                after.gameSwitches - before.gameSwitches,
                after.gameCpuSeconds - before.gameCpuSeconds};
  for (const auto& [name, count] : threadsAfter) {
    const auto was = threadsBefore.find(name);
    phase.perThread[name] = count - (was == threadsBefore.end() ? 0 : was->second);
  }
  return phase;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()));
  return values[at];
}

void Report(const char* title, const Phase& phase, bool showThreads) {
  std::printf("%s (%.1f s)\n", title, phase.seconds);
  std::printf("  game process: CPU %.2f%%, %.1f wake-ups/s (every thread)\n",
              100.0 * phase.used.cpuSeconds / phase.seconds, phase.used.switches / phase.seconds);
  std::printf("  game's thread: CPU %.2f%%, %.1f wake-ups/s\n",
              100.0 * phase.used.gameCpuSeconds / phase.seconds,
              phase.used.gameSwitches / phase.seconds);
  if (showThreads) {
    for (const auto& [name, count] : phase.perThread) {
      if (count > 0) std::printf("    %-28s %7.1f wake-ups/s\n", name.c_str(), count / phase.seconds);
    }
  }
  if (!phase.keyLatencyMs.empty()) {
    std::printf("  key press to the game: p50 %.2f ms, p99 %.2f ms, max %.2f ms (%zu keys)\n",
                Percentile(phase.keyLatencyMs, 0.5), Percentile(phase.keyLatencyMs, 0.99),
                Percentile(phase.keyLatencyMs, 1.0), phase.keyLatencyMs.size());
  }
  if (phase.teamKeys > 0) {
    std::printf("  phones' presses that became team keys: %.0f/s\n", phase.teamKeys / phase.seconds);
  }
}

int RunBench(const char* self, double seconds, int phoneCount);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--phones") {
    return RunPhones(static_cast<unsigned short>(std::atoi(argv[2])), std::atoi(argv[3]),
                     std::string(argv[4]) == "press");
  }
  const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 10.0;
  const int phoneCount = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
  signal(SIGPIPE, SIG_IGN);
  const pid_t display = StartVirtualDisplay();
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // the game makes no sound here
  const int status = RunBench(argv[0], seconds, phoneCount);
  if (display > 0) {
    kill(display, SIGTERM);
    waitpid(display, nullptr, 0);
  }
  return status;
}

namespace {

int RunBench(const char* self, double seconds, int phoneCount) {
  hosts::desktop::SdlHost host(false);
  if (!host.ColorGraphicsAvailable()) {
    std::fprintf(stderr, "no window: the benchmark needs a display\n");
    return 77;
  }
  pc::PowerOn(host);
  pc::HideTextCursor();  // as the join screen and the graphics screens: nothing blinks

  hosts::classroom::PressQueue presses;
  hosts::classroom::Server server(presses);
  hosts::classroom::GameBridge bridge(server, presses);
  presses.SetWake([] { hosts::desktop::SdlHost::WakeFromAnyThread(); });
  hosts::classroom::ServerOptions options;
  options.port = 0;
  options.addresses = {"127.0.0.1"};
  options.roomCode = kCode;
  // Every phone here comes from 127.0.0.1, all joining at once.
  options.limits.phonesPerAddress = options.limits.phonesPerDevice = hosts::classroom::kMaxPhones;
  options.limits.pendingPerAddress = options.limits.pendingPerDevice = 128;
  const std::vector<std::string> before = ThreadIds();
  if (const std::string failure = server.Start(options); !failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  for (const std::string& id : ThreadIds()) {
    if (std::find(before.begin(), before.end(), id) == before.end()) threadNames[id] = "server";
  }
  threadNames[std::to_string(getpid())] = "game";
  host.SetExtraInput([&bridge] { bridge.DeliverPresses(pc::M().keyboard); });
  // Three teams with their keys, as the setup would tell them.
  game::game.teamCount = 3;
  game::GameEvent asked;
  asked.kind = game::GameEvent::Kind::TeamKeyAsked;
  asked.team = 1;
  bridge.OnGameEvent(asked);
  const char* const keys[] = {"", "A", "B", "G"};
  const char* const names[] = {"", "ALPHA", "BETA", "GAMMA"};
  for (int team = 1; team <= 3; ++team) {
    game::GameEvent set;
    set.kind = game::GameEvent::Kind::TeamSet;
    set.team = team;
    set.key = keys[team];
    set.name = names[team];
    bridge.OnGameEvent(set);
  }
  // The buzz-in is open all along, so the phones' presses go the whole way to the game's thread
  // (the bridge types the first and drops the rest, as the game takes one key a buzz-in).
  game::GameEvent buzzIn;
  buzzIn.kind = game::GameEvent::Kind::BuzzInOpen;
  bridge.OnGameEvent(buzzIn);
  // The first picture, and the audio device it looks for let go again after its quiet while.
  RunGame(host, 4.0, false);

  std::printf("The game process with phones on the loopback address, %.0f s a phase\n\n", seconds);
  Report("No phones, the game idling", RunGame(host, seconds, false), true);
  {
    PhonesProcess phones = StartPhones(self, server.Port(), phoneCount, false);
    char title[128];
    // A phone's clock is pinged each second at first, then less often once it is known.
    std::snprintf(title, sizeof title, "%d phones just joined (their clocks being learnt)",
                  phoneCount);
    Report(title, RunGame(host, seconds, false), true);
    RunGame(host, std::max(0.0, 12.0 - seconds), false);
    std::snprintf(title, sizeof title, "%d idle phones connected for a while, the game idling",
                  phoneCount);
    Report(title, RunGame(host, seconds, false), true);
    StopPhones(phones);
  }
  Report("No phones, a key pressed every 100 ms", RunGame(host, seconds, true), false);
  {
    PhonesProcess phones = StartPhones(self, server.Port(), phoneCount, true);
    char title[128];
    std::snprintf(title, sizeof title,
                  "%d phones pressing 10 times a second each, a key pressed every 100 ms",
                  phoneCount);
    Report(title, RunGame(host, seconds, true), false);
    StopPhones(phones);
  }
  host.SetExtraInput(nullptr);
  server.Stop();
  return 0;
}

}  // namespace
