// A small lexer of the script language, for tests, fuzzing and benchmarks:
// the front end itself takes tokens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pellish/token.h"

namespace pellish::lex {

// Throws an Error at the fault for an unterminated string or rune literal,
// invalid UTF-8, a byte order mark past the start or a NUL byte. Any other
// character it does not know becomes a token of its own symbol, which the
// parser then reports as an unknown symbol. Ends statements at line ends as
// the language does (not inside a grouped import) and ends the list with one
// "(eof)".
std::vector<Token> Lex(std::string_view src, const std::string& file = "");

}  // namespace pellish::lex
