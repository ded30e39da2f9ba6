// The Origin and Host headers of a WebSocket upgrade against the server's own address.
#include "hosts/classroom/origin_check.h"

#include <cctype>
#include <string>

namespace hosts::classroom {

namespace {

// Decides whether a WebSocket upgrade was opened by this server's own page. An empty Origin gives
// None before the Host is even looked at. Otherwise the Host must first prove to be a numeric
// address and port of this server, and only then is the Origin compared with it, ignoring case.
// That order matters: an Origin and a Host that agree with each other show nothing until the Host
// is known to be ours.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// "ADDRESS:PORT" or "[V6]:PORT" naming this server by number and port.
bool IsOwnHost(std::string_view host, unsigned short port,
               const std::function<bool(std::string_view)>& isOwnAddress) {
  std::string_view address;
  std::string_view rest;
  if (!host.empty() && host.front() == '[') {
    const auto close = host.find(']');
    if (close == std::string_view::npos) return false;
    address = host.substr(1, close - 1);
    rest = host.substr(close + 1);
    for (char c : address) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    }
  } else {
    // An IPv6 address without brackets is cut at its first colon; what is left holds more colons
    // and can never equal the wanted port.
    const auto colon = host.find(':');
    address = host.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : host.substr(colon);
    for (char c : address) {
      if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    }
  }
  if (address.empty() || !isOwnAddress(address)) return false;
  // No port means port 80.
  const std::string wanted = port == 80 ? "" : ":" + std::to_string(port);
  // `rest` still has its colon: on port 8080 the Host must end in exactly ":8080".
  return rest == wanted || (port == 80 && rest == ":80");
}

}  // namespace

OriginVerdict CheckOrigin(std::string_view origin, std::string_view host, unsigned short port,
                          const std::function<bool(std::string_view)>& isOwnAddress) {
  if (origin.empty()) return OriginVerdict::None;
  constexpr std::string_view kScheme = "http://";
  if (!IsOwnHost(host, port, isOwnAddress)) return OriginVerdict::Foreign;
  if (origin.size() <= kScheme.size() || !EqualNoCase(origin.substr(0, kScheme.size()), kScheme)) {
    return OriginVerdict::Foreign;
  }
  return EqualNoCase(origin.substr(kScheme.size()), host) ? OriginVerdict::Own : OriginVerdict::Foreign;
}

}  // namespace hosts::classroom
