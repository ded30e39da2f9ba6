// The address phones type to reach this computer on the classroom network: the computer's own
// interface addresses (an operating-system call, in local_address_posix.cpp; a Windows side goes
// beside it as local_address_windows.cpp) and the choice among them (plain rules, here).
#pragma once
#include <string>
#include <vector>

namespace hosts::classroom {

// One address of one network interface, as the operating system lists it.
struct InterfaceAddress {
  std::string interfaceName;  // "wlan0", "eth0", "docker0"
  std::string address;        // "192.168.1.23", "fd00::2" (no zone)
  bool up = true;             // switched on and connected (a cable in, a Wi-Fi joined)
  bool loopback = false;      // the interface is the computer's own loopback
  bool pointToPoint = false;  // a tunnel, as a VPN makes
};

// Every address of every interface, in the system's order; empty when they cannot be listed.
std::vector<InterfaceAddress> NetworkInterfaceAddresses();

// The address to show to phones and the others phones might reach instead.
struct AddressChoice {
  std::string address;                      // "" when phones can reach none
  std::vector<InterfaceAddress> others;     // the other candidates, best first
};

// Chooses among the interfaces' addresses: never a loopback or link-local address, an interface
// that is down, or a virtual bridge that only containers and virtual machines reach (docker0,
// br-..., virbr0, vboxnet0, ...). Then, best first: a private-range IPv4 address (10/8,
// 172.16/12, 192.168/16), another IPv4 address, an IPv6 address; each on a tunnel only after
// every one of those that is not. Equal ones keep the system's order.
AddressChoice ChooseClassroomAddress(const std::vector<InterfaceAddress>& interfaces);

// "http://ADDRESS:PORT" (IPv6 in brackets).
std::string PageAddress(const std::string& address, unsigned short port);

}  // namespace hosts::classroom
