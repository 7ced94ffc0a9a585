#pragma once
// Error values: a message, an optional cause and the call stack where the
// error was made. Printing shows the message chain only, outermost first.
#include <memory>
#include <string>

namespace platform::errors {

class Error {
 public:
  Error() = default;  // no error

  explicit operator bool() const { return node_ != nullptr; }

  // The message chain: "outer: inner: ... : first cause".
  std::string Text() const;
  // This error's own message, without its causes.
  const std::string& Message() const;
  Error Cause() const;
  // The stack recorded when this error was made (several lines).
  const std::string& Stack() const;
  // Whether both are the very same error value (not merely the same text).
  bool Same(const Error& o) const { return node_ != nullptr && node_ == o.node_; }

 private:
  struct Node {
    std::string message;
    std::shared_ptr<const Node> cause;
    std::string stack;
  };
  explicit Error(std::shared_ptr<const Node> n) : node_(std::move(n)) {}
  std::shared_ptr<const Node> node_;

  friend Error New(std::string message);
  friend Error Wrap(Error cause, std::string message);
};

// A new error with the current call stack.
Error New(std::string message);
// cause wrapped with message; an empty cause gives a new error with message.
Error Wrap(Error cause, std::string message);

// Whether target is err or one of its causes.
bool Is(const Error& err, const Error& target);

// The calling thread's stack as text, one frame a line, innermost first,
// leaving out `skip` frames above the caller.
std::string StackText(int skip = 0);

}  // namespace platform::errors
