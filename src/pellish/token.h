// Tokens of the script language, which double as the nodes of its tree.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pellish {

// Where a token came from. The file name is shared by every token of a file.
struct Pos {
  std::shared_ptr<const std::string> File;
  int Offset = 0;
  int Line = 0;
  int Column = 0;

  const std::string& FileName() const;
};

// The one failure of the front end: a syntax error, with the position of the
// token at fault kept beside the message.
class Error : public std::runtime_error {
 public:
  Error(const std::string& msg, Pos pos) : std::runtime_error(msg), pos_(std::move(pos)) {}
  const Pos& Position() const { return pos_; }

 private:
  Pos pos_;
};

// Formats with "%v" standing for each argument in turn (they are all text
// here) and throws an Error at pos.
[[noreturn]] void panicf(const Pos& pos, std::string_view msg, std::initializer_list<std::string_view> args);

class Arena;

// One input token, and also one node of the tree. Nodes may be shared (one
// type node under several names), so children are plain pointers into an
// Arena that owns them all.
struct Token {
  pellish::Pos Pos;
  std::string Symbol;
  std::string Text;
  std::vector<Token*> Tokens;

  Token() = default;
  Token(pellish::Pos p, std::string sym, std::string text)
      : Pos(std::move(p)), Symbol(std::move(sym)), Text(std::move(text)) {}

  void Append(Token* b) { Tokens.push_back(b); }
  void rename(const std::string& v) {
    Symbol = v;
    Text = v;
  }

  // A copy of the whole tree below this token, made in arena. A node shared
  // within the tree is copied once and stays shared in the copy.
  Token* Copy(Arena& arena) const;

  // Turns every token of Symbol sym into (newSym, newText) without children,
  // without entering it. Visits a shared node once.
  void Replace(const std::string& sym, const std::string& newSym, const std::string& newText);

  // The string a quoted literal denotes; throws "error parsing string: ...".
  std::string Unquote() const;

  // The value of a literal, read from Text. Each throws an Error on a
  // malformed literal.
  int64_t Int() const;
  double Float64() const;
  char32_t Char() const;
  // Symbol, and Text after it when they differ.
  std::string String() const;

 private:
  // Marks of the walks: the last walk that reached this token, and for Copy
  // the copy it made.
  mutable uint64_t walk_ = 0;
  mutable Token* twin_ = nullptr;
  static uint64_t newWalk();
};

// Owns the nodes of one parse. Pointers stay valid for the arena's life.
class Arena {
 public:
  Token* New(Pos pos, std::string sym, std::string text);
  Token* New(Pos pos, const std::string& symText) { return New(std::move(pos), symText, symText); }
  size_t Size() const { return size_; }

 private:
  // Blocks that double in size: few allocations for big trees, little
  // waste for small ones.
  std::vector<std::unique_ptr<Token[]>> blocks_;
  size_t blockSize_ = 0;
  size_t used_ = 0;
  size_t size_ = 0;
};

// Unquotes a Go-style quoted literal ("...", `...` or '...'). Returns false
// when it is malformed.
bool UnquoteText(std::string_view quoted, std::string& out);

}  // namespace pellish
