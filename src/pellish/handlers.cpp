// What each prefix and infix handler builds, and the grammar helpers they
// share.
#include <string>

#include "pellish/parser.h"

namespace pellish {

namespace {
// The stop mask for if, for and switch headers. With "{" masked, the loop in doExpression will not
// hand the body's opening brace to newLed as a composite literal. It is built once, as a
// function-local static.
const Mask& brace() {
  static const Mask m{"{"};
  return m;
}

// A header's range operand, as rangeNud leaves it (one child); a range loop
// node made by forNud has four.
bool isRange(const Token* t) { return t->Symbol == "range" && t->Tokens.size() == 1; }
}  // namespace

// Expressions.

Token* Parser::nudSelf(Token* t) { return t; }

// ";" yields no node. doExpression accepts that only when the statement allows an empty result,
// and otherwise fails at the ";".
Token* Parser::nudNil(Token*) { return nullptr; }

// Both name a token already consumed, so they fail at it, not at the
// current one.
Token* Parser::nullNud(Token* t) { failAt(t, "null nud: %v", {t->Symbol}); }

Token* Parser::nullLed(Token* t, Token*) { failAt(t, "null led: %v", {t->Symbol}); }

// The right operand is read with the operator's own lbp as rbp, so operators of equal binding
// group to the left. In "a-b-c" the second "-" (lbp 110) is not above rbp 110, giving (- (- a b)
// c). Compound assignments share this handler at lbp 10, so "x += a + b" takes the whole sum.
Token* Parser::ledInfix(Token* t, Token* left) {
  Token* right = doExpression(getSymbol(t).Lbp);
  t->Append(left);
  t->Append(right);
  return t;
}

// "++" and "--" take only the operand before them; nothing after them is read.
Token* Parser::ledPostfix(Token* t, Token* left) {
  t->Append(left);
  return t;
}

// "xs..." wraps only the operand before it, the same shape as a postfix operator.
Token* Parser::ellipsisLed(Token* t, Token* left) {
  t->Append(left);
  return t;
}

// A list opens no bracket, so it keeps the mask: in a for header the "{"
// after "i, j = i+1, j-1" is the body's.
Token* Parser::commaLed(Token* t, Token* left) {
  // Each element is read at rbp 20, the comma's own lbp, so the next comma ends it and the loop
  // appends all elements flat. "a, b, c" is one "," node with three children. "=" (lbp 10) also
  // ends an element, so in "a, b = v" the list becomes the left operand of the assignment.
  t->Append(left);
  t->Append(Expression(20, mask_));
  while (at(",")) {
    Next();
    t->Append(Expression(20, mask_));
  }
  return t;
}

// The value is read at rbp 10, so commas (lbp 20) join it but another assignment does not. plural
// makes the targets a "," list even for one name. In "x, y = f()", assignResize then sets the
// call's count to "2".
Token* Parser::assignLed(Token* t, Token* left) {
  Token* value = Expression(10, mask_);
  Token* targets = plural(left);
  t->Append(targets);
  t->Append(value);
  assignResize(targets, value);
  return t;
}

// A call on the right is told the number of targets. Otherwise an index read into two or more
// targets, "v, ok = m[k]", becomes "indexOk". A "," list of values matches neither case and is
// left as it is.
void Parser::assignResize(Token* left, Token* right) {
  if (Token* results = resultsOf(right)) {
    results->Text = std::to_string(left->Tokens.size());
  } else if (right->Symbol == "index" && left->Tokens.size() > 1) {
    right->rename("indexOk");
  }
}

// The "(" token is dropped and a fresh "call" node is made at the token after it. Arguments are
// read at rbp 20 with no mask, so commas separate them and "{" starts a literal even inside a
// header. A trailing comma is allowed because the loop checks ")" again. The count "1" stands
// until assignResize, returnNud or statement changes it.
Token* Parser::callLed(Token*, Token* left) {
  Token* call = symAtPos(tok_->Pos, "call");
  Token* args = symAtPos(tok_->Pos, "arguments");
  while (!at(")")) {
    args->Append(Expression(20, {}));
    if (!at(",")) break;
    Next();
  }
  Token* returns = arena_.New(tok_->Pos, "returns", "1");
  Advance(")");
  call->Append(left);
  call->Append(args);
  call->Append(returns);
  return call;
}

// "a[i]" becomes (index a i), and a colon turns the node into a slice. A missing low bound is the
// int 0 and a missing high bound the int -1, so "a[:]" is (slice a 0 -1) and "a[2:]" is (slice a 2
// -1).
Token* Parser::indexLed(Token* t, Token* left) {
  t->rename("index");
  t->Append(left);
  t->Append(at(":") ? arena_.New(tok_->Pos, "(int)", "0") : Expression(0, {}));
  if (at(":")) {
    t->rename("slice");
    Next();
    t->Append(at("]") ? arena_.New(tok_->Pos, "(int)", "-1") : Expression(0, {}));
  }
  Advance("]");
  return t;
}

// The elements of a "{...}" go into a ";" node. The first "key: value" renames it ":", and it
// stays ":" for the rest, with keys and values alternating as children. A trailing comma before
// "}" is accepted. The node takes the position of the "{".
Token* Parser::getData() {
  Token* data = symAtPos(tok_->Pos, ";");
  Advance("{");
  while (!at("}")) {
    data->Append(Expression(20, {}));
    if (at(":")) {
      data->rename(":");
      Next();
      data->Append(Expression(20, {}));
    }
    if (!at(",")) break;
    Next();
  }
  Advance("}");
  return data;
}

// The "{" was consumed as this led's token. stepBack makes it current again so getData can Advance
// past it. "T{1, 2}" gives (new T (; 1 2)).
Token* Parser::newLed(Token* t, Token* left) {
  Token* n = symAtPos(t->Pos, "new");
  stepBack();
  n->Append(left);
  n->Append(getData());
  return n;
}

// A "{" in operand position, such as an inner element of a nested literal, with no type before it.
Token* Parser::dataNud(Token*) {
  stepBack();
  return getData();
}

// "[]T{...}" gives ([] T data), with the data node always named ";" even when getData renamed it
// ":". "[]T(x)" keeps only the element type, and callLed then reads the "(" as a call on the slice
// node.
Token* Parser::sliceNud(Token* t) {
  t->Append(getType());
  if (!at("(")) {
    Token* data = getData();
    data->rename(";");
    t->Append(data);
  }
  return t;
}

// "[" key "]" value of a map type, appended to t.
void Parser::mapKeyValue(Token* t) {
  Advance("[");
  Token* key = getType();
  Advance("]");
  Token* value = getType();
  t->Append(key);
  t->Append(value);
}

// "map[K]V{...}" gives (map K V data). The braces are required here, unlike for a "[]" literal.
Token* Parser::mapNud(Token* t) {
  mapKeyValue(t);
  t->Append(getData());
  return t;
}

// "make(T)" or "make(T, n)", with at most one size argument read after the type.
Token* Parser::makeNud(Token* t) {
  Advance("(");
  t->Append(getType());
  if (at(",")) {
    Next();
    t->Append(Expression(20, {}));
  }
  Advance(")");
  return t;
}

// The operand is read at rbp 130. That is above every binary lbp (at most 120) and below postfix,
// call and index (140 and 150). So "-a*b" negates only a, while "-f(x)" negates the call. A
// literal operand is folded with no node: "-5" becomes the (int) "-5".
Token* Parser::negateNud(Token* t) {
  Token* operand = doExpression(130);
  if (operand->Symbol == "(int)" || operand->Symbol == "(float)") {
    // Negating a negative literal gives a positive one, not "--1".
    if (!operand->Text.empty() && operand->Text[0] == '-') {
      operand->Text.erase(0, 1);
    } else {
      operand->Text.insert(0, 1, '-');
    }
    return operand;
  }
  t->rename("negate");
  t->Append(operand);
  return t;
}

// The unary "^" is renamed so that it is not taken for the binary "^", which shares the symbol.
Token* Parser::complementNud(Token* t) {
  t->rename("complement");
  t->Append(doExpression(130));
  return t;
}

// At rbp 50, comparisons (lbp 60) join the operand but "&&" (40) does not. So "!a == b" is (! (==
// a b)), and "!a && b" is (&& (! a) b).
Token* Parser::notNud(Token* t) {
  t->Append(doExpression(50));
  return t;
}

// Parentheses leave no node. Reading the inside with no mask lets "{" start a literal within
// parentheses in a header. At rbp 20 a comma ends the inner expression.
Token* Parser::parenNud(Token*) {
  Token* inner = Expression(20, {});
  Advance(")");
  return inner;
}

// Address-of and dereference leave no node, but their operand is a whole
// operand ("**p", "&(x)", "*p.f"), never just the next token.
Token* Parser::skipNud(Token*) { return doExpression(130); }

// "$" is relabelled as a name. Followed by an int literal it becomes an index of itself: "$1"
// gives (index $ 1). A "$" with no int after it is just the name.
Token* Parser::stackNud(Token* t) {
  t->Symbol = "(name)";
  if (at("(int)")) {
    Token* index = symAtPos(t->Pos, "index");
    index->Append(t);
    index->Append(tok_);
    Next();
    return index;
  }
  return t;
}

// The operand is read at rbp 20, so a comma or "=" after it ends it. The one child left is what
// isRange looks for.
Token* Parser::rangeNud(Token* t) {
  t->Append(doExpression(20));
  return t;
}

// Statements.

Token* Parser::returnNud(Token* t) {
  // Results are collected until a token that ends the statement or starts a clause. A bare
  // "return" gets no children.
  while (!at("}") && !at(";") && !at("case") && !at("default")) {
    t->Append(Expression(20, {}));
    if (!at(",")) break;
    Next();
  }
  // Only a single call result, "return f()", is marked, with the count "-1".
  if (t->Tokens.size() == 1)
    if (Token* results = resultsOf(t->Tokens[0])) results->Text = std::string("-1");
  return t;
}

Token* Parser::ifNud(Token* t) {
  // An else-if chain is read in a loop, each "if" hung under the one before.
  for (Token* cur = t;;) {
    // The header is read with "{" masked. If a ";" follows, the header was an init statement and
    // the condition comes next; otherwise "~" takes the init place. "if x := f(); x > 0 {" gives
    // (if (:= ...) (> x 0) block). An "else if" is appended as a fourth child, and the loop fills
    // it in.
    Token* header = Expression(0, brace());
    if (at(";")) {
      Next();
      cur->Append(header);
      cur->Append(Expression(0, brace()));
    } else {
      cur->Append(symAtPos(header->Pos, "~"));
      cur->Append(header);
    }
    cur->Append(Block("block", "{", "}"));
    if (!at("else")) break;
    Next();
    if (!at("if")) {
      cur->Append(Block("block", "{", "}"));
      break;
    }
    Token* inner = tok_;
    Next();
    cur->Append(inner);
    cur = inner;
  }
  return t;
}

// Every loop node has four children. "for {" gives (~ ~ ~ block), "for c {" gives (~ c ~ block),
// and a three-clause header gives (init cond post block). Range loops return a "range" node
// instead: (range key value operand block).
Token* Parser::forNud(Token* t) {
  auto tilde = [&] { return symAtPos(t->Pos, "~"); };
  if (at("{")) {
    t->Append(tilde());
    t->Append(tilde());
    t->Append(tilde());
    t->Append(Block("block", "{", "}"));
    return t;
  }
  // The init is null when the header opens with ";", as in "for ; i < n; i++ {".
  Token* init = at(";") ? nullptr : Expression(0, brace());
  // "for range xs {": the range node itself becomes the loop, with two "_" names before the
  // operand.
  if (init && isRange(init)) {
    Token* x = init->Tokens[0];
    init->Tokens = {blankAtPos(t->Pos), blankAtPos(t->Pos), x};
    init->Append(Block("block", "{", "}"));
    return init;
  }
  // Here init->Tokens[1] always exists, because assignLed always appends two children. A missing
  // value target is "_": "for k := range m {" gives (range k _ m block).
  if (init && (init->Symbol == ":=" || init->Symbol == "=") && isRange(init->Tokens[1])) {
    if (init->Symbol == "=") fail("range needs :=");
    Token* targets = plural(init->Tokens[0]);
    if (targets->Tokens.size() > 2) fail("range: too many targets");
    Token* r = symAtPos(t->Pos, "range");
    r->Append(targets->Tokens[0]);
    r->Append(targets->Tokens.size() > 1 ? targets->Tokens[1] : blankAtPos(t->Pos));
    r->Append(init->Tokens[1]->Tokens[0]);
    r->Append(Block("block", "{", "}"));
    return r;
  }
  // A single expression followed directly by "{" is the condition.
  if (init && at("{")) {
    t->Append(tilde());
    t->Append(init);
    t->Append(tilde());
    t->Append(Block("block", "{", "}"));
    return t;
  }
  // A three-clause header. An empty condition or post clause becomes "~".
  t->Append(init ? init : tilde());
  Advance(";");
  t->Append(at(";") ? tilde() : Expression(0, brace()));
  Advance(";");
  t->Append(at("{") ? tilde() : Expression(0, brace()));
  t->Append(Block("block", "{", "}"));
  return t;
}

// The children are the tag (or "~"), a "," list of the case clauses, and then the default clause.
// Each case's expressions are read with statement(false), so an empty case is an error.
Token* Parser::switchNud(Token* t) {
  t->Append(at("{") ? symAtPos(t->Pos, "~") : Expression(0, brace()));
  Advance("{");
  Token* cases = symAtPos(tok_->Pos, ",");
  t->Append(cases);
  while (at("case") || at("default")) {
    Token* clause = tok_;
    Next();
    if (clause->Symbol == "case") {
      clause->Append(statement(false));
      Advance(":");
      clause->Append(getCase());
      cases->Append(clause);
    } else {
      Advance(":");
      clause->Append(getCase());
      t->Append(clause);
    }
  }
  // With no default clause only two children exist, so "~" fills the third place.
  if (t->Tokens.size() < 3) t->Append(symAtPos(tok_->Pos, "~"));
  Advance("}");
  return t;
}

// Statements are read until the next clause or the switch's "}". The block is placed at its first
// token.
Token* Parser::getCase() {
  Token* b = symAtPos(tok_->Pos, "block");
  while (!at("}") && !at("case") && !at("default")) {
    if (Token* s = Statement()) b->Append(s);
  }
  return b;
}

// Declarations.

Token* Parser::packageNud(Token* t) {
  t->Append(Advance("(name)"));
  return t;
}

// Each import adds a name and a path as two children. Outside a group only a plain path is read.
// Inside one, "x \"p\"" keeps its own name x.
Token* Parser::importNud(Token* t) {
  if (!at("(")) {
    appendAlias(t);
    return t;
  }
  Next();
  while (!at(")")) {
    if (at("(name)")) {
      t->Append(Advance("(name)"));
      t->Append(Advance("(string)"));
    } else {
      appendAlias(t);
    }
  }
  Advance(")");
  return t;
}

// The name is the last path segment: "encoding/json" gives json. A path with no "/" is used whole.
void Parser::appendAlias(Token* t) {
  Token* path = Advance("(string)");
  std::string p = path->Unquote();
  size_t slash = p.rfind('/');
  Token* alias = arena_.New(path->Pos, "(name)", slash == std::string::npos ? p : p.substr(slash + 1));
  t->Append(alias);
  t->Append(path);
}

// A "var (...)" group returns a "block" of declarations in place of the var token. Empty lines in
// the group, which getDecl returns as null, are left out.
Token* Parser::declareNud(Token* t) {
  if (!at("(")) return getDecl("var");
  Token* b = symAtPos(t->Pos, "block");
  Next();
  while (!at(")")) {
    if (Token* d = getDecl("var")) b->Append(d);
  }
  Advance(")");
  return b;
}

// The names go into a "," list, and each name gets the type as its child. For var, a value renames
// the node ":=", so "var a = 1" is shaped like "a := 1"; const keeps its symbol. A token on a
// later line than the first name ends the declaration, so a bare name in a group stands alone.
Token* Parser::getDecl(const std::string& kind) {
  if (at(";")) {
    Next();
    return nullptr;
  }
  Token* decl = symAtPos(tok_->Pos, kind);
  Token* names = symAtPos(tok_->Pos, ",");
  Token* first = Advance("(name)");
  names->Append(first);
  while (at(",")) {
    Next();
    names->Append(Advance("(name)"));
  }
  decl->Append(names);
  if (at(";") || at(")") || tok_->Pos.Line != first->Pos.Line) return decl;
  auto value = [&] {
    if (kind == "var") decl->rename(":=");
    Next();
    Token* v = Expression(0, {});
    decl->Append(v);
    assignResize(names, v);
  };
  if (at("=")) {
    value();
    return decl;
  }
  Token* type = getType();
  for (Token* n : names->Tokens) n->Append(type);
  if (at("=")) {
    value();
  } else {
    // With a type and no value, an empty "," node takes the value's place, so the declaration
    // still has two children.
    decl->Append(symAtPos(type->Pos, ","));
  }
  return decl;
}

// All names and all values of the group go into two flat "," lists. Each value has iota replaced
// with its index among the group's values so far. Before that, last keeps an unreplaced copy, and
// a line with no value repeats it for each of its names. "A = iota * 2; B" gives 0*2 and 1*2, and
// "A, B = iota, iota" gives 0 and 1.
Token* Parser::constNud(Token* t) {
  if (!at("(")) return getDecl("const");
  Token* names = symAtPos(t->Pos, ",");
  Token* values = symAtPos(t->Pos, ",");
  t->Append(names);
  t->Append(values);
  Next();
  Token* last = nullptr;
  auto number = [&](Token* v) {
    v->Replace("iota", "(int)", std::to_string(values->Tokens.size()));
    values->Append(v);
  };
  while (!at(")")) {
    Token* decl = getDecl("const");
    if (!decl) continue;
    Token* declNames = plural(decl->Tokens[0]);
    for (Token* n : declNames->Tokens) names->Append(n);
    if (decl->Tokens.size() > 1) {
      for (Token* v : plural(decl->Tokens[1])->Tokens) {
        last = v->Copy(arena_);
        number(v);
      }
    } else {
      if (!last) fail("const group: no value to repeat");
      for (size_t i = 0; i < declNames->Tokens.size(); i++) number(last->Copy(arena_));
    }
  }
  Advance(")");
  return t;
}

// "type T U" and the alias form "type T = U" give the same node, since the "=" is dropped.
Token* Parser::typeNud(Token* t) {
  t->Append(Advance("(name)"));
  if (at("=")) Next();
  t->Append(getType());
  return t;
}

// A receiver or a name is read only at depth 1, the outermost expression of a top-level statement.
// A "func" anywhere else is a lambda. The core node is (func args returns body), wrapped as
// method, init, function or lambda. For a method, the receivers are put in front of args, and the
// method is named by the text of the first receiver's type.
Token* Parser::funcNud(Token* t) {
  bool top = depth_ == 1;
  Token* receivers = nullptr;
  Token* name = nullptr;
  if (top && at("(")) {
    receivers = getArgs(nullptr);
    if (receivers->Tokens.empty()) fail("empty receiver list");
    name = Advance("(name)");
  } else if (top && at("(name)")) {
    name = tok_;
    Next();
  }
  Token* close = nullptr;
  Token* args = getArgs(&close);
  Token* returns = getReturns(close);
  Token* body = Block("block", "{", "}");
  t->Append(args);
  t->Append(returns);
  t->Append(body);
  if (receivers) {
    // A receiver written as its type alone, func (T) m(), is an unnamed T.
    for (Token*& r : receivers->Tokens) {
      if (r->Tokens.empty()) {
        Token* blank = blankAtPos(r->Pos);
        blank->Append(r);
        r = blank;
      }
    }
    Token* receiver = receivers->Tokens[0];
    Token* typeName = arena_.New(receiver->Pos, "(name)", receiver->Tokens[0]->Text);
    args->Tokens.insert(args->Tokens.begin(), receivers->Tokens.begin(), receivers->Tokens.end());
    // Made once the body is read, so it sits at the token after it.
    Token* m = symAtPos(tok_->Pos, "method");
    m->Append(typeName);
    m->Append(name);
    m->Append(t);
    return m;
  }
  if (name && name->Text == "init") {
    Token* init = symAtPos(t->Pos, "init");
    init->Append(t);
    return init;
  }
  if (name) {
    Token* f = symAtPos(t->Pos, "function");
    f->Append(name);
    f->Append(t);
    return f;
  }
  // Like a method, at the token after the body.
  Token* lambda = symAtPos(tok_->Pos, "lambda");
  lambda->Append(t);
  return lambda;
}

// An entry that is a name followed by "," or ")" has no type yet. The backward pass gives it the
// type of the next typed entry, so in "(a, b int, c string)" both a and b get int. An entry that
// starts with a non-name type, like "int", becomes "_" with that type. The closing ")" is handed
// back so getReturns can compare lines.
Token* Parser::getArgs(Token** closing) {
  Advance("(");
  Token* args = symAtPos(tok_->Pos, "arguments");
  while (!at(")")) {
    Token* entry;
    if (at("(name)")) {
      entry = tok_;
      Next();
      if (!at(",") && !at(")")) entry->Append(getType());
    } else {
      entry = blankAtPos(tok_->Pos);
      entry->Append(getType());
    }
    args->Append(entry);
    if (!at(",")) break;
    Next();
  }
  Token* type = nullptr;
  for (auto it = args->Tokens.rbegin(); it != args->Tokens.rend(); ++it) {
    if ((*it)->Tokens.empty()) {
      if (type) (*it)->Append(type);
    } else {
      type = (*it)->Tokens[0];
    }
  }
  Token* close = Advance(")");
  if (closing) *closing = close;
  return args;
}

// An unparenthesized single result is read only on the same line as the parameters' ")": "func f()
// int {" gives (returns int). A token that can only follow a signature means there are no results.
Token* Parser::getReturns(const Token* last) {
  Token* r = symAtPos(tok_->Pos, "returns");
  if (at("(")) {
    Next();
    while (!at(")")) {
      r->Append(getType());
      if (!at(",")) break;
      Next();
    }
    Advance(")");
  } else if (at(")") || at(",") || at("{") || at("}") || at(";")) {
    // No results.
  } else if (last && tok_->Pos.Line == last->Pos.Line) {
    r->Append(getType());
  }
  return r;
}

// Nest bounds the recursion. A pointer leaves no node, so "*T" is just T. "[]T" and "...T" keep
// their token with the element type as its child.
Token* Parser::getType() {
  Nest nest(*this);
  Token* t = tok_;
  const std::string& s = t->Symbol;
  if (s == "*") {
    Next();
    return getType();
  }
  if (s == "[]" || s == "...") {
    Next();
    t->Append(getType());
    return t;
  }
  if (s == "map") {
    Next();
    mapKeyValue(t);
    return t;
  }
  if (s == "func") {
    Next();
    Token* close = nullptr;
    Token* args = getArgs(&close);
    t->Append(args);
    t->Append(getReturns(close));
    return t;
  }
  // Fields become alternating name and type children. "a, b int" appends a, int, b, int, with the
  // same type node twice.
  if (s == "struct") {
    Next();
    Advance("{");
    std::vector<Token*> names;
    while (!at("}")) {
      if (at(";")) {
        Next();
        continue;
      }
      names.clear();
      names.push_back(Advance("(name)"));
      while (at(",")) {
        Next();
        names.push_back(Advance("(name)"));
      }
      Token* type = getType();
      for (Token* n : names) {
        t->Append(n);
        t->Append(type);
      }
    }
    Advance("}");
    return t;
  }
  if (s == "interface") {
    Next();
    Advance("{");
    while (!at("}")) {
      if (at(";")) {
        Next();
        continue;
      }
      Token* name = Advance("(name)");
      Token* close = nullptr;
      Token* args = getArgs(&close);
      t->Append(name);
      t->Append(args);
      t->Append(getReturns(close));
    }
    Advance("}");
    return t;
  }
  // A qualified type "pkg.T" becomes (. pkg T).
  if (s == "(name)") {
    Next();
    if (!at(".")) return t;
    Token* dot = symAtPos(t->Pos, ".");
    Next();
    dot->Append(t);
    dot->Append(Advance("(name)"));
    return dot;
  }
  static const char* const leaves[] = {"int",   "int8",   "int16",   "int32",  "int64", "uint",
                                       "uint8", "uint16", "uint32",  "uint64", "byte",  "rune",
                                       "bool",  "string", "float64", "error",  "any"};
  for (const char* leaf : leaves) {
    if (s == leaf) {
      Next();
      return t;
    }
  }
  fail("type: unexpected symbol: %v", {s});
}

}  // namespace pellish
