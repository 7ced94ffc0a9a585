// A small lexer of the script language, for tests, fuzzing and benchmarks:
// the front end itself takes tokens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pellish/token.h"

namespace pellish::lex {

// Never fails: a character it does not know becomes a token of its own
// symbol, which the parser then reports as an unknown symbol. Ends statements
// at line ends as the language does (not inside a grouped import) and ends
// the list with one "(eof)".
std::vector<Token> Lex(std::string_view src, const std::string& file = "");

}  // namespace pellish::lex
