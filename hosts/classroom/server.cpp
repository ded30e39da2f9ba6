// The server on Boost.Beast over Boost.Asio. Everything of the server lives on its one thread:
// the game's thread only posts to it, and reads the phone counts kept in atomics and the scores
// kept under a lock.
#include "hosts/classroom/server.h"

#include <algorithm>
#include <atomic>
#include <utility>  // before Asio, whose coroutine header needs std::exchange
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "hosts/classroom/answer_book.h"
#include "hosts/classroom/fair_order.h"
#include "hosts/classroom/pages.h"
#include "hosts/classroom/room_rules.h"
#include "hosts/classroom/scorebook.h"

namespace classroom {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

constexpr std::size_t kMaxRequestHeaderBytes = 4096;
constexpr auto kRequestTimeout = std::chrono::seconds(10);
constexpr int kMaxPendingRequests = 128;
constexpr std::size_t kMaxQueuedMessages = 32;  // a phone that stops reading is closed past this
constexpr auto kPingEvery = std::chrono::milliseconds(1000);
// A phone's clock is pinged every second until it has this many answers, then every fifth
// second: idle phones wake the server a few times a second, not once a second each.
constexpr int kSettlingPings = 10, kSettledPingRounds = 5;
constexpr double kMessagesPerSecond = 20, kMessageBurst = 40;
constexpr double kBuzzesPerSecond = 5, kBuzzBurst = 3;
constexpr int kDroppedBeforeClose = 200;

}  // namespace

class PhoneSession;

struct Server::SharedScores {
  std::mutex lock;
  std::vector<TeamScore> scores;
  std::function<void()> changed;
};

// What the moderator's phone shows of the clue in play.
struct ClueCard {
  std::string kind = "none";  // "none", "plain", "dd" (a Daily Double) or "final"
  std::string category;
  int value = 0;
  std::string clue;
  std::string response;
};

struct Server::Impl : std::enable_shared_from_this<Server::Impl> {
  Impl(PressQueue& q, std::shared_ptr<SharedScores> s, std::vector<std::string> teacherFiles)
      : presses(q), shared(std::move(s)), answers(std::move(teacherFiles)) {}

  net::io_context io{1};
  std::optional<net::executor_work_guard<net::io_context::executor_type>> work;
  std::vector<std::unique_ptr<tcp::acceptor>> acceptors;
  std::thread thread;
  PressQueue& presses;
  std::string code;
  std::string moderatorKey;
  unsigned short port = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::atomic<bool> running{false};

  // Server thread only.
  WrongCodeLimit wrongCodes;
  PressOrder order;
  net::steady_timer releaseTimer{io};
  net::steady_timer pingTimer{io};
  std::set<std::shared_ptr<PhoneSession>> phones;
  std::map<int, std::function<void()>> requestClosers;  // the requests still reading
  int nextRequestId = 1;
  int pendingRequests = 0;
  int nextPhoneId = 1;
  int pingRound = 0;
  int teamCount = 0;
  std::array<std::string, 4> teamKey;
  std::array<std::string, 4> teamName;

  // The moderator's side, server thread only.
  std::shared_ptr<SharedScores> shared;
  WrongCodeLimit wrongKeys;
  std::map<int, std::shared_ptr<PhoneSession>> moderators;  // by id: the first joined first
  Scorebook scorebook;
  AnswerBook answers;
  std::string boardName;
  bool doubleValues = false;
  ClueCard clue;
  bool raceOpen = false;
  std::vector<std::pair<int, double>> race;  // each team's first press: team, made (ms)
  int named = 0;
  // The team phones show the scores once a moderator's phone has joined to keep them.
  bool scoring = false;

  std::array<std::atomic<int>, 4> perTeam{};

  double NowMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  }
  void Accept(tcp::acceptor& acceptor);
  void CountPhones();
  std::string TeamsMessage() const;
  bool TeamOffered(int team) const { return team >= 1 && team <= (teamCount > 0 ? teamCount : 3); }
  void Broadcast(const std::string& message);
  std::string ScoresMessage() const;
  std::string ModeratorState() const;
  // After a change: the moderators see it, and with `scores` every phone and the host too.
  void Publish(bool scores);
  void Heard(const GameEvent& event);
  void Moderate(PhoneSession& moderator, const ModeratorMessage& message);
  void Buzz(int phoneId, int team, double phoneMs);
  void ScheduleRelease();
  void Ping();
  void CloseAll();
  void CutAll();
};

// One phone's WebSocket.
class PhoneSession : public std::enable_shared_from_this<PhoneSession> {
 public:
  PhoneSession(std::shared_ptr<Server::Impl> server, tcp::socket socket, int id, bool moderator)
      : server_(std::move(server)), ws_(std::move(socket)), id_(id), moderator_(moderator) {}

  void Start(http::request<http::empty_body> request) {
    request_ = std::move(request);
    auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
    // A team phone answers the clock's pings every second; the moderator's phone may be quiet
    // for a long while, so its connection is kept up by the WebSocket's own pings.
    timeouts.keep_alive_pings = moderator_;
    ws_.set_option(timeouts);
    ws_.read_message_max(kMaxPhoneMessageBytes);
    ws_.text(true);
    ws_.async_accept(request_, [self = shared_from_this()](beast::error_code error) {
      if (error) return self->Drop();
      self->open_ = true;
      if (self->moderator_) {
        self->Send(self->server_->ModeratorState());
      } else {
        self->Send(self->server_->TeamsMessage());
        if (self->server_->scoring) self->Send(self->server_->ScoresMessage());
      }
      self->Read();
    });
  }

  void Send(std::string message) {
    if (!open_ || closing_) return;
    // A phone that stops reading is cut off: its messages would only pile up.
    if (outbox_.size() >= kMaxQueuedMessages) return Drop();
    outbox_.push_back(std::move(message));
    if (!writing_) WriteNext();
  }

  // Ends the connection with a close frame saying why (after the message being written).
  void Close(websocket::close_code why) {
    if (closing_) return;
    closing_ = true;
    closeCode_ = why;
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
    server_->order.Forget(id_);
    server_->phones.erase(shared_from_this());
    server_->moderators.erase(id_);
    server_->CountPhones();
  }

  int Team() const { return team_; }
  // The team does not play after all: the phone picks again.
  void LeaveTeam() { team_ = 0; }
  int Id() const { return id_; }
  bool Moderator() const { return moderator_; }
  int Pongs() const { return pongs_; }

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
    if (!messages_.Take(now)) {
      if (messages_.DroppedInARow() > kDroppedBeforeClose) Close(websocket::close_code::policy_error);
      return;
    }
    if (moderator_) {
      // The moderator only scores: anything else closes its connection as a phone's would.
      const auto message = ParseModeratorMessage(text);
      if (!message) return Close(websocket::close_code::policy_error);
      return server_->Moderate(*this, *message);
    }
    const auto message = ParsePhoneMessage(text);
    if (!message) return Close(websocket::close_code::policy_error);
    switch (message->kind) {
      case PhoneMessage::Kind::Team:
        if (!server_->TeamOffered(message->team)) {
          Send(server_->TeamsMessage());
          return;
        }
        team_ = message->team;
        server_->CountPhones();
        Send("{\"kind\":\"joined\",\"team\":" + std::to_string(team_) +
             ",\"name\":" + JsonString(server_->teamName[team_]) + "}");
        break;
      case PhoneMessage::Kind::Buzz:
        if (team_ == 0 || !buzzes_.Take(now)) return;
        server_->Buzz(id_, team_, message->phoneMs);
        Send("{\"kind\":\"sent\"}");
        break;
      case PhoneMessage::Kind::Pong:
        ++pongs_;
        server_->order.Clock(id_).AddExchange(message->serverMs, message->phoneMs, now);
        break;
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
    ws_.async_close(closeCode_, [self = shared_from_this()](beast::error_code) { self->Drop(); });
  }

  std::shared_ptr<Server::Impl> server_;
  websocket::stream<beast::tcp_stream> ws_;
  http::request<http::empty_body> request_;
  beast::flat_buffer in_;
  std::deque<std::string> outbox_;
  websocket::close_code closeCode_ = websocket::close_code::normal;
  bool writing_ = false;
  Throttle messages_{kMessagesPerSecond, kMessageBurst};
  Throttle buzzes_{kBuzzesPerSecond, kBuzzBurst};
  int id_;
  bool moderator_;
  int team_ = 0;
  int pongs_ = 0;
  bool open_ = false;
  bool closing_ = false;
  bool dropped_ = false;
};

namespace {

// One HTTP request: a page, or the WebSocket upgrade of a phone with the right room code.
class Request : public std::enable_shared_from_this<Request> {
 public:
  Request(std::shared_ptr<Server::Impl> server, tcp::socket socket)
      : server_(std::move(server)), stream_(std::move(socket)), id_(server_->nextRequestId++) {
    ++server_->pendingRequests;
  }
  ~Request() {
    --server_->pendingRequests;
    server_->requestClosers.erase(id_);
  }

  void Start() {
    server_->requestClosers[id_] = [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->Shut();
    };
    parser_.header_limit(kMaxRequestHeaderBytes);
    parser_.body_limit(0);
    stream_.expires_after(kRequestTimeout);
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
    if (path.rfind("/M/", 0) == 0 && path.size() <= 3 + kModeratorKeyLength) {
      return Reply(http::status::ok, "text/html; charset=utf-8", std::string(kModeratorPage));
    }
    Reply(http::status::not_found, "text/plain", "Not here.\n");
  }

  void Upgrade(const std::string& target) {
    std::string address;
    beast::error_code error;
    const auto remote = stream_.socket().remote_endpoint(error);
    if (!error) address = remote.address().to_string();
    const double now = server_->NowMs();
    if (target.rfind("/M/", 0) == 0) return UpgradeModerator(target.substr(3), address, now);
    if (target.rfind("/ws?code=", 0) != 0) {
      return Reply(http::status::not_found, "text/plain", "Not here.\n");
    }
    if (!server_->wrongCodes.MayTry(address, now)) {
      return Reply(http::status::too_many_requests, "text/plain", "Too many wrong codes: wait.\n");
    }
    if (target.substr(9) != server_->code) {
      server_->wrongCodes.Wrong(address, now);
      return Reply(http::status::forbidden, "text/plain", "Wrong room code.\n");
    }
    if (static_cast<int>(server_->phones.size()) >= kMaxPhones) {
      return Reply(http::status::service_unavailable, "text/plain", "The room is full.\n");
    }
    stream_.expires_never();
    auto phone = std::make_shared<PhoneSession>(server_, stream_.release_socket(),
                                                server_->nextPhoneId++, false);
    server_->phones.insert(phone);
    server_->CountPhones();
    phone->Start(parser_.release());
  }

  // The teacher's phone: the moderator's key, with the same limit on wrong ones as room codes.
  void UpgradeModerator(const std::string& key, const std::string& address, double now) {
    if (!server_->wrongKeys.MayTry(address, now)) {
      return Reply(http::status::too_many_requests, "text/plain", "Too many wrong keys: wait.\n");
    }
    if (!IsModeratorKey(key, server_->moderatorKey)) {
      server_->wrongKeys.Wrong(address, now);
      return Reply(http::status::forbidden, "text/plain", "Not the moderator's link.\n");
    }
    // One more than the most: the moderator's phone that joined first makes room.
    if (static_cast<int>(server_->moderators.size()) >= kMaxModerators) {
      const auto first = server_->moderators.begin()->second;
      server_->moderators.erase(server_->moderators.begin());
      first->Close(websocket::close_code::policy_error);
    }
    stream_.expires_never();
    const int id = server_->nextPhoneId++;
    auto moderator = std::make_shared<PhoneSession>(server_, stream_.release_socket(), id, true);
    server_->moderators[id] = moderator;
    moderator->Start(parser_.release());
    if (!server_->scoring) {
      server_->scoring = true;
      server_->Broadcast(server_->ScoresMessage());
    }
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

  void Shut() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.socket().close(ignored);
  }

  std::shared_ptr<Server::Impl> server_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_{kMaxRequestHeaderBytes};
  http::request_parser<http::empty_body> parser_;
  int id_;
};

}  // namespace

void Server::Impl::Accept(tcp::acceptor& acceptor) {
  acceptor.async_accept([self = shared_from_this(), &acceptor](beast::error_code error,
                                                              tcp::socket socket) {
    if (error == net::error::operation_aborted || !acceptor.is_open()) return;
    if (!error) {
      if (self->pendingRequests >= kMaxPendingRequests) {
        beast::error_code ignored;
        socket.close(ignored);
      } else {
        // Small messages go out at once, not gathered up for a while.
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<Request>(self, std::move(socket))->Start();
      }
    }
    self->Accept(acceptor);
  });
}

void Server::Impl::CountPhones() {
  std::array<int, 4> counts{};
  for (const auto& phone : phones) ++counts[phone->Team()];
  for (int i = 0; i < 4; ++i) perTeam[i] = counts[i];
}

std::string Server::Impl::TeamsMessage() const {
  std::string message = "{\"kind\":\"teams\",\"teams\":[";
  for (int team = 1; team <= 3; ++team) {
    if (!TeamOffered(team)) continue;
    if (team > 1) message += ",";
    message += "{\"team\":" + std::to_string(team) + ",\"name\":" + JsonString(teamName[team]) + "}";
  }
  return message + "]}";
}

void Server::Impl::Broadcast(const std::string& message) {
  for (const auto& phone : std::vector<std::shared_ptr<PhoneSession>>(phones.begin(), phones.end())) {
    phone->Send(message);
  }
}

void Server::Impl::Buzz(int phoneId, int team, double phoneMs) {
  order.Add(phoneId, team, phoneMs, NowMs());
  ScheduleRelease();
}

void Server::Impl::ScheduleRelease() {
  for (const HeldPress& press : order.Release(NowMs())) {
    // A team without a key (setup has not reached it) cannot buzz.
    if (teamKey[press.team].empty()) continue;
    presses.Put(press.team);
    // The order of the race for the moderator: each team's first press after the clue showed.
    const bool known = std::any_of(race.begin(), race.end(),
                                   [&](const auto& entry) { return entry.first == press.team; });
    if (raceOpen && !known) {
      race.emplace_back(press.team, press.madeMs);
      std::stable_sort(race.begin(), race.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
      Publish(false);
    }
  }
  const auto due = order.NextReleaseMs();
  if (!due) return;
  releaseTimer.expires_at(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double, std::milli>(*due)));
  releaseTimer.async_wait([self = shared_from_this()](beast::error_code error) {
    if (!error) self->ScheduleRelease();
  });
}

void Server::Impl::Ping() {
  char message[64];
  std::snprintf(message, sizeof message, "{\"kind\":\"ping\",\"t\":%.1f}", NowMs());
  ++pingRound;
  for (const auto& phone : std::vector<std::shared_ptr<PhoneSession>>(phones.begin(), phones.end())) {
    if (phone->Pongs() < kSettlingPings || pingRound % kSettledPingRounds == 0) phone->Send(message);
  }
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
  for (const auto& phone : std::vector<std::shared_ptr<PhoneSession>>(phones.begin(), phones.end())) {
    phone->Close(websocket::close_code::going_away);
  }
  for (const auto& [id, moderator] : std::map(moderators)) {
    moderator->Close(websocket::close_code::going_away);
  }
  auto closers = requestClosers;
  for (auto& [id, close] : closers) close();
}

void Server::Impl::CutAll() {
  for (const auto& phone : std::vector<std::shared_ptr<PhoneSession>>(phones.begin(), phones.end())) {
    phone->Drop();
  }
  for (const auto& [id, moderator] : std::map(moderators)) moderator->Drop();
  auto closers = requestClosers;
  for (auto& [id, close] : closers) close();
}

namespace {

// A banner of three lines of ten as one line of words.
std::string BannerWords(const std::string& banner) {
  std::string words;
  bool blank = true;
  for (char c : banner) {
    if (c == ' ') {
      blank = true;
      continue;
    }
    if (blank && !words.empty()) words += ' ';
    blank = false;
    words += c;
  }
  return words;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string Server::Impl::ScoresMessage() const {
  std::string message = "{\"kind\":\"scores\",\"scores\":[";
  for (int team = 1; team <= teamCount && team <= 3; ++team) {
    if (team > 1) message += ",";
    message += "{\"team\":" + std::to_string(team) + ",\"name\":" + JsonString(teamName[team]) +
               ",\"score\":" + std::to_string(scorebook.Score(team)) + "}";
  }
  return message + "]}";
}

std::string Server::Impl::ModeratorState() const {
  std::string m = "{\"kind\":\"state\",\"board\":" + JsonString(boardName) + ",\"round\":\"" +
                  (boardName.empty() ? "" : doubleValues ? "double" : "single") + "\"";
  m += ",\"clue\":{\"kind\":\"" + clue.kind + "\",\"category\":" + JsonString(clue.category) +
       ",\"value\":" + std::to_string(clue.value) + ",\"clue\":" + JsonString(clue.clue) +
       ",\"response\":" + JsonString(clue.response) + "}";
  m += ",\"named\":" + std::to_string(named) + ",\"order\":[";
  for (std::size_t i = 0; i < race.size(); ++i) {
    char entry[64];
    std::snprintf(entry, sizeof entry, "%s{\"team\":%d,\"gapMs\":%.0f}", i ? "," : "",
                  race[i].first, race[i].second - race.front().second);
    m += entry;
  }
  m += "],\"teams\":[";
  for (int team = 1; team <= teamCount && team <= 3; ++team) {
    if (team > 1) m += ",";
    m += "{\"team\":" + std::to_string(team) + ",\"name\":" + JsonString(teamName[team]) +
         ",\"score\":" + std::to_string(scorebook.Score(team)) +
         ",\"wager\":" + std::to_string(scorebook.WagerOf(team)) +
         ",\"maxWager\":" + std::to_string(scorebook.MaxWager(team)) +
         ",\"scored\":" + (scorebook.Scored(team) ? "true" : "false") + "}";
  }
  return m + "],\"undo\":" + std::to_string(scorebook.UndoSteps()) + "}";
}

void Server::Impl::Publish(bool scores) {
  // The host's copy first, so that whoever hears of a change from a phone finds it there too.
  std::function<void()> changed;
  if (scores) {
    std::vector<TeamScore> now;
    for (int team = 1; team <= teamCount && team <= 3; ++team) {
      now.push_back({team, teamName[team], scorebook.Score(team)});
    }
    std::lock_guard<std::mutex> hold(shared->lock);
    const bool same =
        shared->scores.size() == now.size() &&
        std::equal(now.begin(), now.end(), shared->scores.begin(), [](const auto& a, const auto& b) {
          return a.team == b.team && a.name == b.name && a.score == b.score;
        });
    if (!same) {
      shared->scores = std::move(now);
      changed = shared->changed;
    }
  }
  const std::string state = ModeratorState();
  for (const auto& [id, moderator] : std::map(moderators)) moderator->Send(state);
  if (scores && scoring) Broadcast(ScoresMessage());
  if (changed) changed();
}

void Server::Impl::Heard(const GameEvent& event) {
  switch (event.kind) {
    case GameEvent::Kind::TeamKeyAsked:
      // A new setup: a new game, a new scorebook.
      if (event.team == 1) {
        scorebook.Reset();
        boardName.clear();
        clue = ClueCard{};
        race.clear();
        raceOpen = false;
        named = 0;
      }
      break;
    case GameEvent::Kind::RoundStart:
      boardName = event.board;
      doubleValues = event.doubleValues;
      clue = ClueCard{};
      scorebook.CloseClue();
      break;
    case GameEvent::Kind::CellOpened:
      clue.kind = event.dailyDouble ? "dd" : "plain";
      clue.category = Trimmed(event.category);
      clue.value = event.value;
      clue.clue = BannerWords(event.text);
      clue.response = answers.Response(boardName, event.column, event.row, event.text);
      scorebook.OpenClue(event.value, event.dailyDouble, doubleValues ? 1000 : 500);
      break;
    case GameEvent::Kind::AnswerShown:
      raceOpen = true;
      race.clear();
      named = 0;
      return Publish(false);
    case GameEvent::Kind::Final:
      clue = ClueCard{};
      clue.kind = "final";
      clue.category = "FINAL";
      clue.clue = BannerWords(event.text);
      clue.response = answers.FinalResponse(boardName, event.text);
      scorebook.OpenFinal();
      break;
    case GameEvent::Kind::GameOver:
      clue = ClueCard{};
      scorebook.CloseClue();
      break;
    default:
      return;
  }
  raceOpen = false;
  race.clear();
  named = 0;
  Publish(true);
}

void Server::Impl::Moderate(PhoneSession& moderator, const ModeratorMessage& message) {
  std::string refused;
  switch (message.kind) {
    case ModeratorMessage::Kind::Right:
    case ModeratorMessage::Kind::Wrong:
    case ModeratorMessage::Kind::Wager:
    case ModeratorMessage::Kind::Score:
      if (message.team > std::max(teamCount, 0)) {
        refused = "team " + std::to_string(message.team) + " does not play";
        break;
      }
      if (message.kind == ModeratorMessage::Kind::Right) refused = scorebook.Right(message.team);
      if (message.kind == ModeratorMessage::Kind::Wrong) refused = scorebook.Wrong(message.team);
      if (message.kind == ModeratorMessage::Kind::Wager) {
        refused = scorebook.Wager(message.team, message.amount);
      }
      if (message.kind == ModeratorMessage::Kind::Score) {
        refused = scorebook.SetScore(message.team, message.amount);
      }
      break;
    case ModeratorMessage::Kind::Undo:
      if (!scorebook.Undo()) refused = "nothing to undo";
      break;
  }
  if (!refused.empty()) {
    moderator.Send("{\"kind\":\"note\",\"text\":" + JsonString(refused) + "}");
    return;
  }
  Publish(message.kind != ModeratorMessage::Kind::Wager);
}

std::string ModeratorLink(const std::string& page, const std::string& key) {
  return page + "/M/" + key;
}

Server::Server(PressQueue& presses)
    : shared_(std::make_shared<SharedScores>()), presses_(presses) {}

Server::~Server() { Stop(); }

std::string Server::Start(const ServerOptions& options) {
  Stop();
  impl_ = std::make_shared<Impl>(presses_, shared_, options.teacherBoardFiles);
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
    s->teamCount = count;
    for (const auto& phone : s->phones) {
      if (!s->TeamOffered(phone->Team())) phone->LeaveTeam();
    }
    s->CountPhones();
    s->Broadcast(s->TeamsMessage());
    s->Publish(true);
  });
}

void Server::SetTeam(int team, const std::string& key, const std::string& name) {
  if (!impl_ || team < 1 || team > 3) return;
  net::post(impl_->io, [s = impl_, team, key, name] {
    s->teamKey[team] = key;
    s->teamName[team] = name;
    s->Broadcast(s->TeamsMessage());
    s->Publish(true);
  });
}

void Server::TeamNamed(int team) {
  if (!impl_) return;
  net::post(impl_->io, [s = impl_, team] {
    for (const auto& phone : std::vector<std::shared_ptr<PhoneSession>>(s->phones.begin(), s->phones.end())) {
      if (phone->Team() == team) phone->Send("{\"kind\":\"first\"}");
    }
    s->named = team;
    s->Publish(false);
  });
}

void Server::Heard(const GameEvent& event) {
  if (!impl_) return;
  net::post(impl_->io, [s = impl_, event] { s->Heard(event); });
}

std::vector<TeamScore> Server::Scores() const {
  std::lock_guard<std::mutex> hold(shared_->lock);
  return shared_->scores;
}

void Server::OnScoresChanged(std::function<void()> changed) {
  std::lock_guard<std::mutex> hold(shared_->lock);
  shared_->changed = std::move(changed);
}

std::array<int, 4> Server::PhonesPerTeam() const {
  std::array<int, 4> counts{};
  if (impl_) {
    for (int i = 0; i < 4; ++i) counts[i] = impl_->perTeam[i];
  }
  return counts;
}

}  // namespace classroom
