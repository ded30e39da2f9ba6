// The choice of the classroom address among the computer's interface addresses.
#include "hosts/classroom/local_address.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace hosts::classroom {

namespace {

// Interfaces that only this computer's containers and virtual machines reach, by the names
// their software gives them (compared in lower case, from the start of the name).
constexpr std::array<const char*, 16> kVirtualBridges = {
    "docker", "br-",   "veth",  "virbr",     "vboxnet",    "vmnet",  "lxcbr", "lxdbr",
    "podman", "cni",   "flannel", "cali",    "weave",      "vethernet", "virtualbox", "vmware"};
// Tunnels (VPNs): phones in the room reach them only through the VPN, if at all.
constexpr std::array<const char*, 8> kTunnels = {"tun",  "tap",   "wg",   "tailscale",
                                                  "zt",   "utun",  "ppp",  "ipsec"};

template <std::size_t N>
bool StartsWithAny(const std::string& name, const std::array<const char*, N>& prefixes) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](const char* prefix) { return lower.rfind(prefix, 0) == 0; });
}

// The four numbers of a dotted IPv4 address.
std::optional<std::array<int, 4>> Ipv4(const std::string& text) {
  std::array<int, 4> parts{};
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    int value = 0;
    std::size_t digits = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && digits < 3) {
      value = value * 10 + (text[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0 || value > 255) return std::nullopt;
    parts[static_cast<std::size_t>(i)] = value;
  }
  if (at != text.size()) return std::nullopt;
  return parts;
}

// The first 16 bits of an IPv6 address written as text ("fe80::1" -> 0xfe80, "::1" -> 0).
std::optional<unsigned> FirstIpv6Group(const std::string& text) {
  if (text.find(':') == std::string::npos) return std::nullopt;
  unsigned value = 0;
  std::size_t digits = 0;
  for (const char c : text) {
    if (c == ':') break;
    if (!std::isxdigit(static_cast<unsigned char>(c)) || ++digits > 4) return std::nullopt;
    value = value * 16 +
            static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(c))
                                      ? c - '0'
                                      : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
  }
  return value;
}

// How good `entry` is for phones: 0 best, and none for an address phones cannot reach.
std::optional<int> Rank(const InterfaceAddress& entry) {
  if (!entry.up || entry.loopback || StartsWithAny(entry.interfaceName, kVirtualBridges)) {
    return std::nullopt;
  }
  int rank = 0;
  if (const auto v4 = Ipv4(entry.address)) {
    const int a = (*v4)[0], b = (*v4)[1];
    if (a == 0 || a == 127 || a >= 224 || (a == 169 && b == 254)) return std::nullopt;
    const bool privateRange =
        a == 10 || (a == 172 && b >= 16 && b <= 31) || (a == 192 && b == 168);
    rank = privateRange ? 0 : 1;
  } else if (const auto group = FirstIpv6Group(entry.address)) {
    // 0::/16 holds the loopback, the unspecified address and IPv4 written as IPv6; fe80::/10 is
    // link-local, ff00::/8 multicast.
    if (*group == 0 || (*group & 0xffc0u) == 0xfe80u || (*group & 0xff00u) == 0xff00u) {
      return std::nullopt;
    }
    rank = 2;
  } else {
    return std::nullopt;
  }
  if (entry.pointToPoint || StartsWithAny(entry.interfaceName, kTunnels)) rank += 3;
  return rank;
}

}  // namespace

AddressChoice ChooseClassroomAddress(const std::vector<InterfaceAddress>& interfaces) {
  std::vector<std::pair<int, const InterfaceAddress*>> candidates;
  for (const InterfaceAddress& entry : interfaces) {
    if (const auto rank = Rank(entry)) candidates.emplace_back(*rank, &entry);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  AddressChoice choice;
  for (const auto& candidate : candidates) {
    const InterfaceAddress* entry = candidate.second;
    const bool seen = entry->address == choice.address ||
                      std::any_of(choice.others.begin(), choice.others.end(),
                                  [&](const InterfaceAddress& o) { return o.address == entry->address; });
    if (seen) continue;
    if (choice.address.empty()) {
      choice.address = entry->address;
    } else {
      choice.others.push_back(*entry);
    }
  }
  return choice;
}

std::string PageAddress(const std::string& address, unsigned short port) {
  const bool v6 = address.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
}

}  // namespace hosts::classroom
