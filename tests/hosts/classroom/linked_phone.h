// Scripted phones behind emulated links, racing through the real server on the loopback address.
// A phone takes in every message one link delay after it came and sends every message one link
// delay after it wrote it, drawn afresh each time (normal jitter, or a base plus exponential
// jitter capped at 40 ms); its clock runs with an offset and a drift of its own. It answers the
// server's clock pings as the team page does; a forger answers them with lies (it says it read
// its clock when the ping left or when its answer arrived, turn about, and echoes a ping time
// it was never sent) and dates its presses far back; a silent phone never answers.
#pragma once
#include <utility>  // before Asio, whose coroutine header needs std::exchange
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/events.h"
#include "hosts/classroom/press_queue.h"
#include "hosts/classroom/server.h"

namespace classroom_test {

namespace linked {
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
}  // namespace linked

using SteadyClock = std::chrono::steady_clock;

// One direction of a phone's link; the other direction is drawn from the same.
struct Link {
  double meanMs = 0;
  double spreadMs = 0;       // the standard deviation (normal jitter)
  bool exponential = false;  // instead: meanMs plus jitter of mean 6 ms, capped at 40
};

class LinkedPhone {
 public:
  enum class Kind { Honest, Forger, Silent };

  LinkedPhone(Link link, Kind kind, std::uint64_t seed) : link_(link), kind_(kind), random_(seed) {
    offsetMs_ = 1e6 + Uniform(0, 1e6);
    drift_ = Uniform(-50e-6, 50e-6);
  }
  ~LinkedPhone() { Stop(); }
  LinkedPhone(const LinkedPhone&) = delete;
  LinkedPhone& operator=(const LinkedPhone&) = delete;

  // Joins team `team` on 127.0.0.1:`port`; false when that failed.
  bool Join(unsigned short port, const std::string& code, int team) {
    bool done = false;
    linked::beast::error_code error;
    ws_.next_layer().expires_after(std::chrono::seconds(3));
    ws_.next_layer().async_connect(
        linked::tcp::endpoint(linked::net::ip::make_address("127.0.0.1"), port),
        [&](linked::beast::error_code e) {
          error = e;
          done = true;
        });
    RunUntil(done);
    if (!done || error) return false;
    ws_.next_layer().socket().set_option(linked::tcp::no_delay(true), error);
    done = false;
    ws_.async_handshake("127.0.0.1:" + std::to_string(port), "/ws?code=" + code,
                        [&](linked::beast::error_code e) {
                          error = e;
                          done = true;
                        });
    RunUntil(done);
    if (!done || error) return false;
    ws_.next_layer().expires_never();
    io_.restart();
    Write("team " + std::to_string(team));
    Read();
    thread_ = std::thread([this] { io_.run(); });
    return true;
  }

  // A press made at `made`: stamped with the phone's clock then, sent one link delay later (a
  // busy machine may send it later still, as a busy phone would).
  void PressAt(SteadyClock::time_point made) {
    linked::net::post(io_, [this, made] {
      double stamp = PhoneMs(made);
      if (kind_ == Kind::Forger) stamp = std::max(0.0, stamp - kBackDateMs);
      char buzz[48];
      std::snprintf(buzz, sizeof buzz, "buzz %.1f", stamp);
      const auto sendAt = made + Millis(Delay());
      auto timer = std::make_shared<linked::net::steady_timer>(io_, sendAt);
      const std::string text = buzz;
      timer->async_wait([this, timer, text](linked::beast::error_code) {
        {
          std::lock_guard<std::mutex> hold(lock_);
          lastPressArrival_ = SteadyClock::now();
        }
        Write(text);
      });
    });
  }

  // When the last press left the phone's link, on the test's clock.
  SteadyClock::time_point LastPressArrival() {
    std::lock_guard<std::mutex> hold(lock_);
    return lastPressArrival_;
  }
  int Answers() const { return answers_; }

  void Stop() {
    if (!thread_.joinable()) return;
    linked::net::post(io_, [this] {
      linked::beast::error_code ignored;
      linked::beast::get_lowest_layer(ws_).socket().close(ignored);
    });
    work_.reset();
    io_.stop();
    thread_.join();
  }

 private:
  static constexpr double kBackDateMs = 1e5;

  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  double Delay() {
    if (link_.exponential) {
      return link_.meanMs + std::min(std::exponential_distribution<double>(1 / 6.0)(random_), 40.0);
    }
    return std::max(0.5, std::normal_distribution<double>(link_.meanMs, link_.spreadMs)(random_));
  }
  double PhoneMs(SteadyClock::time_point at) const {
    return std::chrono::duration<double, std::milli>(at - epoch_).count() * (1 + drift_) + offsetMs_;
  }

  void RunUntil(bool& done) {
    io_.restart();
    const auto until = SteadyClock::now() + std::chrono::seconds(3);
    while (!done && SteadyClock::now() < until) io_.run_one_for(std::chrono::milliseconds(50));
  }

  void Read() {
    ws_.async_read(in_, [this](linked::beast::error_code error, std::size_t) {
      if (error) return;
      const std::string message = linked::beast::buffers_to_string(in_.data());
      in_.consume(in_.size());
      // Taken in one link delay later.
      const double thereMs = Delay();
      auto timer = std::make_shared<linked::net::steady_timer>(io_, SteadyClock::now() + Millis(thereMs));
      timer->async_wait([this, timer, message, thereMs](linked::beast::error_code) {
        Heard(message, thereMs);
      });
      Read();
    });
  }

  void Heard(const std::string& message, double thereMs) {
    const auto at = message.find("\"t\":");
    if (kind_ == Kind::Silent || message.find("\"ping\"") == std::string::npos ||
        at == std::string::npos) {
      return;
    }
    const std::string t = message.substr(at + 4, message.find('}', at) - at - 4);
    const double nowMs = PhoneMs(SteadyClock::now());
    const double backMs = Delay();
    double stampMs = nowMs;
    if (kind_ == Kind::Forger) {
      // As long and as uneven a delay as the round trip allows, and a ping time of its own.
      stampMs = ++lies_ % 2 ? nowMs - thereMs : nowMs + backMs;
      char forged[64];
      std::snprintf(forged, sizeof forged, "pong %.1f %.1f", std::stod(t) + 40, nowMs);
      Write(forged);
    }
    char pong[64];
    std::snprintf(pong, sizeof pong, "pong %s %.1f", t.c_str(), stampMs);
    SendLater(pong, backMs);
    ++answers_;
  }

  void SendLater(const std::string& text, double delayMs) {
    auto timer = std::make_shared<linked::net::steady_timer>(io_, SteadyClock::now() + Millis(delayMs));
    timer->async_wait([this, timer, text](linked::beast::error_code) { Write(text); });
  }

  void Write(const std::string& text) {
    outbox_.push_back(text);
    if (!writing_) WriteNext();
  }
  void WriteNext() {
    writing_ = true;
    ws_.async_write(linked::net::buffer(outbox_.front()),
                    [this](linked::beast::error_code error, std::size_t) {
                      writing_ = false;
                      if (error) return;
                      outbox_.pop_front();
                      if (!outbox_.empty()) WriteNext();
                    });
  }

  static SteadyClock::duration Millis(double ms) {
    return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double, std::milli>(ms));
  }

  Link link_;
  Kind kind_;
  std::mt19937_64 random_;
  double offsetMs_ = 0, drift_ = 0;
  SteadyClock::time_point epoch_ = SteadyClock::now();
  linked::net::io_context io_;
  std::optional<linked::net::executor_work_guard<linked::net::io_context::executor_type>> work_{
      io_.get_executor()};
  linked::websocket::stream<linked::beast::tcp_stream> ws_{io_};
  linked::beast::flat_buffer in_;
  std::deque<std::string> outbox_;
  bool writing_ = false;
  int lies_ = 0;
  std::atomic<int> answers_{0};
  std::mutex lock_;
  SteadyClock::time_point lastPressArrival_{};
  std::thread thread_;
};

// The real server with three teams, and the presses it hands to the game.
class RaceRoom {
 public:
  RaceRoom() : server_(queue_) {
    queue_.SetWake([this] {
      std::lock_guard<std::mutex> hold(lock_);
      woken_.notify_all();
    });
  }
  ~RaceRoom() { server_.Stop(); }

  // Empty when the server started.
  std::string Start() {
    hosts::classroom::ServerOptions options;
    options.port = 0;
    options.addresses = {"127.0.0.1"};
    options.roomCode = "2468";
    if (std::string failure = server_.Start(options); !failure.empty()) return failure;
    server_.SetTeamCount(3);
    server_.SetTeam(1, "ALPHA");
    server_.SetTeam(2, "BRAVO");
    server_.SetTeam(3, "CHARLIE");
    // The game waits for the buzz-in all along: every press counts.
    game::GameEvent open;
    open.kind = game::GameEvent::Kind::BuzzInOpen;
    server_.Heard(open);
    return "";
  }
  bool Join(LinkedPhone& phone, int team) { return phone.Join(server_.Port(), "2468", team); }

  // The next press handed to the game and when, within `wait`.
  std::optional<std::pair<int, SteadyClock::time_point>> Next(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> hold(lock_);
    const auto until = SteadyClock::now() + wait;
    for (;;) {
      if (auto team = queue_.Take()) return std::make_pair(*team, SteadyClock::now());
      if (woken_.wait_until(hold, until) == std::cv_status::timeout) {
        if (auto team = queue_.Take()) return std::make_pair(*team, SteadyClock::now());
        return std::nullopt;
      }
    }
  }

  // Presses made at the moments given; the teams in the order handed on (those that came).
  std::vector<int> Race(const std::vector<std::pair<LinkedPhone*, SteadyClock::time_point>>& presses) {
    for (const auto& [phone, made] : presses) phone->PressAt(made);
    std::vector<int> teams;
    while (teams.size() < presses.size()) {
      const auto next = Next(std::chrono::milliseconds(1500));
      if (!next) break;
      teams.push_back(next->first);
    }
    return teams;
  }

 private:
  hosts::classroom::PressQueue queue_;
  hosts::classroom::Server server_;
  std::mutex lock_;
  std::condition_variable woken_;
};

}  // namespace classroom_test
