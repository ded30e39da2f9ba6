// Writes the phone protocol's constants for the pages (ProtocolScript) to the file named, for
// the build to put into both pages: classroom_protocol_script OUT.js
#include <fstream>
#include <iostream>

#include "hosts/classroom/protocol.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: classroom_protocol_script OUT.js" << std::endl;
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << "// Made by the build from the phone protocol's table (hosts/classroom/protocol.h).\n"
      << hosts::classroom::ProtocolScript() << "\n";
  out.close();
  if (!out) {
    std::cerr << "classroom_protocol_script: cannot write " << argv[1] << std::endl;
    return 1;
  }
  return 0;
}
