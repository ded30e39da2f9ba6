// An interface address as the system lists it, for the tests of the classroom address's choice:
// up, and a loopback when the interface is "lo". Only data: nothing is bound or sent to it.
#pragma once
#include <string>

#include "hosts/classroom/local_address.h"

namespace classroom_test {

inline hosts::classroom::InterfaceAddress Up(const std::string& name, const std::string& address) {
  hosts::classroom::InterfaceAddress entry;
  entry.interfaceName = name;
  entry.address = address;
  entry.loopback = name == "lo";
  return entry;
}

}  // namespace classroom_test
