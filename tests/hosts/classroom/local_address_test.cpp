// The classroom address chosen among the computer's interface addresses: interface lists in,
// the address phones are shown and the others listed out. No network is touched.
#include "hosts/classroom/local_address.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/hosts/classroom/interface_entry.h"

namespace hosts::classroom {
namespace {

using classroom_test::Up;

InterfaceAddress Down(const std::string& name, const std::string& address) {
  InterfaceAddress entry = Up(name, address);
  entry.up = false;
  return entry;
}

// Sets the flag that marks a VPN whatever its name. Entries such as wg0 and tun0 go through Up
// instead, without this flag set here, so they have to be recognised by name.
InterfaceAddress Tunnel(const std::string& name, const std::string& address) {
  InterfaceAddress entry = Up(name, address);
  entry.pointToPoint = true;
  return entry;
}

const InterfaceAddress kLo4 = Up("lo", "127.0.0.1");
const InterfaceAddress kLo6 = Up("lo", "::1");

struct Case {
  const char* what;
  std::vector<InterfaceAddress> interfaces;
  // Empty when no interface is usable.
  std::string chosen;
  // In the expected order, without the chosen address.
  std::vector<std::string> others;  // "ADDRESS (NAME)"
};

// The private ranges below are what the choice is about: they are interface lists handed to it,
// never an address this test binds, connects or sends to.
TEST(ClassroomAddress, ChosenAmongTheInterfaces) {
  const std::vector<Case> cases = {
      {"no interfaces at all", {}, "", {}},
      {"the loopback alone", {kLo4, kLo6}, "", {}},
      {"a loopback address on another interface, link-local, unspecified, multicast",
       {Up("eth0", "127.0.1.1"), Up("eth0", "169.254.10.20"), Up("eth0", "fe80::1"),
        Up("eth0", "FE80::2"), Up("eth0", "0.0.0.0"), Up("eth0", "::"), Up("eth0", "ff02::1"),
        Up("eth0", "224.0.0.1"), Up("eth0", "::ffff:192.168.1.5")},
       "", {}},
      {"container and virtual machine bridges only",
       {kLo4, Up("docker0", "172.17.0.1"), Up("br-3f2a9c", "172.18.0.1"),
        Up("virbr0", "192.168.122.1"), Up("vboxnet0", "192.168.56.1"), Up("vmnet8", "192.168.8.1"),
        Up("lxdbr0", "10.10.10.1"), Up("vEthernet (WSL)", "172.29.0.1")},
       "", {}},
      {"an interface that is down", {kLo4, Down("wlan0", "192.168.1.23")}, "", {}},
      {"one Wi-Fi network", {kLo4, Up("wlan0", "192.168.1.23"), kLo6}, "192.168.1.23", {}},
      {"the LAN before the bridge that comes first",
       {kLo4, Up("docker0", "172.17.0.1"), Up("enp3s0", "10.0.4.17")}, "10.0.4.17", {}},
      {"private ranges before a public address, whatever the order",
       {Up("eth0", "192.0.2.10"), Up("wlan0", "172.20.5.6")}, "172.20.5.6",
       {"192.0.2.10 (eth0)"}},
      {"172.16/12 is private only from 172.16 to 172.31",
       {Up("eth0", "172.32.0.5"), Up("eth1", "172.31.255.1")}, "172.31.255.1",
       {"172.32.0.5 (eth0)"}},
      {"IPv4 before IPv6; link-local IPv6 never listed",
       {Up("eth0", "fd00::2"), Up("eth0", "fe80::fc:ff:fe00:1"), Up("eth0", "192.168.0.9")},
       "192.168.0.9", {"fd00::2 (eth0)"}},
      {"IPv6 alone is shown", {kLo4, kLo6, Up("eth0", "2001:db8::5")}, "2001:db8::5", {}},
      {"a VPN after the room's network, by flag or by name",
       {Tunnel("ppp0", "10.64.0.2"), Up("wg0", "10.8.0.2"), Up("wlan0", "192.0.2.77")},
       "192.0.2.77", {"10.64.0.2 (ppp0)", "10.8.0.2 (wg0)"}},
      {"a VPN alone is still shown", {kLo4, Up("tun0", "10.8.0.2")}, "10.8.0.2", {}},
      {"two LANs in the system's order, the same address once",
       {Up("eth0", "192.168.1.5"), Up("wlan0", "10.1.2.3"), Up("eth0:1", "192.168.1.5")},
       "192.168.1.5", {"10.1.2.3 (wlan0)"}},
      {"a bridge the teacher made (br0) is a real network",
       {Up("br0", "192.168.1.40")}, "192.168.1.40", {}},
      {"text that is no address", {Up("eth0", "192.168.1"), Up("eth0", "300.1.1.1"),
                                   Up("eth0", "")}, "", {}},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after one fails; `what` tells which row
  // it was.
  for (const Case& c : cases) {
    const AddressChoice choice = ChooseClassroomAddress(c.interfaces);
    EXPECT_EQ(choice.address, c.chosen) << c.what;
    // Flattened to text so that one comparison covers address, interface name, order and count.
    std::vector<std::string> others;
    for (const InterfaceAddress& other : choice.others) {
      others.push_back(other.address + " (" + other.interfaceName + ")");
    }
    EXPECT_EQ(others, c.others) << c.what;
  }
}

TEST(ClassroomAddress, PageAddressBracketsIpv6) {
  EXPECT_EQ(PageAddress("192.168.1.23", 8700), "http://192.168.1.23:8700");
  // Without brackets the port would run into the address: fd00::2:9000 also reads as an IPv6
  // address ending in 9000.
  EXPECT_EQ(PageAddress("fd00::2", 9000), "http://[fd00::2]:9000");
}

}  // namespace
}  // namespace hosts::classroom
