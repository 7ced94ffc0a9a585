// Any bytes, lexed and parsed: the parse either builds a tree, which is then
// dumped and copied, or fails with an Error. Nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../src/pellish/tests/lexer.cpp"
#include "pellish/dump.h"
#include "pellish/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view src(reinterpret_cast<const char*>(data), size);
  try {
    pellish::Parser p(pellish::lex::Lex(src, "fuzz.go"));
    std::vector<pellish::Token*> file = p.File();
    std::string dump = pellish::Dump(file);
    for (pellish::Token* t : file) {
      pellish::Token* copy = t->Copy(p.Nodes());
      if (pellish::Dump(copy) != pellish::Dump(t)) __builtin_trap();
    }
  } catch (const pellish::Error&) {
  }
  return 0;
}
