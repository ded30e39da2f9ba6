// UTF-8 in board sources: one character at a time, and the first byte that is not UTF-8.
#pragma once
#include <cstddef>
#include <string>

namespace boardsource {

// Decodes the UTF-8 character at `at` into `code` and moves `at` past it; false (and `at` one
// byte on) for a byte that does not start a well-formed character.
bool NextCharacter(const std::string& text, std::size_t& at, char32_t& code);

// Why `text` is not UTF-8 text, naming the first byte that is not; empty when it is.
std::string Utf8Fault(const std::string& text);

}  // namespace boardsource
