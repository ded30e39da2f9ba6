// The computer's interface addresses from the operating system (POSIX: getifaddrs).
#include "hosts/classroom/local_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace hosts::classroom {

// Walks the linked list that getifaddrs allocates and copies out one entry per IPv4 or IPv6
// address, so an interface with several addresses appears several times under one name. Unsuitable
// addresses are kept, with their flags, for ChooseClassroomAddress to judge.
std::vector<InterfaceAddress> NetworkInterfaceAddresses() {
  std::vector<InterfaceAddress> found;
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return found;
  for (const ifaddrs* i = interfaces; i != nullptr; i = i->ifa_next) {
    // An interface can be listed without an address, so this test must come before sa_family is
    // read.
    if (i->ifa_addr == nullptr) continue;
    const int family = i->ifa_addr->sa_family;
    char text[INET6_ADDRSTRLEN] = {};
    const void* bytes = nullptr;
    if (family == AF_INET) {
      bytes = &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
    } else if (family == AF_INET6) {
      bytes = &reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr;
    } else {
      continue;
    }
    if (inet_ntop(family, bytes, text, sizeof text) == nullptr) continue;
    InterfaceAddress entry;
    entry.interfaceName = i->ifa_name != nullptr ? i->ifa_name : "";
    entry.address = text;
    // IFF_UP alone means switched on; IFF_RUNNING adds a working link, so an unplugged port counts
    // as down.
    entry.up = (i->ifa_flags & IFF_UP) != 0 && (i->ifa_flags & IFF_RUNNING) != 0;
    entry.loopback = (i->ifa_flags & IFF_LOOPBACK) != 0;
    entry.pointToPoint = (i->ifa_flags & IFF_POINTOPOINT) != 0;
    found.push_back(entry);
  }
  freeifaddrs(interfaces);
  return found;
}

}  // namespace hosts::classroom
