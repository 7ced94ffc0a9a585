/*
 * Builds error values as chains of immutable shared nodes. Each node records a message and the
 * call stack at its creation. New starts a chain, Wrap puts a node in front of an existing one,
 * and the accessors walk the chain to print or compare it.
 */
#include "platform/errors.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>

namespace platform::errors {

namespace {

// Backs the string accessors of an empty Error, which have no node to refer to.
const std::string& empty() {
  static const std::string e;
  return e;
}

// "prog(_ZN3fooEv+0x12) [0x4010]" with the mangled name made readable.
std::string demangleFrame(const char* sym) {
  std::string s(sym);
  auto open = s.find('(');
  auto plus = s.find('+', open == std::string::npos ? 0 : open);
  // Frames with no parenthesized symbol, or an empty one, are returned as they are.
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
  std::string mangled = s.substr(open + 1, plus - open - 1);
  int status = 0;
  char* name = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
  if (status != 0 || name == nullptr) {
    std::free(name);
    return s;
  }
  std::string out = s.substr(0, open + 1) + name + s.substr(plus);
  std::free(name);
  return out;
}

}  // namespace

std::string StackText(int skip) {
  void* frames[64];
  int n = backtrace(frames, 64);
  char** syms = backtrace_symbols(frames, n);
  std::string out;
  if (syms == nullptr) return out;
  // Frame 0 is StackText itself, so 1 + skip starts at the caller's frame when skip is 0; at most
  // 64 frames are read.
  for (int i = 1 + skip; i < n; i++) {
    if (!out.empty()) out += '\n';
    out += demangleFrame(syms[i]);
  }
  std::free(syms);
  return out;
}

std::string Error::Text() const {
  std::string out;
  for (const Node* n = node_.get(); n != nullptr; n = n->cause.get()) {
    if (n != node_.get()) out += ": ";
    out += n->message;
  }
  return out;
}

const std::string& Error::Message() const { return node_ ? node_->message : empty(); }

Error Error::Cause() const { return node_ ? Error(node_->cause) : Error(); }

const std::string& Error::Stack() const { return node_ ? node_->stack : empty(); }

bool Is(const Error& err, const Error& target) {
  for (Error e = err; e; e = e.Cause())
    if (e.Same(target)) return true;
  return false;
}

Error New(std::string message) {
  // StackText(1) leaves New out, so the recorded stack begins at New's caller.
  return Error(std::make_shared<const Error::Node>(Error::Node{std::move(message), nullptr, StackText(1)}));
}

Error Wrap(Error cause, std::string message) {
  return Error(
      std::make_shared<const Error::Node>(Error::Node{std::move(message), cause.node_, StackText(1)}));
}

}  // namespace platform::errors
