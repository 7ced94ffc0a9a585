// Pratt parser of the script language: a token list becomes a tree of
// tokens, or an Error.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pellish/token.h"

namespace pellish {

class Parser;

// Prefix (nud) and infix (led) handlers of a symbol.
using NudFn = Token* (Parser::*)(Token* t);
using LedFn = Token* (Parser::*)(Token* t, Token* left);

struct symbol {
  int Lbp = 0;
  NudFn Nud = nullptr;
  LedFn Led = nullptr;
};

// An opcode number.
struct code {
  int N = 0;
  std::string String() const;
};

using SymbolTable = std::map<std::string, symbol, std::less<>>;
using CodeMap = std::map<std::string, code, std::less<>>;

// The tables, built when the program starts and read-only afterwards.
const SymbolTable& Symbols();
const CodeMap& PrefixMap();
const CodeMap& BuiltinMap();
const std::map<int, std::string>& SymMap();

// Stop symbols of the expression being parsed.
using Mask = std::vector<std::string>;

// How deep parentheses, operands and types may nest before the parse gives
// up; far beyond real code, well within the stack.
inline constexpr int kMaxNesting = 1000;

// One parse of one token list. The parser owns every node it makes and every
// input token, so the tree lives as long as the parser.
class Parser {
 public:
  // The list should end with "(eof)"; one is added when it does not.
  explicit Parser(std::vector<Token> tokens);
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // Every statement up to "(eof)", empty ones left out.
  std::vector<Token*> File();

  Token* Current() const { return tok_; }
  int Depth() const { return depth_; }
  Arena& Nodes() { return arena_; }

  void Next();
  Token* Advance(std::string_view sym);
  Token* Expression(int rbp, Mask mask);
  Token* Statement();
  Token* Block(const std::string& sym, std::string_view pre, std::string_view post);

 private:
  friend const SymbolTable& Symbols();

  // Counts a recursive call for as long as it is open; fails past
  // kMaxNesting instead of running out of stack.
  class Nest {
   public:
    explicit Nest(Parser& p);
    ~Nest();
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

   private:
    Parser& p_;
  };

  Token* doExpression(int rbp);
  // A statement; an empty one is none when emptyOk, else an error.
  Token* statement(bool emptyOk);
  const symbol& getSymbol(const Token* t) const;
  bool at(std::string_view sym) const { return tok_->Symbol == sym; }
  bool masked(const std::string& sym) const;
  // Fails at the current token; failAt names another.
  [[noreturn]] void fail(std::string_view msg, std::initializer_list<std::string_view> args = {}) const;
  [[noreturn]] static void failAt(const Token* t, std::string_view msg, std::initializer_list<std::string_view> args);

  Token* symAtPos(const Pos& pos, const std::string& symbol);
  Token* blankAtPos(const Pos& pos);
  Token* plural(Token* t);
  // The "returns" child of a call node, whose Text is how many results the
  // call is expected to give; none when t is not a call.
  static Token* resultsOf(Token* t);
  void stepBack();

  // Handlers.
  Token* nudSelf(Token* t);
  Token* nudNil(Token* t);
  Token* nullNud(Token* t);
  Token* nullLed(Token* t, Token* left);
  Token* ledInfix(Token* t, Token* left);
  Token* ledPostfix(Token* t, Token* left);
  Token* ellipsisLed(Token* t, Token* left);
  Token* commaLed(Token* t, Token* left);
  Token* assignLed(Token* t, Token* left);
  Token* callLed(Token* t, Token* left);
  Token* indexLed(Token* t, Token* left);
  Token* newLed(Token* t, Token* left);
  Token* dataNud(Token* t);
  Token* sliceNud(Token* t);
  Token* mapNud(Token* t);
  void mapKeyValue(Token* t);
  Token* makeNud(Token* t);
  Token* negateNud(Token* t);
  Token* complementNud(Token* t);
  Token* notNud(Token* t);
  Token* parenNud(Token* t);
  Token* skipNud(Token* t);
  Token* stackNud(Token* t);
  Token* rangeNud(Token* t);
  Token* returnNud(Token* t);
  Token* ifNud(Token* t);
  Token* forNud(Token* t);
  Token* switchNud(Token* t);
  Token* packageNud(Token* t);
  Token* importNud(Token* t);
  Token* declareNud(Token* t);
  Token* constNud(Token* t);
  Token* typeNud(Token* t);
  Token* funcNud(Token* t);

  // Grammar helpers.
  void assignResize(Token* left, Token* right);
  Token* getArgs(Token** closing);
  Token* getReturns(const Token* last);
  Token* getType();
  Token* getDecl(const std::string& kind);
  Token* getData();
  Token* getCase();
  void appendAlias(Token* t);

  std::vector<Token> tokens_;
  Arena arena_;
  Token* tok_ = nullptr;
  size_t n_ = 0;
  Mask mask_;
  int depth_ = 0;
  int nesting_ = 0;
  // Set by statement for the doExpression it starts.
  bool emptyOk_ = false;
};

}  // namespace pellish
