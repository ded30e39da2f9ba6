// A phone for the tests: one WebSocket client on its own io_context, on the loopback address,
// every operation given a few seconds at most. A phone may speak from a loopback address of its
// own (127.0.0.x stands in for a device of its own) and send an Origin as a browser does.
#pragma once
#include <utility>  // before Asio, whose coroutine header needs std::exchange
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "hosts/classroom/server.h"

namespace classroom_test {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;

constexpr auto kWait = 3s;

class Phone {
 public:
  Phone(const std::string& host, unsigned short port, const std::string& from = "")
      : host_(host), port_(port), from_(from) {}

  // The Origin header of the upgrade ("" sends none, as scripts do).
  void SetOrigin(const std::string& origin) {
    ws_.set_option(websocket::stream_base::decorator([origin](websocket::request_type& request) {
      request.set(beast::http::field::origin, origin);
    }));
  }

  // The HTTP status of the upgrade: 101 when joined.
  int Connect(const std::string& code) { return ConnectTo("/ws?code=" + code); }

  // The same for the moderator's phone, with the moderator's key.
  int ConnectModerator(const std::string& key) { return ConnectTo("/M/" + key); }

  // The next message whose kind is `kind`, the others skipped (nullopt when none comes).
  std::optional<std::string> ReadKind(const std::string& kind) {
    const std::string wanted = "{\"kind\":\"" + kind + "\"";
    for (int i = 0; i < 50; ++i) {
      auto message = Read();
      if (!message || message->rfind(wanted, 0) == 0) return message;
    }
    return std::nullopt;
  }

  // The next message of kind `kind` that holds `text` (nullopt when none comes).
  std::optional<std::string> ReadUntil(const std::string& kind, const std::string& text) {
    for (int i = 0; i < 50; ++i) {
      auto message = ReadKind(kind);
      if (!message || message->find(text) != std::string::npos) return message;
    }
    return std::nullopt;
  }

  int ConnectTo(const std::string& target) {
    beast::error_code error;
    auto address = net::ip::make_address(host_);
    bool done = false;
    if (!from_.empty()) {
      const tcp::endpoint source(net::ip::make_address(from_), 0);
      ws_.next_layer().socket().open(source.protocol(), error);
      if (!error) ws_.next_layer().socket().bind(source, error);
      if (error) return -1;
    }
    ws_.next_layer().expires_after(kWait);
    ws_.next_layer().async_connect(tcp::endpoint(address, port_), [&](beast::error_code e) {
      error = e;
      done = true;
    });
    Run(done);
    if (!done || error) return -1;
    ws_.next_layer().socket().set_option(tcp::no_delay(true), error);  // as browsers do
    websocket::response_type response;
    done = false;
    ws_.async_handshake(response, host_ + ":" + std::to_string(port_), target,
                        [&](beast::error_code e) {
                          error = e;
                          done = true;
                        });
    Run(done);
    if (!done) return -1;
    if (!error) ws_.next_layer().expires_never();
    return static_cast<int>(response.result_int());
  }

  bool Send(const std::string& text, bool binary = false) {
    bool done = false;
    beast::error_code error;
    ws_.binary(binary);
    ws_.async_write(net::buffer(text), [&](beast::error_code e, std::size_t) {
      error = e;
      done = true;
    });
    Run(done);
    return done && !error;
  }

  // The next message, or nullopt when the connection closed (or nothing came in time).
  std::optional<std::string> Read() {
    bool done = false;
    beast::error_code error;
    beast::flat_buffer buffer;
    ws_.async_read(buffer, [&](beast::error_code e, std::size_t) {
      error = e;
      done = true;
    });
    Run(done);
    if (!done) {
      timedOut_ = true;
      return std::nullopt;
    }
    if (error) return std::nullopt;
    return beast::buffers_to_string(buffer.data());
  }

  // The next message that is not a clock ping.
  std::optional<std::string> ReadSkippingPings() {
    for (int i = 0; i < 10; ++i) {
      auto message = Read();
      if (!message || message->find("\"ping\"") == std::string::npos) return message;
    }
    return std::nullopt;
  }

  // How the server ended the connection: "CODE REASON" of its close frame, the messages before
  // it skipped ("" when it did not end it in time).
  std::string CloseFrame() {
    for (int i = 0; i < 50; ++i) {
      if (Read()) continue;
      if (timedOut_) return "";
      const auto& why = ws_.reason();
      return std::to_string(static_cast<int>(why.code)) + " " + std::string(why.reason.c_str());
    }
    return "";
  }

  // True when the server closed the connection (not a timeout), whatever came before.
  bool ClosedByServer() {
    for (int i = 0; i < 1000; ++i) {
      if (!Read()) return !timedOut_;
    }
    return false;
  }

  // The code and reason of the server's close frame, once closed ("0 " without one).
  std::string CloseReason() const {
    return std::to_string(ws_.reason().code) + " " + std::string(ws_.reason().reason.c_str());
  }

 private:
  void Run(bool& done) {
    io_.restart();
    const auto until = std::chrono::steady_clock::now() + kWait;
    while (!done && std::chrono::steady_clock::now() < until) io_.run_one_for(50ms);
    if (!done) {
      beast::get_lowest_layer(ws_).cancel();
      io_.restart();
      io_.run_for(200ms);
    }
  }

  net::io_context io_;
  websocket::stream<beast::tcp_stream> ws_{io_};
  std::string host_;
  unsigned short port_;
  std::string from_;
  bool timedOut_ = false;
};

// Whether the server's thread comes to count `count` phones on `team` (0: no team yet) within
// `looks` looks 10 ms apart.
inline bool PhonesBecome(const hosts::classroom::Server& server, int team, int count,
                         int looks = 300) {
  for (int i = 0; i < looks; ++i) {
    if (server.PhonesPerTeam()[team] == count) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

}  // namespace classroom_test
