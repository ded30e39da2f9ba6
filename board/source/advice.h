// What to write instead: the reason a character of a clue or a response cannot be shown, with
// the plain form to write where there is one (the letter without its accent, a plain quote).
#pragma once
#include <string>

#include "board/source/boardsource.h"

namespace boardsource {

// The first character of `text` without a big letter, as a reason; empty when all have one.
// Invalid UTF-8 is reported for the whole line elsewhere; its bytes are skipped here.
std::string CharactersWithoutBigLetters(const std::string& text, const BigLetters& bigLetters);

// The first character of a response that is not plain printable ASCII, as a reason.
std::string ResponseFault(const std::string& text);

}  // namespace boardsource
