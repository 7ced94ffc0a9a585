#include <gtest/gtest.h>

#include "pellish/dump.h"
#include "pellish/parser.h"
#include "pellish/tests/lexer.h"

namespace pellish {
namespace {

std::string parse(const std::string& src) {
  Parser p(lex::Lex(src));
  return Dump(p.File());
}

TEST(Parse, Smoke) {
  EXPECT_EQ(parse("x := f(1)"), "");
}

}  // namespace
}  // namespace pellish
