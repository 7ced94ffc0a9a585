/*
 * Checks the symbol table, the code maps, copying and replacing in token trees, literal decoding
 * on Token, and the test lexer. Handler presence is probed from outside: nudFailure and ledFailure
 * parse a one- or two-token expression and return the message, which names the symbol when its
 * handler is absent. A small Dag fixture hangs one child under two parents, so Copy and Replace
 * can be checked for treating a shared node as one. The lexer tests compare symbol sequences,
 * fault messages with line:column, and exact texts and positions.
 */
#include <gtest/gtest.h>

#include <map>

#include "pellish/dump.h"
#include "pellish/parser.h"
#include "pellish/tests/lexer.h"

namespace pellish {
namespace {

// What a handler's absence looks like from outside: "null nud: s" for the
// token alone, "null led: s" after an operand.
std::string nudFailure(const std::string& sym) {
  std::vector<Token> tokens{Token({}, sym, sym)};
  // An (eof) is added unless sym is (eof) itself, so the list holds only one.
  if (sym != "(eof)") tokens.emplace_back(Pos{}, "(eof)", "(eof)");
  try {
    Parser p(std::move(tokens));
    // Parses one expression from binding power 0; a symbol whose prefix handler works returns
    // normally.
    p.Expression(0, {});
  } catch (const Error& e) {
    return e.what();
  }
  // Empty only when nothing was thrown; any other message also differs from "null nud: s", so the
  // caller counts it as a present handler.
  return "";
}

std::string ledFailure(const std::string& sym) {
  try {
    // x supplies the operand, so the next token is looked up for its infix handler.
    Parser p({Token({}, "(name)", "x"), Token({}, sym, sym), Token({}, "(eof)", "(eof)")});
    p.Expression(0, {});
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

TEST(Tables, EverySymbolWithItsPowerAndHandlers) {
  struct Row {
    int lbp;
    bool nud, led;
    std::vector<const char*> syms;
  };
  // n counts every symbol named in these rows, and both n and the table's size must be 97. A
  // symbol added to the table without a row therefore fails the test.
  const std::vector<Row> rows{
      {10, false, true, {":=", "=", "+=", "-=", "*=", "/=", "%=", "|=", "^=", "&=", "<<=", ">>="}},
      {30, false, true, {"||"}},
      {40, false, true, {"&&"}},
      {50, true, false, {"!"}},
      {60, false, true, {"<", ">", "<=", ">=", "==", "!="}},
      {70, false, true, {"|"}},
      {80, true, true, {"^"}},
      {90, true, true, {"&"}},
      {100, false, true, {"<<", ">>"}},
      {110, false, true, {"+"}},
      {110, true, true, {"-"}},
      {120, true, true, {"*"}},
      {120, false, true, {"/", "%"}},
      {140, false, true, {"++", "--"}},
      {150, false, true, {".", "...", "["}},
      {150, true, true, {"(", "{"}},
      {20, false, true, {","}},
      {0, true, false, {"[]",     "map",      "func",   "return",   "if",        "for",    "package", "import",
                        "const",  "var",      "type",   "switch",   "$",         "make",   "(float)", "(int)",
                        "(name)", "(string)", "(char)", "true",     "false",     "nil",    "error",   "range",
                        "float64", "any",     "int",    "int32",    "byte",      "uint8",  "rune",    "uint32",
                        "uint",   "int8",     "int16",  "int64",    "uint16",    "uint64", "bool",    "string",
                        "continue", "break",  "struct", "interface", "case",     "default", "iota",   ";"}},
      {0, false, false, {"(eof)", ":", "}", ")", "]", "else", "chan", "go", "<-", "->"}},
  };
  const SymbolTable& table = Symbols();
  size_t n = 0;
  for (const Row& r : rows) {
    for (const char* sym : r.syms) {
      n++;
      SCOPED_TRACE(sym);
      ASSERT_EQ(table.count(sym), 1u);
      const symbol& s = table.at(sym);
      EXPECT_EQ(s.Lbp, r.lbp);
      // Both handler pointers are always set, so a missing handler can be seen only through the
      // "null nud" and "null led" messages the helpers return.
      ASSERT_NE(s.Nud, nullptr);
      ASSERT_NE(s.Led, nullptr);
      if (std::string(sym) == ";") {
        // Its prefix handler gives an empty statement.
        Parser p({Token({}, ";", ";")});
        EXPECT_EQ(p.Statement(), nullptr);
        continue;
      }
      // Matching the null nud message means the row claims no prefix handler.
      EXPECT_EQ(nudFailure(sym) == "null nud: " + std::string(sym), !r.nud);
      // An infix handler runs only above binding power 0.
      if (r.lbp > 0) {
        EXPECT_EQ(ledFailure(sym) == "null led: " + std::string(sym), !r.led);
      }
    }
  }
  EXPECT_EQ(n, 97u);
  EXPECT_EQ(table.size(), 97u);
}

TEST(Tables, Maps) {
  // Reduces a CodeMap to name → N so whole maps compare in one check.
  auto numbers = [](const CodeMap& m) {
    std::map<std::string, int> out;
    for (const auto& [name, c] : m) out[name] = c.N;
    return out;
  };
  EXPECT_EQ(numbers(PrefixMap()), (std::map<std::string, int>{{"negate", 34}, {"!", 54}, {"complement", 53}}));
  EXPECT_EQ(numbers(BuiltinMap()),
            (std::map<std::string, int>{{"len", 56}, {"delete", 57}, {"append", 38}, {"panic", 73}, {"copy", 72}}));
  EXPECT_EQ(PrefixMap().at("negate").String(), "34");
  // Two codes map to (string), so the map is keyed by code rather than by symbol.
  EXPECT_EQ(SymMap(), (std::map<int, std::string>{
                          {-3, "(int)"}, {-4, "(float)"}, {-5, "(char)"}, {-6, "(string)"}, {-7, "(string)"}}));
}

// A DAG: root -> a, b; a -> shared; b -> shared.
struct Dag {
  Arena arena;
  Token* root;
  Token* shared;
  Dag() {
    root = arena.New({}, "root");
    shared = arena.New({}, "[]");
    shared->Append(arena.New({}, "iota"));
    Token* a = arena.New({}, "(name)", "a");
    Token* b = arena.New({}, "(name)", "b");
    // shared hangs under both a and b, giving 5 distinct nodes: root, a, b, shared and iota.
    a->Append(shared);
    b->Append(shared);
    root->Append(a);
    root->Append(b);
  }
};

TEST(Token, CopyKeepsSharing) {
  Dag d;
  size_t before = d.arena.Size();
  Token* c = d.root->Copy(d.arena);
  // 5 new nodes, not 6, shows the copy made shared only once and pointed both copied parents at
  // it.
  EXPECT_EQ(d.arena.Size() - before, 5u);
  EXPECT_NE(c, d.root);
  EXPECT_EQ(c->Tokens[0]->Tokens[0], c->Tokens[1]->Tokens[0]);
  EXPECT_NE(c->Tokens[0]->Tokens[0], d.shared);
  // Dump marks the node reached twice as #1= and refers back to it as #1#.
  EXPECT_EQ(Dump(c), "(root (a #1=([] iota)) (b #1#))");
  EXPECT_EQ(Dump(c), Dump(d.root));
}

TEST(Token, ReplaceStopsAtMatchesAndVisitsSharedOnce) {
  Dag d;
  // Replacing a symbol by itself would be redone on a second visit.
  d.root->Replace("iota", "(int)", "7");
  EXPECT_EQ(Dump(d.root), "(root (a #1=([] 7)) (b #1#))");
  // The [] node changes in place, so both parents show gone, and its iota child is dropped, as the
  // next check confirms.
  d.root->Replace("[]", "(name)", "gone");
  EXPECT_EQ(Dump(d.root), "(root (a gone) (b gone))");
  EXPECT_TRUE(d.shared->Tokens.empty());
}

TEST(Token, Unquote) {
  struct {
    const char* quoted;
    const char* want;
  } ok[] = {
      {R"("a/b")", "a/b"},
      {R"("a\nb\t\\\"")", "a\nb\t\\\""},
      {R"("\x41\101\u00e9\U0001F600")", "AA\u00e9\U0001F600"},
      {"`raw\\n\r`", "raw\\n"},
      {R"('x')", "x"},
      {R"('\'')", "'"},
      {R"("")", ""},
  };
  for (auto& c : ok) {
    // Unquote reads Text only, so the (string) symbol serves for rune and raw forms too.
    Token t({}, "(string)", c.quoted);
    EXPECT_EQ(t.Unquote(), c.want) << c.quoted;
  }
  // Every malformed form, including an empty Text and one with no quotes, throws the same message.
  const char* bad[] = {R"("a)",   R"("\q")", R"("\xZZ")", R"("\400")", R"("\uD800")", "\"a\nb\"",
                       R"('ab')", R"('\"')", R"("\'")",   "``x`",      "x",           ""};
  for (const char* q : bad) {
    Token t({}, "(string)", q);
    try {
      t.Unquote();
      ADD_FAILURE() << "unquoted " << q;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "error parsing string: invalid syntax");
    }
  }
}

TEST(Token, LiteralValues) {
  EXPECT_EQ(Token({}, "(int)", "1_000").Int(), 1000);
  EXPECT_EQ(Token({}, "(int)", "0x1F").Int(), 31);
  EXPECT_EQ(Token({}, "(int)", "-0o17").Int(), -15);
  EXPECT_EQ(Token({}, "(int)", "017").Int(), 15);
  // The minimum int64 fits with its sign, while the same digits without the sign exceed INT64_MAX
  // and throw.
  EXPECT_EQ(Token({}, "(int)", "-9223372036854775808").Int(), INT64_MIN);
  EXPECT_THROW(Token({}, "(int)", "9223372036854775808").Int(), Error);
  EXPECT_THROW(Token({}, "(int)", "12a").Int(), Error);
  EXPECT_DOUBLE_EQ(Token({}, "(float)", "-1.5e3").Float64(), -1500);
  EXPECT_DOUBLE_EQ(Token({}, "(float)", "0x1p-2").Float64(), 0.25);
  EXPECT_THROW(Token({}, "(float)", "1.5x").Float64(), Error);
  EXPECT_EQ(Token({}, "(char)", "'\\n'").Char(), U'\n');
  EXPECT_EQ(Token({}, "(char)", "'\u00e9'").Char(), U'\u00e9');
  EXPECT_THROW(Token({}, "(char)", "'ab'").Char(), Error);
}

// Names show by their text and every other token by its symbol, so keywords, literal kinds and
// inserted ; stand out.
std::string kinds(const std::string& src) {
  std::string out;
  for (const Token& t : lex::Lex(src)) {
    if (!out.empty()) out += ' ';
    out += t.Symbol == "(name)" ? t.Text : t.Symbol;
  }
  return out;
}

TEST(Lexer, Tokens) {
  struct {
    const char* src;
    const char* want;
  } cases[] = {
      {"x := make([]int, len(a))", "x := make ( [] int , len ( a ) ) ; (eof)"},
      {"a[ ]b [][]T", "a [ ] b [] [] T ; (eof)"},
      {"x<<=1>>2&&!y...", "x <<= (int) >> (int) && ! y ... (eof)"},
      {"1.5 .5 1e3 0x1p4 42 0x_ff 'c' \"s\" `r`",
       "(float) (float) (float) (float) (int) (int) (char) (string) (string) ; (eof)"},
      {"a ~ b # c", "a ~ b # c ; (eof)"},
      // Statements end at line ends after names, literals, closers and
      // the four statement-ending keywords; not after operators or others.
      {"a\nb +\nc\nf()\nx[1]\n}\ni++\nreturn\nbreak\nfunc\n",
       "a ; b + c ; f ( ) ; x [ (int) ] ; } ; i ++ ; return ; break ; func (eof)"},
      {"a // note\nb /* one\ntwo */ c /* x */ d", "a ; b ; c d ; (eof)"},
      {"import (\n\t\"a\"\n\tb \"c\"\n)\nx", "import ( (string) b (string) ) ; x ; (eof)"},
      {"", "(eof)"},
  };
  // "a ~ b # c" shows characters outside the language each becoming a token of their own rather
  // than an error.
  for (auto& c : cases) EXPECT_EQ(kinds(c.src), c.want) << c.src;
}

// Every keyword and operator of the language is a token of its own, also
// those the symbol table leaves out.
TEST(Lexer, KeywordsAndOperators) {
  auto symbols = [](const std::string& src) {
    std::string out;
    // Symbol is printed for every token, so names appear as (name).
    for (const Token& t : lex::Lex(src)) out += (out.empty() ? "" : " ") + t.Symbol;
    return out;
  };
  EXPECT_EQ(symbols("defer goto select fallthrough chan go x"),
            "defer goto select fallthrough chan go (name) ; (eof)");
  EXPECT_EQ(symbols("a&^b &^= ~c <-d &&e"), "(name) &^ (name) &^= ~ (name) <- (name) && (name) ; (eof)");
  // fallthrough ends its line's statement.
  EXPECT_EQ(symbols("fallthrough\nx"), "fallthrough ; (name) ; (eof)");
}

// Faults of the source itself stop the lexer at the first one, with its
// position.
TEST(Lexer, Faults) {
  using namespace std::literals;
  const std::vector<std::pair<std::string_view, const char*>> cases{
      {"var x = \"abc", "unterminated string literal at 1:9"},
      {"x := \"a\\\"\n\"", "unterminated string literal at 1:6"},
      {"x := 'a\ny", "unterminated rune literal at 1:6"},
      {"x\ny := `abc\n", "unterminated raw string literal at 2:6"},
      {"x := 1\n\xff\xfe", "invalid UTF-8 at 2:1"},
      {"s := \"\xc3\"", "invalid UTF-8 at 1:7"},        // a sequence cut short
      {"// \xc0\xaf", "invalid UTF-8 at 1:4"},          // overlong
      {"x\xed\xa0\x80", "invalid UTF-8 at 1:2"},        // a surrogate
      {"x\xf4\x90\x80\x80", "invalid UTF-8 at 1:2"},    // past U+10FFFF
      {"x\n\xef\xbb\xbf", "byte order mark past the start at 2:1"},
      {"x := `a\nb\0`"sv, "NUL byte at 2:2"},
      {"x\0"sv, "NUL byte at 1:2"},
      // The first fault in the source is the one reported.
      {"x := \"abc\ny \xff", "unterminated string literal at 1:6"},
      {"/* \xff */ \"abc", "invalid UTF-8 at 1:4"},
      {"s := \"abc\xff\"", "invalid UTF-8 at 1:10"},
      // Well formed.
      {"\xef\xbb\xbfs := \"\xc3\xa9\xe2\x86\x92\xf0\x9d\x84\x9e\" + `\n` + 'x'", "lexed"},
  };
  for (const auto& [src, want] : cases) {
    std::string got = "lexed";
    try {
      lex::Lex(src);
    } catch (const Error& e) {
      // Lexing that finishes leaves "lexed", which only the last, well-formed row expects.
      got = std::string(e.what()) + " at " + std::to_string(e.Position().Line) + ":" +
            std::to_string(e.Position().Column);
    }
    EXPECT_EQ(got, want) << "source: " << src;
  }
}

TEST(Lexer, PositionsAndTexts) {
  std::vector<Token> t = lex::Lex("a `x\ny` \"q\"\n  z", "f.go");
  ASSERT_EQ(t.size(), 7u);
  EXPECT_EQ(t[0].Pos.FileName(), "f.go");
  EXPECT_EQ(t[1].Text, "`x\ny`");
  EXPECT_EQ(t[1].Pos.Line, 1);
  EXPECT_EQ(t[2].Text, "\"q\"");
  EXPECT_EQ(t[2].Pos.Line, 2);
  EXPECT_EQ(t[2].Pos.Column, 4);
  EXPECT_EQ(t[3].Symbol, ";");
  EXPECT_EQ(t[4].Text, "z");
  EXPECT_EQ(t[4].Pos.Line, 3);
  EXPECT_EQ(t[4].Pos.Column, 3);
  EXPECT_EQ(t[4].Pos.Offset, 14);
  EXPECT_EQ(t[5].Symbol, ";");
}

}  // namespace
}  // namespace pellish
