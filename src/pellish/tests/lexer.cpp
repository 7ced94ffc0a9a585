#include "pellish/tests/lexer.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_set>

#include "pellish/parser.h"

namespace pellish::lex {

namespace {

// The language's keywords and operators. Each is lexed as its own token
// whether the symbol table has it or not, so that the parser, not the lexer,
// rejects the ones the grammar leaves out.
constexpr std::string_view kKeywords[] = {
    "break",   "case",  "chan",   "const",  "continue", "default", "defer", "else", "fallthrough",
    "for",     "func",  "go",     "goto",   "if",       "import",  "interface",   "map",
    "package", "range", "return", "select", "struct",   "switch",  "type",  "var"};
constexpr std::string_view kOperators[] = {
    "+",  "-",  "*",  "/",  "%",  "&",  "|",   "^",   "<<",  ">>",  "&^",
    "+=", "-=", "*=", "/=", "%=", "&=", "|=",  "^=",  "<<=", ">>=", "&^=",
    "&&", "||", "<-", "++", "--", "==", "<",   ">",   "=",   "!",   "~",
    "!=", "<=", ">=", ":=", "...", "(", ")",   "[",   "]",   "{",   "}",
    ",",  ";",  ".",  ":"};

struct Tables {
  // Operators of the language and the symbol table by first character,
  // longest first.
  std::array<std::vector<std::string>, 256> ops;
  // Keywords, and the words of the symbol table; every other word is a name.
  std::unordered_set<std::string_view> words;
};

bool letter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool digit(unsigned char c) { return c >= '0' && c <= '9'; }

const Tables& tables() {
  static const Tables t = [] {
    Tables t;
    std::unordered_set<std::string_view> ops(std::begin(kOperators), std::end(kOperators));
    t.words.insert(std::begin(kKeywords), std::end(kKeywords));
    for (const auto& [key, sym] : Symbols()) {
      if (letter(key[0])) {
        t.words.insert(key);
      } else if (!(key.size() > 2 && key.front() == '(' && key.back() == ')')) {  // not a token kind
        ops.insert(key);
      }
    }
    for (std::string_view op : ops) t.ops[static_cast<unsigned char>(op[0])].emplace_back(op);
    for (auto& list : t.ops)
      std::sort(list.begin(), list.end(),
                [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return t;
  }();
  return t;
}

bool identStart(unsigned char c) { return letter(c) || c == '_' || c >= 0x80; }
bool identPart(unsigned char c) { return identStart(c) || digit(c); }

// Whether a line that ends with word w ends its statement: it does after a
// name and after four of the keywords.
bool endsStatement(std::string_view w) {
  if (w == "break" || w == "continue" || w == "fallthrough" || w == "return") return true;
  return std::find(std::begin(kKeywords), std::end(kKeywords), w) == std::end(kKeywords);
}

constexpr std::string_view kBOM = "\xEF\xBB\xBF";

// The first byte that no source may hold, from offset from on: a NUL, a
// byte order mark or the start of a malformed UTF-8 sequence. Sets why.
size_t firstBadByte(std::string_view s, size_t from, const char** why) {
  for (size_t i = from; i < s.size();) {
    unsigned char c = s[i];
    if (c == 0) {
      *why = "NUL byte";
      return i;
    }
    if (c < 0x80) {
      i++;
      continue;
    }
    // The length of the sequence and the range of its second byte, which
    // rules out overlong forms, surrogates and code points past U+10FFFF.
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    bool ok = n != 0 && i + n <= s.size();
    for (size_t k = 1; ok && k < n; k++) {
      unsigned char b = s[i + k];
      ok = k == 1 ? b >= lo && b <= hi : b >= 0x80 && b <= 0xBF;
    }
    if (!ok) {
      *why = "invalid UTF-8";
      return i;
    }
    if (s.substr(i, 3) == kBOM) {
      *why = "byte order mark past the start";
      return i;
    }
    i += n;
  }
  return std::string_view::npos;
}

class Lexer {
 public:
  Lexer(std::string_view src, const std::string& file)
      : s_(src), file_(std::make_shared<const std::string>(file)) {
    // Real source runs to about one token in five bytes.
    out_.reserve(src.size() / 4 + 16);
  }

  std::vector<Token> Run() {
    if (s_.starts_with(kBOM)) i_ = kBOM.size();
    // Lexing stops short of the first bad byte, and reaching it is the
    // error, so that whichever fault comes first in the source is the one
    // reported.
    bad_ = firstBadByte(s_, i_, &badWhy_);
    if (bad_ != std::string_view::npos) s_ = s_.substr(0, bad_);
    while (i_ < s_.size()) step();
    failOnBadByte();
    if (semi_) emit(";", ";", i_);
    emit("(eof)", "(eof)", i_);
    return std::move(out_);
  }

 private:
  Pos pos(size_t at) const {
    Pos p;
    p.File = file_;
    p.Offset = int(at);
    p.Line = line_;
    p.Column = int(at - lineStart_) + 1;
    return p;
  }

  void emit(std::string_view sym, std::string_view text, size_t start) { emitAt(pos(start), sym, text); }
  void emitAt(Pos p, std::string_view sym, std::string_view text) {
    Token& t = out_.emplace_back();
    t.Pos = std::move(p);
    t.Symbol.assign(sym);
    t.Text.assign(text);
  }

  void failOnBadByte() const {
    if (bad_ != std::string_view::npos) panicf(pos(bad_), badWhy_, {});
  }

  void newline(size_t at) {
    if (semi_ && !inImport_) emit(";", ";", at);
    semi_ = false;
  }

  void step() {
    unsigned char c = s_[i_];
    size_t start = i_;
    if (c == '\n') {
      newline(i_);
      i_++;
      line_++;
      lineStart_ = i_;
      return;
    }
    if (c == ' ' || c == '\t' || c == '\r') {
      i_++;
      return;
    }
    if (c == '/' && i_ + 1 < s_.size() && s_[i_ + 1] == '/') {
      while (i_ < s_.size() && s_[i_] != '\n') i_++;
      return;
    }
    if (c == '/' && i_ + 1 < s_.size() && s_[i_ + 1] == '*') {
      size_t endc = s_.find("*/", i_ + 2);
      size_t stop = endc == std::string_view::npos ? s_.size() : endc + 2;
      bool hadNewline = false;
      for (size_t k = i_; k < stop; k++) {
        if (s_[k] == '\n') {
          if (!hadNewline) newline(start);
          hadNewline = true;
          line_++;
          lineStart_ = k + 1;
        }
      }
      i_ = stop;
      return;
    }
    if (identStart(c)) {
      while (i_ < s_.size() && identPart(s_[i_])) i_++;
      std::string_view w = s_.substr(start, i_ - start);
      bool keyword = tables().words.count(w) != 0;
      emit(keyword ? w : std::string_view("(name)"), w, start);
      semi_ = endsStatement(w);
      afterImport_ = w == "import";
      return;
    }
    if (digit(c) || (c == '.' && i_ + 1 < s_.size() && digit(s_[i_ + 1]))) {
      number();
      return;
    }
    if (c == '\'' || c == '"') {
      i_++;
      while (i_ < s_.size() && s_[i_] != char(c) && s_[i_] != '\n')
        i_ += s_[i_] == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] != '\n' ? 2 : 1;
      if (i_ >= s_.size() || s_[i_] != char(c)) unterminated(c == '\'' ? "rune" : "string", pos(start));
      i_++;
      literal(c == '\'' ? "(char)" : "(string)", start);
      return;
    }
    if (c == '`') {
      Pos at = pos(start);
      i_++;
      while (i_ < s_.size() && s_[i_] != '`') {
        if (s_[i_] == '\n') {
          line_++;
          lineStart_ = i_ + 1;
        }
        i_++;
      }
      if (i_ >= s_.size()) unterminated("raw string", at);
      i_++;
      emitAt(std::move(at), "(string)", s_.substr(start, i_ - start));
      semi_ = true;
      afterImport_ = false;
      return;
    }
    for (const std::string& op : tables().ops[c]) {
      if (s_.substr(i_).starts_with(op)) {
        i_ += op.size();
        emit(op, op, start);
        semi_ = op == ")" || op == "]" || op == "}" || op == "++" || op == "--";
        if (op == "(" && afterImport_) inImport_ = true;
        if (op == ")" && inImport_) inImport_ = false;
        afterImport_ = false;
        return;
      }
    }
    // Unknown to the language: a token of its own for the parser to reject.
    i_++;
    std::string_view text = s_.substr(start, 1);
    emit(text, text, start);
    semi_ = false;
    afterImport_ = false;
  }

  // A literal at `at` that its line or the source ends inside; a bad byte
  // that cut the source short is the real fault.
  [[noreturn]] void unterminated(const std::string& kind, const Pos& at) {
    if (i_ >= s_.size()) failOnBadByte();
    panicf(at, "unterminated " + kind + " literal", {});
  }

  void literal(const char* sym, size_t start) {
    emit(sym, s_.substr(start, i_ - start), start);
    semi_ = true;
    afterImport_ = false;
  }

  void number() {
    size_t start = i_;
    bool hex = s_[i_] == '0' && i_ + 1 < s_.size() && (s_[i_ + 1] | 0x20) == 'x';
    bool isFloat = false;
    if (hex) i_ += 2;
    while (i_ < s_.size()) {
      unsigned char c = s_[i_];
      char lower = char(c | 0x20);
      if ((!hex && lower == 'e') || (hex && lower == 'p')) {
        isFloat = true;
        i_++;
        if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) i_++;
      } else if (c == '.') {
        isFloat = true;
        i_++;
      } else if (letter(c) || digit(c) || c == '_') {
        i_++;
      } else {
        break;
      }
    }
    // Imaginary literals have no symbol of their own; they pass as floats.
    if (s_[i_ - 1] == 'i') isFloat = true;
    literal(isFloat ? "(float)" : "(int)", start);
  }

  std::string_view s_;
  std::shared_ptr<const std::string> file_;
  std::vector<Token> out_;
  size_t i_ = 0;
  int line_ = 1;
  size_t lineStart_ = 0;
  bool semi_ = false;
  bool afterImport_ = false;
  bool inImport_ = false;
  size_t bad_ = std::string_view::npos;
  const char* badWhy_ = "";
};

}  // namespace

std::vector<Token> Lex(std::string_view src, const std::string& file) { return Lexer(src, file).Run(); }

}  // namespace pellish::lex
