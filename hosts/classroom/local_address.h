// The address phones type to reach this computer on the classroom network.
#pragma once
#include <string>

namespace classroom {

// The first IPv4 address of a network interface that is up and not the loopback (e.g.
// "192.168.1.23"), or "" when there is none.
std::string LocalNetworkAddress();

// "http://ADDRESS:PORT" (IPv6 in brackets).
std::string PageAddress(const std::string& address, unsigned short port);

}  // namespace classroom
