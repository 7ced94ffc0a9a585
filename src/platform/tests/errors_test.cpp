/*
 * Checks error chaining: Text joins the messages from outermost to innermost with ": " and no
 * stack lines, Message is only the outermost, Cause walks inward, a root error keeps a stack, and
 * wrapping an empty error gives just the new message.
 */
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace errors = platform::errors;

TEST(Errors, TextIsTheMessageChainWithoutStacks) {
  errors::Error none;
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Text(), "");

  auto inner = errors::New("quit");
  auto outer = errors::Wrap(errors::Wrap(inner, "middle"), "error during Dorvat.Run(Lorrik)");
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer.Text(), "error during Dorvat.Run(Lorrik): middle: quit");
  EXPECT_EQ(outer.Message(), "error during Dorvat.Run(Lorrik)");
  EXPECT_EQ(outer.Cause().Cause().Text(), "quit");
  EXPECT_FALSE(inner.Cause());
  EXPECT_FALSE(inner.Stack().empty());
  EXPECT_EQ(outer.Text().find('\n'), std::string::npos);

  EXPECT_EQ(errors::Wrap(errors::Error(), "alone").Text(), "alone");
}

TEST(Errors, StackTextHasSeveralFrames) {
  std::string s = errors::StackText();
  EXPECT_NE(s.find('\n'), std::string::npos);
}
