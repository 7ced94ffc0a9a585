// A canonical text form of a tree, one S-expression per statement.
#pragma once

#include <string>
#include <vector>

#include "pellish/token.h"

namespace pellish {

// A leaf prints as its text: names and literals as their source text, other
// tokens as their symbol, followed by ":" and the text when the two differ
// (returns:1). A node with children prints as (head child ...). A node with
// children that is reached more than once is printed in full the first time
// as #N=(...) and as #N# afterwards, so a shared node is walked once.
std::string Dump(const Token* t);
// The statements one per line; labels count across the whole list.
std::string Dump(const std::vector<Token*>& statements);

}  // namespace pellish
