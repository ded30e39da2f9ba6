// How fast the room code can be guessed from many addresses: scripted guessers try room codes
// through the real server on the loopback address, each try from the next of many addresses
// (127.1.x.y, bound to the client's socket, and ::1), as many tries at once as the server lets
// in. Counts the guesses the server checked (a wrong code said so) and those it held back (wait,
// full, or no answer), and from the rate of the last half of the run, the chance that guesses
// at that rate find the code in a 45-minute lesson. Bounded in addresses and time:
//   classroom_code_guessing [SECONDS (1-120, default 20)] [ADDRESSES (1-65536, default 4096)]
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <utility>  // before Asio, whose coroutine header needs std::exchange
#include <boost/asio.hpp>
#include <vector>

#include "hosts/classroom/press_queue.h"
#include "hosts/classroom/server.h"

namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr int kGuessersAtOnce = 64;
constexpr double kLessonSeconds = 45 * 60;

struct Tally {
  long checked = 0;       // a wrong code, said so
  long heldBack = 0;      // wait N, too many from here, room full
  long failed = 0;        // no answer, refused connection
  long found = 0;         // joined: the code was guessed
  std::vector<double> checkedAtS;
};

struct Run {
  net::io_context io;
  unsigned short port = 0;
  int addresses = 0;
  int digits = 4;
  long nextAddress = 0;
  Clock::time_point start = Clock::now();
  Clock::time_point end;
  std::mt19937 random{12345};
  Tally tally;

  tcp::endpoint NextSource() {
    const long i = nextAddress++ % addresses;
    if (i == 0) return tcp::endpoint(net::ip::make_address("::1"), 0);
    const net::ip::address_v4::bytes_type bytes = {127, 1, static_cast<unsigned char>(i >> 8),
                                                   static_cast<unsigned char>(i & 255)};
    return tcp::endpoint(net::ip::address_v4(bytes), 0);
  }
  std::string Guess() {
    const int space = static_cast<int>(std::lround(std::pow(10, digits)));
    std::string code = std::to_string(std::uniform_int_distribution<int>(0, space - 1)(random));
    return std::string(static_cast<std::size_t>(digits) - code.size(), '0') + code;
  }
};

// One guess after another: connect from the next address, ask to join with a guessed code,
// read what the server says (the HTTP status, and after a handshake the close frame's code).
class Guesser : public std::enable_shared_from_this<Guesser> {
 public:
  explicit Guesser(Run& run) : run_(run), socket_(run.io), timer_(run.io) {}

  void Next() {
    if (Clock::now() >= run_.end) return;
    buffer_.clear();
    boost::system::error_code error;
    socket_ = tcp::socket(run_.io);
    const tcp::endpoint source = run_.NextSource();
    socket_.open(source.protocol(), error);
    if (!error) socket_.bind(source, error);
    if (error) return Done(Outcome::Failed);
    const bool v6 = source.address().is_v6();
    host_ = (v6 ? "[::1]:" : "127.0.0.1:") + std::to_string(run_.port);
    const tcp::endpoint server(net::ip::make_address(v6 ? "::1" : "127.0.0.1"), run_.port);
    timer_.expires_after(3s);
    timer_.async_wait([self = shared_from_this()](boost::system::error_code e) {
      if (!e) self->socket_.close();
    });
    socket_.async_connect(server, [self = shared_from_this()](boost::system::error_code e) {
      if (e) return self->Done(Outcome::Failed);
      self->Ask();
    });
  }

 private:
  enum class Outcome { Checked, HeldBack, Failed, Found };

  void Ask() {
    request_ = "GET /ws?code=" + run_.Guess() + " HTTP/1.1\r\nHost: " + host_ +
               "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    net::async_write(socket_, net::buffer(request_),
                     [self = shared_from_this()](boost::system::error_code e, std::size_t) {
                       if (e) return self->Done(Outcome::Failed);
                       self->ReadHeader();
                     });
  }

  void ReadHeader() {
    net::async_read_until(socket_, net::dynamic_buffer(buffer_), "\r\n\r\n",
                          [self = shared_from_this()](boost::system::error_code e, std::size_t n) {
                            if (e) return self->Done(Outcome::Failed);
                            self->Status(n);
                          });
  }

  void Status(std::size_t headerBytes) {
    const int status = buffer_.size() > 12 ? std::atoi(buffer_.c_str() + 9) : 0;
    buffer_.erase(0, headerBytes);
    if (status == 403) return Done(Outcome::Checked);  // the earlier server: wrong code
    if (status != 101) return Done(status == 429 || status == 503 ? Outcome::HeldBack : Outcome::Failed);
    ReadCloseFrame();
  }

  // The server's first frame: a close frame with its code, or a message when the code was right.
  void ReadCloseFrame() {
    if (buffer_.size() >= 4) {
      const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(buffer_[i]); };
      if ((byte(0) & 0x0f) != 0x8) return Done(Outcome::Found);
      const int code = byte(2) << 8 | byte(3);
      return Done(code == 4001 ? Outcome::Checked : Outcome::HeldBack);
    }
    net::async_read(socket_, net::dynamic_buffer(buffer_), net::transfer_at_least(1),
                    [self = shared_from_this()](boost::system::error_code e, std::size_t) {
                      if (e) return self->Done(Outcome::Failed);
                      self->ReadCloseFrame();
                    });
  }

  void Done(Outcome outcome) {
    timer_.cancel();
    boost::system::error_code ignored;
    socket_.close(ignored);
    const double atS = std::chrono::duration<double>(Clock::now() - run_.start).count();
    if (Clock::now() < run_.end) {
      switch (outcome) {
        case Outcome::Checked:
          ++run_.tally.checked;
          run_.tally.checkedAtS.push_back(atS);
          break;
        case Outcome::HeldBack: ++run_.tally.heldBack; break;
        case Outcome::Failed: ++run_.tally.failed; break;
        case Outcome::Found: ++run_.tally.found; break;
      }
    }
    net::post(run_.io, [self = shared_from_this()] { self->Next(); });
  }

  Run& run_;
  tcp::socket socket_;
  net::steady_timer timer_;
  std::string host_;
  std::string request_;
  std::string buffer_;
};

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 120) : 20;
  const int addresses = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 65536) : 4096;

  hosts::classroom::PressQueue queue;
  hosts::classroom::Server server(queue);
  hosts::classroom::ServerOptions options;
  options.port = 0;
  options.addresses = {"127.0.0.1", "::1"};
  if (const std::string failure = server.Start(options); !failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  Run run;
  run.port = server.Port();
  run.addresses = addresses;
  run.digits = static_cast<int>(server.RoomCode().size());
  run.start = Clock::now();
  run.end = run.start + std::chrono::seconds(seconds);
  for (int i = 0; i < kGuessersAtOnce; ++i) std::make_shared<Guesser>(run)->Next();
  run.io.run_for(std::chrono::seconds(seconds + 5));

  const Tally& t = run.tally;
  const double half = seconds / 2.0;
  const long lastHalf = std::count_if(t.checkedAtS.begin(), t.checkedAtS.end(),
                                      [&](double s) { return s >= half; });
  const double steadyPerS = lastHalf / half;
  const double lessonChecked = t.checked + steadyPerS * (kLessonSeconds - seconds);
  const double space = std::pow(10, run.digits);
  const double chance = 1 - std::pow(1 - 1 / space, lessonChecked);
  std::printf("room code: %d digits; %d addresses (127.1.x.y and ::1), %d s, %d tries at once\n",
              run.digits, addresses, seconds, kGuessersAtOnce);
  std::printf("guesses checked: %ld (%.0f a minute; last half %.2f a second)\n", t.checked,
              t.checked * 60.0 / seconds, steadyPerS);
  std::printf("held back: %ld; failed: %ld; code found: %ld\n", t.heldBack, t.failed, t.found);
  std::printf("checked in 45 minutes at that rate: %.0f; chance of finding the code: %.3g (1 in %.0f)\n",
              lessonChecked, chance, chance > 0 ? 1 / chance : 0.0);
  server.Stop();
  return 0;
}
