// The server's transport, on Boost.Beast over Boost.Asio: the acceptors, the HTTP requests and
// the phones' WebSockets. What a phone may say and what it is told is the room's; everything
// of the server lives on its one thread: the game's thread only posts to it, and reads the
// phone counts kept in atomics and the scores kept under a lock.
#include "hosts/classroom/server.h"

#include <algorithm>
#include <atomic>
#include <utility>  // before Asio, whose coroutine header needs std::exchange
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "hosts/classroom/entry_limits.h"
#include "hosts/classroom/flood_watch.h"
#include "hosts/classroom/origin_check.h"
#include "hosts/classroom/pages.h"
#include "hosts/classroom/room.h"
#include "hosts/classroom/room_rules.h"

namespace hosts::classroom {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

constexpr std::size_t kMaxRequestHeaderBytes = 4096;
constexpr int kMaxPendingRequests = 128;
constexpr std::size_t kMaxQueuedMessages = 32;  // a phone that stops reading is closed past this
constexpr auto kPingEvery = std::chrono::milliseconds(1000);
constexpr double kMessagesPerSecond = 20, kMessageBurst = 40;

// The moderator's key is 80 bits: only each address's and device's own limits hold for it, so
// that nobody's wrong keys can keep the teacher's phone out.
CodeLimits KeyLimits() {
  CodeLimits limits;
  limits.budget = 1e12;
  return limits;
}

std::chrono::milliseconds Ms(double ms) { return std::chrono::milliseconds(static_cast<long long>(ms)); }

// The address a connection comes from, as the door counts it.
PeerAddress PeerOf(const tcp::socket& socket) {
  beast::error_code error;
  const auto remote = socket.remote_endpoint(error);
  if (error) return {"?", "?"};
  const auto address = remote.address();
  if (address.is_v4()) return PeerFromV4(address.to_v4().to_bytes());
  return PeerFromV6(address.to_v6().to_bytes());
}


// What a team phone's upgrade asks for: "/ws?code=CODE" with "&rejoin=TOKEN" after a drop.
struct JoinTarget {
  std::string code;
  std::string rejoin;
};
std::optional<JoinTarget> ParseJoinTarget(const std::string& target) {
  const std::size_t question = target.find('?');
  if (target.substr(0, question) != kTeamPath || question == std::string::npos) return std::nullopt;
  JoinTarget join;
  bool haveCode = false;
  std::string_view query = std::string_view(target).substr(question + 1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = pair.substr(0, equals);
    const std::string_view value = pair.substr(equals + 1);
    if (name == kCodeParameter && !haveCode) {
      join.code = value;
      haveCode = true;
    } else if (name == kRejoinParameter && join.rejoin.empty()) {
      join.rejoin = value;
    }
  }
  if (!haveCode) return std::nullopt;
  return join;
}

}  // namespace

class PhoneSession;

struct Server::SharedScores {
  std::mutex lock;
  std::vector<TeamScore> scores;
  std::function<void()> changed;
};

struct Server::Impl : std::enable_shared_from_this<Server::Impl>, RoomLinks {
  Impl(PressQueue& q, std::shared_ptr<SharedScores> s, const EntryLimits& entry)
      : shared(std::move(s)),
        room(*this, q),
        limits(entry),
        codeGuard(entry.codes),
        pendingPerDevice(entry.pendingPerAddress, entry.pendingPerDevice),
        phonesPerDevice(entry.phonesPerAddress, entry.phonesPerDevice) {}

  // The room tells the host of every change of the scores.
  void Begin() {
    room.scoresChanged = [shared = shared](const std::vector<TeamScore>& scores) {
      std::function<void()> changed;
      {
        std::lock_guard<std::mutex> hold(shared->lock);
        shared->scores = scores;
        changed = shared->changed;
      }
      if (changed) changed();
    };
  }

  net::io_context io{1};
  std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
  std::vector<std::unique_ptr<tcp::acceptor>> acceptors;
  std::thread thread;
  std::string code;
  std::string moderatorKey;
  unsigned short port = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::atomic<bool> running{false};

  // Server thread only.
  std::shared_ptr<SharedScores> shared;
  Room room;
  // The door: wrong codes and keys, pending requests and phones per address and device.
  EntryLimits limits;
  CodeGuard codeGuard;
  CodeGuard wrongKeys{KeyLimits()};
  DeviceCounts pendingPerDevice;
  DeviceCounts phonesPerDevice;
  net::steady_timer releaseTimer{io};
  net::steady_timer pingTimer{io};
  std::map<int, std::shared_ptr<PhoneSession>> sessions;  // by id, team phones and moderators
  std::map<int, std::function<void()>> requestClosers;  // the requests still reading
  std::map<int, PeerAddress> requestPeers;               // and where they come from
  int nextRequestId = 1;
  int pendingRequests = 0;
  int nextPhoneId = 1;

  std::array<std::atomic<int>, game::kMaxTeams + 1> perTeam{};

  double NowMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  }
  // RoomLinks
  void Send(int phone, const std::string& message) override;
  void Close(int phone, CloseWhy why) override;

  void Accept(tcp::acceptor& acceptor);
  void MakeRoomForARequest();
  int TeamSessions() const;
  void CountPhones();
  void ScheduleRelease();
  void Ping();
  void CloseAll();
  void CutAll();
};

// One phone's WebSocket.
class PhoneSession : public std::enable_shared_from_this<PhoneSession> {
 public:
  PhoneSession(std::shared_ptr<Server::Impl> server, tcp::socket socket, int id, bool moderator,
               std::string rejoin, PeerAddress peer)
      : server_(std::move(server)), ws_(std::move(socket)), peer_(std::move(peer)), id_(id),
        moderator_(moderator), rejoin_(std::move(rejoin)) {
    if (!moderator_) server_->phonesPerDevice.Add(peer_);
  }

  void Start(http::request<http::empty_body> request) {
    request_ = std::move(request);
    auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
    // A team phone answers the clock's pings (every other second at the least); the moderator's
    // phone may be quiet for a long while, so the WebSocket's own pings ask after it, which the
    // browser answers by itself. A phone heard nothing from for a while is gone: its place
    // frees. (Without its own pings the WebSocket's idle time would run from the handshake,
    // not from the last thing heard: team phones are watched at the clock's pings instead.)
    timeouts.handshake_timeout = Ms(server_->limits.headerTimeoutMs);
    timeouts.idle_timeout =
        moderator_ ? Ms(server_->limits.silentPhoneMs) : websocket::stream_base::none();
    timeouts.keep_alive_pings = moderator_;
    ws_.set_option(timeouts);
    ws_.read_message_max(kMaxPhoneMessageBytes);
    ws_.text(true);
    ws_.async_accept(request_, [self = shared_from_this()](beast::error_code error) {
      if (error) return self->Drop();
      self->open_ = true;
      self->lastHeardMs_ = self->server_->NowMs();
      if (self->moderator_) {
        self->server_->room.ModeratorJoined(self->id_);
      } else {
        self->server_->room.TeamPhoneJoined(self->id_, self->rejoin_);
      }
      self->server_->CountPhones();
      if (!self->closing_) self->Read();
    });
  }

  void Send(std::string message) {
    if (!open_ || closing_) return;
    // A phone that stops reading is cut off: its messages would only pile up. (Not at once:
    // the room may be telling every phone.)
    if (outbox_.size() >= kMaxQueuedMessages) {
      closing_ = true;
      net::post(server_->io, [self = shared_from_this()] { self->Drop(); });
      return;
    }
    outbox_.push_back(std::move(message));
    if (!writing_) WriteNext();
  }

  // Ends the connection with a close frame saying why (after the message being written).
  void Close(websocket::close_reason why) {
    if (closing_) return;
    closing_ = true;
    closeReason_ = why;
    outbox_.clear();
    if (!open_) return Drop();
    if (!writing_) SendClose();
  }

  // Cuts the connection at once: the phone is forgotten.
  void Drop() {
    if (dropped_) return;
    dropped_ = true;
    closing_ = true;
    outbox_.clear();
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    server_->room.PhoneLeft(id_);
    if (!moderator_) server_->phonesPerDevice.Remove(peer_);
    server_->sessions.erase(id_);
    server_->CountPhones();
  }

  bool Moderator() const { return moderator_; }
  // A phone that has sent nothing, not even an answer to the clock's pings, for so long.
  bool SilentFor(double ms, double nowMs) const { return open_ && nowMs - lastHeardMs_ > ms; }

 private:
  void Read() {
    ws_.async_read(in_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) {
        // Too big a message, a broken frame, a timeout or the phone gone: the same end.
        if (error == websocket::error::message_too_big) {
          return self->Close(websocket::close_code::too_big);
        }
        return self->Drop();
      }
      self->Handle();
      if (!self->closing_) self->Read();
    });
  }

  void Handle() {
    const std::string text = beast::buffers_to_string(in_.data());
    in_.consume(in_.size());
    if (!ws_.got_text()) return Close(websocket::close_code::bad_payload);
    const double now = server_->NowMs();
    lastHeardMs_ = now;
    if (!messages_.Take(now)) {
      if (flood_.Dropped(now)) Close(websocket::close_code::policy_error);
      return;
    }
    if (!server_->room.PhoneSays(id_, text, now)) return Close(websocket::close_code::policy_error);
    if (!moderator_) {
      server_->ScheduleRelease();
      server_->CountPhones();
    }
  }

  void WriteNext() {
    writing_ = true;
    ws_.async_write(net::buffer(outbox_.front()),
                    [self = shared_from_this()](beast::error_code error, std::size_t) {
                      self->writing_ = false;
                      if (error || self->dropped_) return self->Drop();
                      if (self->closing_) return self->SendClose();
                      self->outbox_.pop_front();
                      if (!self->outbox_.empty()) self->WriteNext();
                    });
  }

  void SendClose() {
    if (dropped_) return;
    // A phone that does not answer the close frame soon is cut off.
    auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
    timeouts.handshake_timeout = std::chrono::seconds(1);
    ws_.set_option(timeouts);
    ws_.async_close(closeReason_, [self = shared_from_this()](beast::error_code) { self->Drop(); });
  }

  std::shared_ptr<Server::Impl> server_;
  websocket::stream<beast::tcp_stream> ws_;
  http::request<http::empty_body> request_;
  beast::flat_buffer in_;
  std::deque<std::string> outbox_;
  websocket::close_reason closeReason_{websocket::close_code::normal};
  bool writing_ = false;
  PeerAddress peer_;
  Throttle messages_{kMessagesPerSecond, kMessageBurst};
  FloodWatch flood_;
  double lastHeardMs_ = 0;
  int id_;
  bool moderator_;
  std::string rejoin_;  // a rejoin token checked at the upgrade, or ""
  bool open_ = false;
  bool closing_ = false;
  bool dropped_ = false;
};

namespace {

// One HTTP request: a page, or the WebSocket upgrade of a phone with the right room code.
class Request : public std::enable_shared_from_this<Request> {
 public:
  Request(std::shared_ptr<Server::Impl> server, tcp::socket socket, PeerAddress peer)
      : server_(std::move(server)), stream_(std::move(socket)), peer_(std::move(peer)),
        id_(server_->nextRequestId++) {
    ++server_->pendingRequests;
    server_->pendingPerDevice.Add(peer_);
    server_->requestPeers[id_] = peer_;
  }
  ~Request() {
    --server_->pendingRequests;
    server_->pendingPerDevice.Remove(peer_);
    server_->requestClosers.erase(id_);
    server_->requestPeers.erase(id_);
  }

  void Start() {
    server_->requestClosers[id_] = [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->Shut();
    };
    parser_.header_limit(kMaxRequestHeaderBytes);
    parser_.body_limit(0);
    // A request not fully sent soon is cut: half-sent requests cannot hold the door.
    stream_.expires_after(Ms(server_->limits.headerTimeoutMs));
    http::async_read(stream_, buffer_, parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       if (error) return self->Shut();
                       self->Answer();
                     });
  }

 private:
  void Answer() {
    const auto& request = parser_.get();
    const std::string target(request.target());
    if (websocket::is_upgrade(request)) return Upgrade(target);
    if (request.method() != http::verb::get) {
      return Reply(http::status::method_not_allowed, "text/plain", "Only pages can be fetched.\n");
    }
    const std::string path = target.substr(0, target.find('?'));
    if (path == "/") return Reply(http::status::ok, "text/html; charset=utf-8", std::string(kTeamPage));
    // The moderator's page asks for the key itself when it joins; the page holds no secret.
    if (path.rfind(kModeratorPrefix, 0) == 0 && path.size() <= kModeratorPrefix.size() + kModeratorKeyLength) {
      return Reply(http::status::ok, "text/html; charset=utf-8", std::string(kModeratorPage));
    }
    Reply(http::status::not_found, "text/plain", "Not here.\n");
  }

  void Upgrade(const std::string& target) {
    const double now = server_->NowMs();
    if (!FromOwnPage()) {
      return Reply(http::status::forbidden, "text/plain", "Only this game's own page may join.\n");
    }
    if (target.rfind(kModeratorPrefix, 0) == 0) {
      return UpgradeModerator(target.substr(kModeratorPrefix.size()), now);
    }
    const auto join = ParseJoinTarget(target);
    if (!join) return Reply(http::status::not_found, "text/plain", "Not here.\n");
    // Full first: it tells nothing of the code and costs no try.
    if (server_->TeamSessions() >= kMaxPhones || !server_->phonesPerDevice.MayAdd(peer_)) {
      return Refuse(kCloseFull);
    }
    // A phone that dropped comes back to its team with its token, whatever the code is now and
    // however many wrong codes others sent (a token cannot be guessed).
    const bool rejoin = !join->rejoin.empty() && server_->room.RejoinsATeam(join->rejoin);
    if (!rejoin) {
      if (const double waitMs = server_->codeGuard.WaitMs(peer_, now); waitMs > 0) {
        return Refuse(kCloseWait, WaitSeconds(waitMs));
      }
      if (join->code != server_->code) {
        server_->codeGuard.Wrong(peer_, now);
        return Refuse(kCloseWrongCode);
      }
    }
    stream_.expires_never();
    const int id = server_->nextPhoneId++;
    auto phone = std::make_shared<PhoneSession>(server_, stream_.release_socket(), id, false,
                                                rejoin ? join->rejoin : "", peer_);
    server_->sessions[id] = phone;
    server_->CountPhones();
    phone->Start(parser_.release());
  }

  // The teacher's phone: the moderator's key, with the same limits per address and device on
  // wrong ones as room codes.
  void UpgradeModerator(const std::string& key, double now) {
    if (const double waitMs = server_->wrongKeys.WaitMs(peer_, now); waitMs > 0) {
      return Refuse(kCloseWait, WaitSeconds(waitMs));
    }
    if (!IsModeratorKey(key, server_->moderatorKey)) {
      server_->wrongKeys.Wrong(peer_, now);
      return Refuse(kCloseWrongCode);
    }
    stream_.expires_never();
    const int id = server_->nextPhoneId++;
    auto moderator =
        std::make_shared<PhoneSession>(server_, stream_.release_socket(), id, true, "", peer_);
    server_->sessions[id] = moderator;
    moderator->Start(parser_.release());
  }

  // Whether the upgrade comes from this server's own page (see CheckOrigin).
  bool FromOwnPage() {
    const auto& request = parser_.get();
    beast::error_code error;
    const auto local = stream_.socket().local_endpoint(error);
    if (error) return false;
    const auto plain = [](const net::ip::address& address) {
      if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return net::ip::address(net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6()));
      }
      return address;
    };
    const auto own = plain(local.address());
    const auto isOwnAddress = [&](std::string_view text) {
      beast::error_code bad;
      const auto address = net::ip::make_address(std::string(text), bad);
      return !bad && plain(address) == own;
    };
    const auto text = [&](http::field field) {
      const auto value = request[field];
      return std::string_view(value.data(), value.size());
    };
    return CheckOrigin(text(http::field::origin), text(http::field::host), local.port(),
                       isOwnAddress) != OriginVerdict::Foreign;
  }

  void Reply(http::status status, const char* type, std::string body) {
    auto response = std::make_shared<http::response<http::string_body>>(status, 11);
    response->set(http::field::content_type, type);
    response->set(http::field::cache_control, "no-store");
    response->set("X-Content-Type-Options", "nosniff");
    response->set("Content-Security-Policy",
                  "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                  "connect-src 'self'; img-src data:");
    response->keep_alive(false);
    response->body() = std::move(body);
    response->prepare_payload();
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response](beast::error_code, std::size_t) {
                        self->Shut();
                      });
  }

  // " N": the whole seconds of a wait, rounded up.
  static std::string WaitSeconds(double waitMs) {
    return " " + std::to_string(static_cast<long long>(std::ceil(waitMs / 1000)));
  }

  // A WebSocket join refused: the handshake is accepted and the connection closed at once with
  // a close frame that says why (a page cannot read the status of a refused handshake).
  void Refuse(CloseWhy why, const std::string& detail = "") {
    stream_.expires_never();  // the WebSocket's own timeouts from here on
    refusing_.emplace(std::move(stream_));
    auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
    timeouts.handshake_timeout = Ms(server_->limits.headerTimeoutMs);
    refusing_->set_option(timeouts);
    refusing_->async_accept(parser_.get(), [self = shared_from_this(), why, detail](beast::error_code error) {
      if (error) return self->Shut();
      const websocket::close_reason reason(static_cast<websocket::close_code>(why.code),
                                           std::string(why.reason) + detail);
      self->refusing_->async_close(reason, [self](beast::error_code) { self->Shut(); });
    });
  }

  void Shut() {
    beast::error_code ignored;
    auto& socket = refusing_ ? beast::get_lowest_layer(*refusing_).socket() : stream_.socket();
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
  }

  std::shared_ptr<Server::Impl> server_;
  beast::tcp_stream stream_;
  PeerAddress peer_;
  std::optional<websocket::stream<beast::tcp_stream>> refusing_;
  beast::flat_buffer buffer_{kMaxRequestHeaderBytes};
  http::request_parser<http::empty_body> parser_;
  int id_;
};

}  // namespace

void Server::Impl::Send(int phone, const std::string& message) {
  const auto found = sessions.find(phone);
  if (found != sessions.end()) found->second->Send(message);
}

void Server::Impl::Close(int phone, CloseWhy why) {
  const auto found = sessions.find(phone);
  if (found == sessions.end()) return;
  found->second->Close(websocket::close_reason(static_cast<websocket::close_code>(why.code), std::string(why.reason)));
}

void Server::Impl::Accept(tcp::acceptor& acceptor) {
  acceptor.async_accept([self = shared_from_this(), &acceptor](beast::error_code error,
                                                              tcp::socket socket) {
    if (error == net::error::operation_aborted || !acceptor.is_open()) return;
    if (!error) {
      // No address or device holds more than its share of the requests still being read.
      PeerAddress peer = PeerOf(socket);
      if (!self->pendingPerDevice.MayAdd(peer)) {
        beast::error_code ignored;
        socket.close(ignored);
      } else {
        if (self->pendingRequests >= kMaxPendingRequests) self->MakeRoomForARequest();
        // Small messages go out at once, not gathered up for a while.
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<Request>(self, std::move(socket), std::move(peer))->Start();
      }
    }
    self->Accept(acceptor);
  });
}

// Every place for a request is taken: the oldest request of the device that holds the most is
// cut. However many devices send half-sent requests, a new one is read.
void Server::Impl::MakeRoomForARequest() {
  int victim = 0, most = 0;
  for (const auto& [id, peer] : requestPeers) {
    const int held = pendingPerDevice.OfDevice(peer);
    if (held > most) {
      most = held;
      victim = id;
    }
  }
  requestPeers.erase(victim);  // cut once, however long it takes to go
  const auto found = requestClosers.find(victim);
  if (found == requestClosers.end()) return;
  const auto close = found->second;
  close();
}

int Server::Impl::TeamSessions() const {
  return static_cast<int>(std::count_if(sessions.begin(), sessions.end(),
                                        [](const auto& entry) { return !entry.second->Moderator(); }));
}

void Server::Impl::CountPhones() {
  // A phone still shaking hands has no team yet.
  std::array<int, game::kMaxTeams + 1> counts = room.PhonesPerTeam();
  counts[0] += TeamSessions() - room.TeamPhones();
  for (int i = 0; i < 4; ++i) perTeam[i] = counts[i];
}

void Server::Impl::ScheduleRelease() {
  const auto due = room.ReleasePresses(NowMs());
  if (!due) return;
  releaseTimer.expires_at(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double, std::milli>(*due)));
  releaseTimer.async_wait([self = shared_from_this()](beast::error_code error) {
    if (!error) self->ScheduleRelease();
  });
}

void Server::Impl::Ping() {
  const double now = NowMs();
  // A team phone that stopped answering the clock's pings is gone (out of reach, asleep, or
  // only holding a place): its place frees for another.
  for (const auto& [id, session] : std::map(sessions)) {
    if (!session->Moderator() && session->SilentFor(limits.silentPhoneMs, now)) session->Drop();
  }
  room.Ping(now);
  pingTimer.expires_after(kPingEvery);
  pingTimer.async_wait([self = shared_from_this()](beast::error_code error) {
    if (!error) self->Ping();
  });
}

void Server::Impl::CloseAll() {
  for (auto& acceptor : acceptors) {
    beast::error_code ignored;
    acceptor->close(ignored);
  }
  releaseTimer.cancel();
  pingTimer.cancel();
  for (const auto& [id, session] : std::map(sessions)) {
    session->Close(websocket::close_reason(static_cast<websocket::close_code>(kCloseEnded.code), std::string(kCloseEnded.reason)));
  }
  auto closers = requestClosers;
  for (auto& [id, close] : closers) close();
}

void Server::Impl::CutAll() {
  for (const auto& [id, session] : std::map(sessions)) session->Drop();
  auto closers = requestClosers;
  for (auto& [id, close] : closers) close();
}

std::string ModeratorLink(const std::string& page, const std::string& key) {
  return page + "/M/" + key;
}

Server::Server(PressQueue& presses)
    : shared_(std::make_shared<SharedScores>()), presses_(presses) {}

Server::~Server() { Stop(); }

std::string Server::Start(const ServerOptions& options) {
  Stop();
  impl_ = std::make_shared<Impl>(presses_, shared_, options.limits);
  impl_->Begin();
  Impl& s = *impl_;
  if (options.roomCode.empty()) {
    std::random_device seed;
    std::mt19937 random(seed());
    s.code = MakeRoomCode(random);
  } else {
    s.code = options.roomCode;
  }
  s.moderatorKey = options.moderatorKey.empty() ? MakeModeratorKey() : options.moderatorKey;

  // Every address asked for must listen: a port held on one family by another program would
  // send the phones of that family to it. Only a family this computer lacks is left out.
  std::string failure;
  std::string lacking;
  std::vector<std::string> taken;  // "IPv4", "IPv6": where another program holds the port
  unsigned short port = options.port;
  for (const std::string& text : options.addresses) {
    beast::error_code error;
    const auto address = net::ip::make_address(text, error);
    if (error) {
      if (failure.empty()) failure = "'" + text + "' is not an address";
      continue;
    }
    auto acceptor = std::make_unique<tcp::acceptor>(s.io);
    const tcp::endpoint endpoint(address, port);
    acceptor->open(endpoint.protocol(), error);
    if (error == net::error::address_family_not_supported) {
      if (lacking.empty()) lacking = "this computer cannot listen on " + text;
      continue;
    }
    if (!error && address.is_v6()) acceptor->set_option(net::ip::v6_only(true), error);
    if (!error) acceptor->set_option(net::socket_base::reuse_address(true), error);
    if (!error) acceptor->bind(endpoint, error);
    if (!error) acceptor->listen(net::socket_base::max_listen_connections, error);
    const std::string portText = "port " + std::to_string(port);
    if (error == net::error::address_in_use) {
      const std::string family = address.is_v6() ? "IPv6" : "IPv4";
      if (std::find(taken.begin(), taken.end(), family) == taken.end()) taken.push_back(family);
      continue;
    }
    if (error && failure.empty()) {
      failure = error == net::error::access_denied
                    ? portText + " is not open to this program (ports below 1024 need the "
                                 "administrator)"
                    : "cannot listen on " + text + " " + portText + ": " + error.message();
    }
    if (error) continue;
    port = acceptor->local_endpoint().port();  // a port 0 asked for is now the same for all
    s.acceptors.push_back(std::move(acceptor));
  }
  if (!taken.empty()) {
    failure = "port " + std::to_string(port) + " is taken by another program on " + taken[0] +
              (taken.size() > 1 ? " and " + taken[1] : "") + " (another copy of QUIBBLEX?)";
  }
  if (failure.empty() && s.acceptors.empty()) {
    failure = lacking.empty() ? "no address to listen on" : lacking;
  }
  if (!failure.empty()) {
    impl_.reset();
    return failure;
  }
  s.port = port;
  for (auto& acceptor : s.acceptors) s.Accept(*acceptor);
  s.Ping();
  s.work.emplace(s.io.get_executor());
  s.running = true;
  s.thread = std::thread([&s] { s.io.run(); });
  return "";
}

void Server::Stop() {
  if (!impl_) return;
  auto s = impl_;
  net::post(s->io, [s] {
    s->CloseAll();
    s->work.reset();
  });
  // Connections get a moment to close; whatever is left then is cut, and the handlers still
  // waiting run once more (aborted) so that nothing of the server is left behind.
  if (s->thread.joinable()) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!s->io.stopped() && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    s->io.stop();
    s->thread.join();
  }
  s->CutAll();
  for (int round = 0; round < 100; ++round) {
    s->io.restart();
    s->io.poll();
    if (s->io.stopped()) break;
  }
  s->running = false;
  impl_.reset();
  std::lock_guard<std::mutex> hold(shared_->lock);
  shared_->scores.clear();
}

void Server::CutPhones() {
  if (!impl_) return;
  net::post(impl_->io, [s = impl_] {
    for (const auto& [id, session] : std::map(s->sessions)) session->Drop();
  });
}

bool Server::Running() const { return impl_ && impl_->running; }

const std::string& Server::RoomCode() const {
  static const std::string none;
  return impl_ ? impl_->code : none;
}

const std::string& Server::ModeratorKey() const {
  static const std::string none;
  return impl_ ? impl_->moderatorKey : none;
}

unsigned short Server::Port() const { return impl_ ? impl_->port : 0; }

void Server::SetTeamCount(int count) {
  if (!impl_) return;
  net::post(impl_->io, [s = impl_, count] {
    s->room.SetTeamCount(count);
    s->CountPhones();
  });
}

void Server::SetTeam(int team, const std::string& name) {
  if (!impl_) return;
  net::post(impl_->io, [s = impl_, team, name] { s->room.SetTeam(team, name); });
}

void Server::TeamNamed(int team) {
  if (!impl_) return;
  game::GameEvent named;
  named.kind = game::GameEvent::Kind::TeamNamed;
  named.team = team;
  Heard(named);
}

void Server::Heard(const game::GameEvent& event) {
  if (!impl_) return;
  net::post(impl_->io, [s = impl_, event] { s->room.Heard(event); });
}

std::vector<TeamScore> Server::Scores() const {
  std::lock_guard<std::mutex> hold(shared_->lock);
  return shared_->scores;
}

void Server::OnScoresChanged(std::function<void()> changed) {
  std::lock_guard<std::mutex> hold(shared_->lock);
  shared_->changed = std::move(changed);
}

std::array<int, game::kMaxTeams + 1> Server::PhonesPerTeam() const {
  std::array<int, game::kMaxTeams + 1> counts{};
  if (impl_) {
    for (int i = 0; i < 4; ++i) counts[i] = impl_->perTeam[i];
  }
  return counts;
}

}  // namespace hosts::classroom
