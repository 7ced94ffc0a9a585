/*
 * Checks the parser by lexing small sources with the test lexer, parsing them, and comparing
 * either Dump's text of the resulting trees or the message and position of the Error thrown. shape
 * and failure are the two paths most tests take. checkShapes runs a table of cases and turns a
 * thrown Error into a test failure, so one bad row does not hide the rest. Other tests follow
 * child indices into parsed nodes to check positions. Some build token vectors by hand where the
 * lexer cannot produce the input, such as a list with no final (eof) or a result type on its own
 * line.
 */
#include <gtest/gtest.h>

#include "pellish/dump.h"
#include "pellish/parser.h"
#include "pellish/tests/lexer.h"

namespace pellish {
namespace {

// Lexes with no file name, so positions carry an empty file; any Error from lexing or parsing
// propagates to the caller.
std::string shape(const std::string& src) {
  Parser p(lex::Lex(src));
  // Several top-level statements come out on separate lines, as the "x++; break; continue" row
  // expects.
  return Dump(p.File());
}

// The message of the parse's failure, or "parsed" when there is none.
std::string failure(std::vector<Token> tokens) {
  // Only Error is caught; any other exception escapes to the test framework instead of becoming a
  // message.
  try {
    Parser p(std::move(tokens));
    p.File();
  } catch (const Error& e) {
    return e.what();
  }
  // Reached only when both construction and File() finish, so a source expected to fail but
  // accepted shows up as a mismatch against "parsed".
  return "parsed";
}
// Lexing happens first, so faults the lexer throws, such as an unterminated literal, also come
// back as the message.
std::string failure(const std::string& src) { return failure(lex::Lex(src)); }

// src is the source text; want is a dump for checkShapes or an error message for the Errors tests.
struct Case {
  const char* src;
  const char* want;
};

void checkShapes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // The try sits inside the loop so each row is checked even after an earlier row throws, and
    // the source is printed with either kind of failure.
    try {
      EXPECT_EQ(shape(c.src), c.want) << "source: " << c.src;
    } catch (const Error& e) {
      ADD_FAILURE() << "source: " << c.src << "\nfailed: " << e.what();
    }
  }
}

// Operators at one level group to the left, && binds tighter than ||, and prefix - and ^ become
// negate and complement nodes. "!a == b" groups as (! (== a b)), which fits the table in
// token_test: ! has binding power 50, below the comparisons' 60.
TEST(Shapes, Operators) {
  checkShapes({
      {"a - b - c", "(- (- a b) c)"},
      {"a || b && c", "(|| a (&& b c))"},
      {"a && b || c", "(|| (&& a b) c)"},
      {"-x * y", "(* (negate x) y)"},
      {"-a.b", "(negate (. a b))"},
      {"!a == b", "(! (== a b))"},
      {"!a && b", "(&& (! a) b)"},
      {"a + b * c << d", "(<< (+ a (* b c)) d)"},
      {"a == b | c ^ d & e", "(== a (| b (^ c (& d e))))"},
      {"a / b % c", "(% (/ a b) c)"},
      {"^x + 1", "(+ (complement x) 1)"},
      {"a.b.c(d)[e]++", "(++ (index (call (. (. a b) c) (arguments d) returns:1) e))"},
      {"x += y * 2", "(+= x (* y 2))"},
      {"x <<= 1", "(<<= x 1)"},
      {"f(xs...)", "(call f (arguments (... xs)) returns:0)"},
      {"f(a, b,)", "(call f (arguments a b) returns:0)"},
      {"x := (a + b) * c", "(:= (, x) (* (+ a b) c))"},
      {"$", "$"},
      {"$2", "(index $ 2)"},
  });
}

// Prefix * and & are dropped rather than given nodes, so only the operand remains; a conversion
// such as (*T)(p) ends up as a plain call of T.
TEST(Shapes, AddressAndDereferenceLeaveNoNode) {
  checkShapes({
      {"*p.f = 1", "(= (, (. p f)) 1)"},
      {"x = **p", "(= (, x) p)"},
      {"x = &(y)", "(= (, x) y)"},
      {"x = *p + 1", "(= (, x) (+ p 1))"},
      {"y := *(*T)(p)", "(:= (, y) (call T (arguments p) returns:1))"},
      {"x := &T{a: 1}", "(:= (, x) (new T (: a 1)))"},
  });
}

// The result count on a call node depends on where the call sits. It is 1 as an operand and 0 as a
// statement. It is the target count on the right of a multiple assignment, and -1 when the call is
// the only value returned. Two targets on a map index turn index into indexOk, and omitted slice
// bounds become 0 and -1.
TEST(Shapes, IndexSliceAndResults) {
  checkShapes({
      {"x[i]", "(index x i)"},
      {"x[:]", "(slice x 0 -1)"},
      {"x[a:]", "(slice x a -1)"},
      {"x[:b]", "(slice x 0 b)"},
      {"x[a:b]", "(slice x a b)"},
      {"v := m[k]", "(:= (, v) (index m k))"},
      {"v, ok := m[k]", "(:= (, v ok) (indexOk m k))"},
      {"v, ok = m[k]", "(= (, v ok) (indexOk m k))"},
      {"a, b := f()", "(:= (, a b) (call f arguments returns:2))"},
      {"f()", "(call f arguments returns:0)"},
      {"g(f())", "(call g (arguments (call f arguments returns:1)) returns:0)"},
      {"func h() { return f() }",
       "(function h (func arguments returns (block (return (call f arguments returns:-1)))))"},
      {"func h() { return f(), 1 }",
       "(function h (func arguments returns (block (return (call f arguments returns:1) 1))))"},
      {"func h() { return }", "(function h (func arguments returns (block return)))"},
  });
}

// A minus before a numeric literal folds into the literal, and -(-1) folds twice to 1, while a
// rune or a name keeps its negate node.
TEST(Shapes, NegativeLiterals) {
  checkShapes({
      {"x := -1", "(:= (, x) -1)"},
      {"x := -1.5", "(:= (, x) -1.5)"},
      {"x := -x", "(:= (, x) (negate x))"},
      {"x := -(-1)", "(:= (, x) 1)"},
      {"x := - -x", "(:= (, x) (negate (negate x)))"},
      {"x := -'a'", "(:= (, x) (negate 'a'))"},
  });
  // Tokens[1] is the value side of the := node, after the (, x) target list, and the folded -1.5
  // must keep its (float) symbol.
  Parser p(lex::Lex("x := -1.5"));
  std::vector<Token*> f = p.File();
  EXPECT_EQ(f[0]->Tokens[1]->Symbol, "(float)");
}

// Slice elements gather under a ; node, keyed map elements under :, and a struct literal becomes
// new with its type; make takes the type and then any sizes.
TEST(Shapes, Literals) {
  checkShapes({
      {"x := []int{1, 2}", "(:= (, x) ([] int (; 1 2)))"},
      {"x := []T{{1}, {2},}", "(:= (, x) ([] T (; (; 1) (; 2))))"},
      {"x := []T{a: 1}", "(:= (, x) ([] T (; a 1)))"},
      {"x := map[string]int{\"a\": 1}", "(:= (, x) (map string int (: \"a\" 1)))"},
      {"x := T{}", "(:= (, x) (new T ;))"},
      {"x := pkg.T{1}", "(:= (, x) (new (. pkg T) (; 1)))"},
      {"b := []byte(s)", "(:= (, b) (call ([] byte) (arguments s) returns:1))"},
      {"x := make([]int, 10)", "(:= (, x) (make ([] int) 10))"},
      {"x := make(map[string]*T)", "(:= (, x) (make (map string T)))"},
      // Inside parentheses the header's mask is lifted.
      {"if x == (T{}) {}", "(if ~ (== x (new T ;)) block)"},
  });
}

// Missing parts of if, for and switch print as ~. A range loop fills absent targets with _. switch
// lists its cases under a , node and puts default last wherever it stood in the source, as the
// second switch row shows.
TEST(Shapes, Statements) {
  checkShapes({
      {"if a {} else if b {} else if c {} else { x() }",
       "(if ~ a block (if ~ b block (if ~ c block (block (call x arguments returns:0)))))"},
      {"if x := f(); x {}", "(if (:= (, x) (call f arguments returns:1)) x block)"},
      {"for {}", "(for ~ ~ ~ block)"},
      {"for x {}", "(for ~ x ~ block)"},
      {"for i := 0; i < n; i++ { f(i) }",
       "(for (:= (, i) 0) (< i n) (++ i) (block (call f (arguments i) returns:0)))"},
      {"for ; i < n; {}", "(for ~ (< i n) ~ block)"},
      {"for ;; {}", "(for ~ ~ ~ block)"},
      {"for e := l.Front(); e != nil; e = e.Next() { g(e) }",
       "(for (:= (, e) (call (. l Front) arguments returns:1)) (!= e nil) "
       "(= (, e) (call (. e Next) arguments returns:1)) (block (call g (arguments e) returns:0)))"},
      {"for i, j := 0, n; i < j; i, j = i+1, j-1 {}",
       "(for (:= (, i j) (, 0 n)) (< i j) (= (, i j) (, (+ i 1) (- j 1))) block)"},
      {"for range x {}", "(range _ _ x block)"},
      {"for k := range x {}", "(range k _ x block)"},
      {"for k, v := range x { f() }", "(range k v x (block (call f arguments returns:0)))"},
      {"for _, v := range *p {}", "(range _ v p block)"},
      {"for range (x) {}", "(range _ _ x block)"},
      {"for k := range a.b[c] {}", "(range k _ (index (. a b) c) block)"},
      {"switch { case a: }", "(switch ~ (, (case a block)) ~)"},
      {"switch x { default: f(); case 1, 2: g() }",
       "(switch x (, (case (, 1 2) (block (call g arguments returns:0)))) "
       "(default (block (call f arguments returns:0))))"},
      {"switch f() { case g(): x++; y++\ncase h: }",
       "(switch (call f arguments returns:1) (, (case (call g arguments returns:0) (block (++ x) (++ y))) "
       "(case h block)) ~)"},
      // Empty statements are skipped.
      {"func f() { ; x; ; }", "(function f (func arguments returns (block x)))"},
      {"x++; break; continue", "(++ x)\nbreak\ncontinue"},
      // A declaration that declares nothing is an empty statement too.
      {"var ; const ; x", "x"},
  });
}

// var with a value becomes :=, a typed name becomes (x int), and a parenthesised var group becomes
// a block of its lines. A const group fills in iota line by line: B repeats iota * 10 with iota 1,
// giving (* 1 10), and D repeats C's "s". A type shared by several names is one node, which Dump
// labels #1= and then refers to as #1#.
TEST(Shapes, Declarations) {
  checkShapes({
      {"package main", "(package main)"},
      {"import \"a/b/c\"", "(import c \"a/b/c\")"},
      {"import (\n\t\"fmt\"\n\tstr \"strings\"\n\t_ \"x/y\"\n)",
       "(import fmt \"fmt\" str \"strings\" _ \"x/y\")"},
      {"var x", "(var (, x))"},
      {"var x int", "(var (, (x int)) ,)"},
      {"var x = 1", "(:= (, x) 1)"},
      {"var x int = 1", "(:= (, (x int)) 1)"},
      {"var a, b = m[k]", "(:= (, a b) (indexOk m k))"},
      {"var a, b = f()", "(:= (, a b) (call f arguments returns:2))"},
      {"var (\n\tx int\n\ty = 2\n)", "(block (var (, (x int)) ,) (:= (, y) 2))"},
      {"const X = iota", "(const (, X) iota)"},
      {"const X int = 1", "(const (, (X int)) 1)"},
      {"const (\n\tA = iota\n\tB\n\tC\n)", "(const (, A B C) (, 0 1 2))"},
      {"const (\n\tA = iota * 10\n\tB\n\tC = \"s\"\n\tD\n)",
       "(const (, A B C D) (, (* 0 10) (* 1 10) \"s\" \"s\"))"},
      // A name-only line repeats the line's last value, once per name.
      {"const (\n\tA, B = iota, -iota\n\tC, D\n)",
       "(const (, A B C D) (, 0 (negate 1) (negate 2) (negate 3)))"},
      {"type T int", "(type T int)"},
      {"type A = B", "(type A B)"},
      {"type M map[string]*pkg.V", "(type M (map string (. pkg V)))"},
      {"type F func(...int) (bool, error)", "(type F (func (arguments (_ (... int))) (returns bool error)))"},
      {"type S struct {\n\ta, b []int\n\tc string\n}", "(type S (struct a #1=([] int) b #1# c string))"},
      {"type E struct{}", "(type E struct)"},
      {"type I interface {\n\tM(a int) error\n\tN()\n}",
       "(type I (interface M (arguments (a int)) (returns error) N arguments returns))"},
  });
}

// A type spreads back over the names before it, so a, b int gives two (name int) pairs; bare types
// get _ names, and names with no type stay bare. The receiver becomes the first argument, and the
// method is keyed by the receiver's type without its *. func init is a node kind of its own, and a
// func literal is a lambda.
TEST(Shapes, Functions) {
  checkShapes({
      {"func f(a, b int, c string) {}",
       "(function f (func (arguments (a int) (b int) (c string)) returns block))"},
      {"func f(a, b []int) {}", "(function f (func (arguments (a #1=([] int)) (b #1#)) returns block))"},
      {"func f(int, string) {}", "(function f (func (arguments (_ int) (_ string)) returns block))"},
      {"func f(a, b) {}", "(function f (func (arguments a b) returns block))"},
      {"func f() int { return 1 }", "(function f (func arguments (returns int) (block (return 1))))"},
      {"func f() *T {}", "(function f (func arguments (returns T) block))"},
      {"func f() (int, error) {}", "(function f (func arguments (returns int error) block))"},
      {"func init() {}", "(init (func arguments returns block))"},
      {"func (p *T) m(x int) {}", "(method T m (func (arguments (p T) (x int)) returns block))"},
      {"func (T) m() {}", "(method T m (func (arguments (_ T)) returns block))"},
      {"func (*T) m() {}", "(method T m (func (arguments (_ T)) returns block))"},
      {"func f() { g := func(x int) int { return x } }",
       "(function f (func arguments returns (block (:= (, g) (lambda (func (arguments (x int)) (returns int) "
       "(block (return x))))))))"},
      {"var f = func() {}", "(:= (, f) (lambda (func arguments returns block)))"},
  });
}

// Child paths below follow the dump. Tokens[1] of function is its func node, and Tokens[2] of func
// is the block.
TEST(Shapes, PositionsFollowTheirTokens) {
  Parser p(lex::Lex("package p\n\nfunc f() {\n\tx := g(1)\n\th := func() {}\n}\n"));
  std::vector<Token*> f = p.File();
  ASSERT_EQ(f.size(), 2u);
  Token* fn = f[1];
  EXPECT_EQ(fn->Symbol, "function");
  EXPECT_EQ(fn->Pos.Line, 3);  // at "func"
  EXPECT_EQ(fn->Pos.Column, 1);
  // Column 4 is the := after a tab and "x ", with the tab counted as one column.
  Token* assign = fn->Tokens[1]->Tokens[2]->Tokens[0];
  ASSERT_EQ(assign->Symbol, ":=");
  EXPECT_EQ(assign->Pos.Line, 4);
  EXPECT_EQ(assign->Pos.Column, 4);
  Token* call = assign->Tokens[1];
  EXPECT_EQ(call->Pos.Column, 9);              // the first token inside the parentheses
  EXPECT_EQ(call->Tokens[2]->Pos.Column, 10);  // returns, at ")"
  // The path runs function, func, block, the second statement (h := ...), and then its value. On
  // that line the tab is column 1, h is 2, := is 4–5, func is 7–10, () is 11–12 and {} is 14–15,
  // so the newline falls at 16.
  Token* lambda = fn->Tokens[1]->Tokens[2]->Tokens[1]->Tokens[1];
  ASSERT_EQ(lambda->Symbol, "lambda");
  EXPECT_EQ(lambda->Pos.Line, 5);
  EXPECT_EQ(lambda->Pos.Column, 16);  // made after the body, at the ";" that ends the line
}

// Made nodes sit at the token their handler names, else at the token
// current when they are made. Each row follows child indices from the first
// statement to one node and gives its symbol and line:column.
TEST(Shapes, PositionsOfMadeNodes) {
  struct Row {
    const char* src;
    std::vector<int> path;
    const char* want;
  };
  // Nodes with no source token of their own take a nearby one. In "x[:]" the omitted bounds sit at
  // the : (1:3) and the ] (1:4). The ~ for a missing if initializer sits at the condition a (1:4).
  const std::vector<Row> rows{
      {"x[i]", {}, "index 1:2"},
      {"x[:]", {1}, "(int) 1:3"},
      {"x[:]", {2}, "(int) 1:4"},
      {"x := T{1}", {1}, "new 1:7"},
      {"x := T{1}", {1, 1}, "; 1:7"},
      {"x := []int{1}", {1, 1}, "; 1:11"},
      {"x := 1", {0}, ", 1:1"},
      {"a, b := 1, 2", {0}, ", 1:2"},
      {"$1", {}, "index 1:1"},
      {"if a {}", {0}, "~ 1:4"},
      {"if a {}", {2}, "block 1:7"},
      {"for {}", {1}, "~ 1:1"},
      {"for ; ; {}", {2}, "~ 1:1"},
      {"for k := range x {}", {}, "range 1:1"},
      {"for k := range x {}", {1}, "(name) 1:1"},
      {"switch {\ncase 1:\n\tx\n}", {0}, "~ 1:1"},
      {"switch {\ncase 1:\n\tx\n}", {1}, ", 2:1"},
      {"switch {\ncase 1:\n\tx\n}", {1, 0, 1}, "block 3:2"},
      {"switch {\ncase 1:\n\tx\n}", {2}, "~ 4:1"},
      {"import \"a/b\"", {0}, "(name) 1:8"},
      {"var (\n\tx int\n)", {}, "block 1:1"},
      {"var (\n\tx int\n)", {0}, "var 2:2"},
      {"var (\n\tx int\n)", {0, 0}, ", 2:2"},
      {"var (\n\tx int\n)", {0, 1}, ", 2:4"},
      {"const (\n\tA = 1\n)", {1}, ", 1:1"},
      {"func f(a, int) {}", {}, "function 1:1"},
      {"func f(a, int) {}", {1, 0}, "arguments 1:8"},
      {"func f(a, int) {}", {1, 0, 1}, "(name) 1:11"},
      {"func f(a, int) {}", {1, 1}, "returns 1:16"},
      {"func init() {}", {}, "init 1:1"},
      {"func (T) m() {}", {0}, "(name) 1:7"},
      {"func (T) m() {}", {2, 0, 0}, "(name) 1:7"},
      {"type T p.U", {1}, ". 1:8"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.src);
    Parser p(lex::Lex(r.src));
    std::vector<Token*> f = p.File();
    // ASSERT returns from the whole test, so a row that parses to nothing also skips every later
    // row.
    ASSERT_FALSE(f.empty());
    const Token* t = f[0];
    for (int i : r.path) {
      // A path that runs past a node's children stops the test here instead of indexing out of
      // range.
      ASSERT_LT(size_t(i), t->Tokens.size());
      t = t->Tokens[size_t(i)];
    }
    EXPECT_EQ(t->Symbol + " " + std::to_string(t->Pos.Line) + ":" + std::to_string(t->Pos.Column), r.want);
  }
}

// A result type that begins on the next line is no result type; with a
// lexer that ends the line with ";" this cannot be seen, so the tokens are
// made by hand.
TEST(Shapes, ResultTypeOnTheNextLine) {
  // Only Line is set, since the line number is the one thing this test varies between the two
  // token lists.
  auto at = [](const char* sym, const char* text, int line) {
    Pos p;
    p.Line = line;
    return Token(p, sym, text);
  };
  std::vector<Token> same{at("func", "func", 1), at("(name)", "f", 1), at("(", "(", 1), at(")", ")", 1),
                          at("int", "int", 1),   at("{", "{", 1),      at("}", "}", 1)};
  Parser p(same);
  EXPECT_EQ(Dump(p.File()), "(function f (func arguments (returns int) block))");
  std::vector<Token> next = same;
  next[4].Pos.Line = 2;
  EXPECT_EQ(failure(next), "advance got int want {");
}

TEST(Errors, Messages) {
  // deep and types each nest 100000 levels, of parentheses or of slice-type brackets, to reach the
  // nesting limit and expect "nesting too deep".
  std::string deep(100000, '(');
  std::string types = "var x ";
  for (int i = 0; i < 100000; i++) types += "[]";
  // The message shows which handler was missing. "null nud" means a token with no prefix handler
  // began an operand, and "null led" means one with no infix handler followed an operand. "unknown
  // symbol" means a token not in the table, including keywords and operators the lexer emits but
  // the grammar leaves out.
  std::vector<Case> cases{
      {"x := make x", "advance got (name) want ("},
      {"switch x { case 1 }", "advance got } want :"},
      {"x := []int 1", "advance got (int) want {"},
      {"func f()\nint {}", "advance got ; want {"},
      {"x.(type)", "advance got ) want (name)"},
      {")", "null nud: )"},
      {"else", "null nud: else"},
      {"a ! b", "null led: !"},
      {"~x", "unknown symbol ~"},
      {"a @ b", "unknown symbol @"},
      // Keywords and operators the grammar leaves out.
      {"func f() { defer g() }", "unknown symbol defer"},
      {"goto L", "unknown symbol goto"},
      {"select {}", "unknown symbol select"},
      {"switch { case a: fallthrough }", "unknown symbol fallthrough"},
      {"x = a &^ b", "unknown symbol &^"},
      {"x &^= 1", "unknown symbol &^="},
      {"var x 5", "type: unexpected symbol: (int)"},
      {"type T [4]int", "type: unexpected symbol: ["},
      {"import \"a\\q\"", "error parsing string: invalid syntax"},
      // Unterminated constructs stop at the end.
      {"f(", "null nud: (eof)"},
      {"func f() {", "null nud: (eof)"},
      {"x := T{1,", "null nud: (eof)"},
      {"x := *", "null nud: (eof)"},
      {"if x {} else", "advance got (eof) want {"},
      // An operand is missing.
      {"x := ;", "null nud: ;"},
      {"-;", "null nud: ;"},
      {"f(;)", "null nud: ;"},
      {"x = *;", "null nud: ;"},
      {"switch { case ; }", "null nud: ;"},
      {"x := var ;", "null nud: var"},
      {"switch { case var ; : }", "null nud: var"},
      {"; + 1", "null nud: +"},
      // Our own.
      {deep.c_str(), "nesting too deep"},
      {types.c_str(), "nesting too deep"},
      {"func () m() {}", "empty receiver list"},
      {"const (\n\tA\n\tB = 1\n)", "const group: no value to repeat"},
      {"for k = range x {}", "range needs :="},
      {"for a, b, c := range x {}", "range: too many targets"},
  };
  // Sources print cut to 60 characters so the 100000-character ones stay readable in a failure.
  for (const Case& c : cases)
    EXPECT_EQ(failure(c.src), c.want) << "source: " << std::string(c.src).substr(0, 60);
}

// A failure sits at the token its message names: the current one for
// "advance", the one just consumed for the null handlers and an unknown
// symbol met as an operand.
TEST(Errors, PositionOfTheNamedToken) {
  // Each row ends with the reported token's line:column. In "y := make x" the x sits at 2:11,
  // because it is the token current when ( was wanted.
  const std::vector<std::pair<const char*, const char*>> cases{
      {"x := 1\ny := make x", "advance got (name) want ( at 2:11"},
      {"package p\nvar y = @\n\nfunc g() {}", "unknown symbol @ at 2:9"},
      {"func f() { x = a ! b }", "null led: ! at 1:18"},
      {"x := else\n\ny", "null nud: else at 1:6"},
      {"x := ;\n\ny", "null nud: ; at 1:6"},
      {"x := a @\n\ny", "unknown symbol @ at 1:8"},
  };
  for (const auto& [src, want] : cases) {
    std::string got = "parsed";
    try {
      Parser p(lex::Lex(src));
      p.File();
    } catch (const Error& e) {
      // Only a thrown Error adds a position; a source that parses leaves "parsed", which fails the
      // comparison.
      got = std::string(e.what()) + " at " + std::to_string(e.Position().Line) + ":" +
            std::to_string(e.Position().Column);
    }
    EXPECT_EQ(got, want) << "source: " << src;
  }
}

// Without a final "(eof)" the parser adds one, and reading stays on it.
TEST(Errors, TokensWithoutEnd) {
  // Tokens here carry default positions, and with no (eof) the operand wanted after := is read
  // from the end the parser supplies.
  std::vector<Token> tokens{Token({}, "(name)", "x"), Token({}, ":=", ":=")};
  EXPECT_EQ(failure(tokens), "null nud: (eof)");
  // An empty vector parses as an empty file.
  EXPECT_EQ(failure(std::vector<Token>{}), "parsed");
}

// Walks keep their own stack: a left-leaning chain is as deep as it is long.
TEST(Shapes, LongChainsAreWalkedWithoutRecursion) {
  // One const line of iota followed by 100000 "+ iota" terms makes a left-leaning chain of that
  // length; B repeats it with iota 1, and Dump must walk both chains too.
  std::string src = "const (\n\tA = iota";
  for (int i = 0; i < 100000; i++) src += " + iota";
  src += "\n\tB\n)";
  Parser p(lex::Lex(src));
  std::vector<Token*> f = p.File();
  ASSERT_EQ(f.size(), 1u);
  std::string d = Dump(f);
  // No iota left in the dump means every copy was substituted; " 1 1)" is the innermost (+ 1 1) of
  // B's chain.
  EXPECT_EQ(d.find("iota"), std::string::npos);
  EXPECT_NE(d.find(" 1 1)"), std::string::npos);
}

}  // namespace
}  // namespace pellish
