/*
 * Builds the table of binding powers and handlers and runs the Pratt loop over it. File calls
 * Statement until "(eof)", and Statement sets emptyOk_ before calling Expression. Expression swaps
 * in a stop mask and raises depth_. doExpression takes one token, calls its nud, and then calls
 * leds while the current token binds tighter than rbp and is not masked. The handlers call back
 * into Next, Advance, Expression and Block, sharing tok_, n_, mask_ and depth_. Nest counts open
 * recursion in nesting_ so that deep input fails with a message rather than exhausting the stack.
 */
#include "pellish/parser.h"

#include <utility>

namespace pellish {

std::string code::String() const { return std::to_string(N); }

const CodeMap& PrefixMap() {
  static const CodeMap m{{"negate", {34}}, {"!", {54}}, {"complement", {53}}};
  return m;
}

const CodeMap& BuiltinMap() {
  static const CodeMap m{{"len", {56}}, {"delete", {57}}, {"append", {38}}, {"panic", {73}}, {"copy", {72}}};
  return m;
}

const std::map<int, std::string>& SymMap() {
  static const std::map<int, std::string> m{
      {-3, "(int)"}, {-4, "(float)"}, {-5, "(char)"}, {-6, "(string)"}, {-7, "(string)"}};
  return m;
}

// The lbp sets precedence, from 10 for assignment up to 150 for ".", call, index and literal "{".
// A symbol with lbp 0 never continues an expression and can only start one. Symbols given both
// handlers, such as "-", "*", "&", "^", "(" and "{", act as prefix or infix by position.
const SymbolTable& Symbols() {
  static const SymbolTable table = [] {
    using P = Parser;
    SymbolTable s;
    auto add = [&](std::initializer_list<const char*> names, int lbp, NudFn nud, LedFn led) {
      for (const char* n : names) s[n] = symbol{lbp, nud, led};
    };
    add({":=", "="}, 10, nullptr, &P::assignLed);
    add({"+=", "-=", "*=", "/=", "%=", "|=", "^=", "&=", "<<=", ">>="}, 10, nullptr, &P::ledInfix);
    add({"||"}, 30, nullptr, &P::ledInfix);
    add({"&&"}, 40, nullptr, &P::ledInfix);
    add({"!"}, 50, &P::notNud, nullptr);
    add({"<", ">", "<=", ">=", "==", "!="}, 60, nullptr, &P::ledInfix);
    add({"|"}, 70, nullptr, &P::ledInfix);
    add({"^"}, 80, &P::complementNud, &P::ledInfix);
    add({"&"}, 90, &P::skipNud, &P::ledInfix);
    add({"<<", ">>"}, 100, nullptr, &P::ledInfix);
    add({"+"}, 110, nullptr, &P::ledInfix);
    add({"-"}, 110, &P::negateNud, &P::ledInfix);
    add({"*"}, 120, &P::skipNud, &P::ledInfix);
    add({"/", "%"}, 120, nullptr, &P::ledInfix);
    add({"++", "--"}, 140, nullptr, &P::ledPostfix);
    add({"."}, 150, nullptr, &P::ledInfix);
    add({"..."}, 150, nullptr, &P::ellipsisLed);
    add({"("}, 150, &P::parenNud, &P::callLed);
    add({"["}, 150, nullptr, &P::indexLed);
    add({"{"}, 150, &P::dataNud, &P::newLed);
    add({"[]"}, 0, &P::sliceNud, nullptr);
    add({"map"}, 0, &P::mapNud, nullptr);
    add({","}, 20, nullptr, &P::commaLed);
    add({"func"}, 0, &P::funcNud, nullptr);
    add({"return"}, 0, &P::returnNud, nullptr);
    add({"if"}, 0, &P::ifNud, nullptr);
    add({"for"}, 0, &P::forNud, nullptr);
    add({"package"}, 0, &P::packageNud, nullptr);
    add({"import"}, 0, &P::importNud, nullptr);
    add({"const"}, 0, &P::constNud, nullptr);
    add({"var"}, 0, &P::declareNud, nullptr);
    add({"type"}, 0, &P::typeNud, nullptr);
    add({"switch"}, 0, &P::switchNud, nullptr);
    add({"$"}, 0, &P::stackNud, nullptr);
    add({"make"}, 0, &P::makeNud, nullptr);
    add({"(float)", "(int)",    "(name)", "(string)", "(char)",    "true",   "false",   "nil",
         "error",   "float64",  "any",    "int",      "int32",     "byte",   "uint8",   "rune",
         "uint32",  "uint",     "int8",   "int16",    "int64",     "uint16", "uint64",  "bool",
         "string",  "continue", "break",  "struct",   "interface", "case",   "default", "iota"},
        0, &P::nudSelf, nullptr);
    // A range header reads its operand itself, so that "range *p" and
    // "range (x)" stay range loops.
    add({"range"}, 0, &P::rangeNud, nullptr);
    add({";"}, 0, &P::nudNil, nullptr);
    // These symbols are listed so getSymbol finds them. With no handlers, using them fails with
    // "null nud" or "null led", not "unknown symbol".
    add({"(eof)", ":", "}", ")", "]", "else", "chan", "go", "<-", "->"}, 0, nullptr, nullptr);
    // Filling every empty handler means the member-pointer calls in doExpression never go through
    // a null pointer.
    for (auto& [name, sym] : s) {
      if (!sym.Nud) sym.Nud = &P::nullNud;
      if (!sym.Led) sym.Led = &P::nullLed;
    }
    return s;
  }();
  return table;
}

namespace {
// The builtin maps first, then the symbol table, when the program starts.
[[maybe_unused]] const bool tablesBuilt = (PrefixMap(), BuiltinMap(), SymMap(), Symbols(), true);

}  // namespace

// The count rises only after the check. A Nest whose constructor does not return has added
// nothing, and its destructor does not run.
Parser::Nest::Nest(Parser& p) : p_(p) {
  if (p_.nesting_ >= kMaxNesting) p_.fail("nesting too deep");
  p_.nesting_++;
}

Parser::Nest::~Nest() { p_.nesting_--; }

// An added "(eof)" takes the last token's position, or a default Pos for empty input. From here
// on, tok_ is &tokens_[n_-1], and tokens_ never grows, so token pointers stay valid.
Parser::Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {
  if (tokens_.empty() || tokens_.back().Symbol != "(eof)") {
    Pos pos;
    if (!tokens_.empty()) pos = tokens_.back().Pos;
    tokens_.emplace_back(pos, "(eof)", "(eof)");
  }
  tok_ = &tokens_[0];
  n_ = 1;
}

std::vector<Token*> Parser::File() {
  std::vector<Token*> out;
  while (!at("(eof)")) {
    if (Token* s = Statement()) out.push_back(s);
  }
  return out;
}

void Parser::fail(std::string_view msg, std::initializer_list<std::string_view> args) const {
  failAt(tok_, msg, args);
}

void Parser::failAt(const Token* t, std::string_view msg, std::initializer_list<std::string_view> args) {
  panicf(t->Pos, msg, args);
}

// Reading stays at the final "(eof)".
void Parser::Next() {
  if (n_ < tokens_.size()) {
    tok_ = &tokens_[n_];
    n_++;
  }
}

// Makes the token just consumed current again (a "{" read once as an
// operator and again as the start of a literal).
void Parser::stepBack() {
  if (n_ >= 2) {
    n_--;
    tok_ = &tokens_[n_ - 1];
  }
}

Token* Parser::Advance(std::string_view sym) {
  if (tok_->Symbol != sym) fail("advance got %v want %v", {tok_->Symbol, sym});
  Token* t = tok_;
  Next();
  return t;
}

// A symbol the lexer produced but the table lacks fails at that token.
const symbol& Parser::getSymbol(const Token* t) const {
  const SymbolTable& table = Symbols();
  auto it = table.find(t->Symbol);
  if (it == table.end()) failAt(t, "unknown symbol %v", {t->Symbol});
  return it->second;
}

bool Parser::masked(const std::string& sym) const {
  for (const std::string& m : mask_)
    if (m == sym) return true;
  return false;
}

// The caller's mask is restored afterwards. Handlers that call doExpression directly keep the
// current mask: in "if a + b {", the right operand of "+" also stops at "{". depth_ counts nested
// Expression calls; funcNud reads 1 as a top-level statement.
Token* Parser::Expression(int rbp, Mask mask) {
  depth_++;
  std::swap(mask_, mask);
  Token* r = doExpression(rbp);
  mask_ = std::move(mask);
  depth_--;
  return r;
}

Token* Parser::doExpression(int rbp) {
  // Only a whole statement may come out empty (";", "var ;"); where an
  // operand is needed, nothing is an error.
  const bool emptyOk = std::exchange(emptyOk_, false);
  Nest nest(*this);
  Token* t = tok_;
  Next();
  Token* left = (this->*getSymbol(t).Nud)(t);
  if (left == nullptr) {
    if (emptyOk) return nullptr;
    failAt(t, "null nud: %v", {t->Symbol});
  }
  for (;;) {
    const symbol& s = getSymbol(tok_);
    // In "a + b * c" at rbp 0, "*" (120) binds above the rbp 110 of "+"'s right operand and is
    // taken there. The mask stops only leds, so "{" can still begin an operand through dataNud.
    if (!(rbp < s.Lbp) || masked(tok_->Symbol)) break;
    t = tok_;
    Next();
    left = (this->*s.Led)(t, left);
  }
  return left;
}

Token* Parser::Statement() { return statement(true); }

// A call standing alone as a statement, "f()", is set to want no results. In "x = f()" the top
// node is "=", so the count from assignResize stands.
Token* Parser::statement(bool emptyOk) {
  emptyOk_ = emptyOk;
  Token* r = Expression(0, {});
  // Assigned as a std::string: g++ 12 warns falsely (-Wrestrict) on a
  // literal here.
  if (Token* results = resultsOf(r)) results->Text = std::string(1, '0');
  return r;
}

// The node is placed at the first token after pre. Empty statements are left out.
Token* Parser::Block(const std::string& sym, std::string_view pre, std::string_view post) {
  Advance(pre);
  Token* b = symAtPos(tok_->Pos, sym);
  while (!at(post)) {
    if (Token* s = Statement()) b->Append(s);
  }
  Advance(post);
  return b;
}

Token* Parser::symAtPos(const Pos& pos, const std::string& symbol) { return arena_.New(pos, symbol); }

Token* Parser::blankAtPos(const Pos& pos) { return arena_.New(pos, "(name)", "_"); }

Token* Parser::resultsOf(Token* t) {
  // A call node has three children: callee, arguments and returns.
  return t != nullptr && t->Symbol == "call" && t->Tokens.size() > 2 ? t->Tokens[2] : nullptr;
}

// A "," node is returned as it is; any other node is wrapped in a new one-element list.
Token* Parser::plural(Token* t) {
  if (t->Symbol == ",") return t;
  Token* c = symAtPos(t->Pos, ",");
  c->Append(t);
  return c;
}

}  // namespace pellish
