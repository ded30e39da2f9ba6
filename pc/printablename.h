// File and folder names as messages show them: a name may hold any byte but "/" and NUL, and a
// control character in it must neither act on the terminal (an escape sequence) nor break a
// report into lines (a newline).
#pragma once
#include <string>
#include <string_view>

namespace pc {

// `name` with every byte below 32 and the byte 127 written as \xHH (e.g. "\x1B", "\x0A"); all
// other bytes, UTF-8 letters among them, as they are.
std::string PrintableName(std::string_view name);

}  // namespace pc
