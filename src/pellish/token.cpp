/*
 * Builds and edits the token tree of the script language and reads literal values from token text.
 * Arena hands out tokens from blocks it owns. Copy and Replace walk a tree with an explicit stack,
 * and mark each token with the number of the current walk so that a shared node is handled once.
 * The literal readers (Unquote, Char, Int, Float64) parse Text and report a malformed literal by
 * throwing an Error through panicf, carrying the token's Pos.
 */
#include "pellish/token.h"

#include <algorithm>
#include <atomic>
#include <charconv>

namespace pellish {

const std::string& Pos::FileName() const {
  // A token without a file gets this empty name; it is static so the returned reference outlives
  // the call.
  static const std::string none;
  return File ? *File : none;
}

void panicf(const Pos& pos, std::string_view msg, std::initializer_list<std::string_view> args) {
  std::string out;
  auto arg = args.begin();
  for (size_t i = 0; i < msg.size(); i++) {
    // Each %v takes the next argument, and once they run out a %v is copied as it is; "parsing %v"
    // with {"x"} gives "parsing x".
    if (msg[i] == '%' && i + 1 < msg.size() && msg[i + 1] == 'v' && arg != args.end()) {
      out += *arg++;
      i++;
    } else {
      out += msg[i];
    }
  }
  throw Error(out, pos);
}

Token* Arena::New(Pos pos, std::string sym, std::string text) {
  // Block sizes run 16, 32, 64 and so on up to 4096; the first call finds both counts at zero and
  // allocates 16. Old blocks are never moved or freed, which keeps every handed-out pointer valid.
  if (used_ == blockSize_) {
    blockSize_ = blockSize_ == 0 ? 16 : std::min<size_t>(blockSize_ * 2, 4096);
    blocks_.push_back(std::make_unique<Token[]>(blockSize_));
    used_ = 0;
  }
  Token* t = &blocks_.back()[used_++];
  size_++;
  // Slots were default-constructed with their block, so the fields are assigned rather than
  // constructed here.
  t->Pos = std::move(pos);
  t->Symbol = std::move(sym);
  t->Text = std::move(text);
  return t;
}

uint64_t Token::newWalk() {
  // Shared by all tokens, so each walk gets a number no token was marked with before; the
  // pre-increment means 0, the initial mark, is never handed out.
  static std::atomic<uint64_t> walks{0};
  return ++walks;
}

// Both walks use an explicit stack: a left-leaning chain such as
// a+b+c+... is as deep as it is long.
Token* Token::Copy(Arena& arena) const {
  const uint64_t walk = newWalk();
  // A source is marked with its twin as soon as it is copied, before its children are, so a node
  // reached again through another parent reuses that twin.
  auto copyOne = [&](const Token* src) {
    Token* t = arena.New(src->Pos, src->Symbol, src->Text);
    src->walk_ = walk;
    src->twin_ = t;
    return t;
  };
  Token* root = copyOne(this);
  std::vector<const Token*> todo{this};
  while (!todo.empty()) {
    const Token* src = todo.back();
    todo.pop_back();
    Token* dst = src->twin_;
    dst->Tokens.reserve(src->Tokens.size());
    for (const Token* c : src->Tokens) {
      // Null children stay null in the copy, keeping every child at the same index.
      if (c == nullptr) {
        dst->Tokens.push_back(nullptr);
      } else if (c->walk_ == walk) {
        dst->Tokens.push_back(c->twin_);
      } else {
        dst->Tokens.push_back(copyOne(c));
        todo.push_back(c);
      }
    }
  }
  return root;
}

void Token::Replace(const std::string& sym, const std::string& newSym, const std::string& newText) {
  const uint64_t walk = newWalk();
  std::vector<Token*> todo{this};
  while (!todo.empty()) {
    Token* t = todo.back();
    todo.pop_back();
    // Null children are skipped, and a node reached twice through sharing is handled on its first
    // visit only.
    if (t == nullptr || t->walk_ == walk) continue;
    t->walk_ = walk;
    if (t->Symbol == sym) {
      t->Symbol = newSym;
      t->Text = newText;
      // The children of a match are dropped without being visited.
      t->Tokens.clear();
      continue;
    }
    // Reversed so that children are visited in order.
    for (auto it = t->Tokens.rbegin(); it != t->Tokens.rend(); ++it) todo.push_back(*it);
  }
}

namespace {

// The value of one hex digit in either case, or -1 for any other character.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Encodes a code point in one to four bytes; for example 0xE9 gives 0xC0|(0xE9>>6) = 0xC3, then
// 0x80|0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t r) {
  if (r < 0x80) {
    out += char(r);
  } else if (r < 0x800) {
    out += char(0xC0 | (r >> 6));
    out += char(0x80 | (r & 0x3F));
  } else if (r < 0x10000) {
    out += char(0xE0 | (r >> 12));
    out += char(0x80 | ((r >> 6) & 0x3F));
    out += char(0x80 | (r & 0x3F));
  } else {
    out += char(0xF0 | (r >> 18));
    out += char(0x80 | ((r >> 12) & 0x3F));
    out += char(0x80 | ((r >> 6) & 0x3F));
    out += char(0x80 | (r & 0x3F));
  }
}

// Decodes one UTF-8 sequence; a malformed one reads as its first byte.
char32_t decodeUtf8(std::string_view s, size_t& i) {
  unsigned char c = s[i];
  // n counts the continuation bytes the lead byte announces; ASCII and stray continuation bytes
  // give 0.
  int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // A sequence whose last byte would lie past the end of s reads as its lead byte alone.
  if (n == 0 || i + n >= s.size()) {
    i++;
    return c;
  }
  // Keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07 for four.
  char32_t r = c & (0x3F >> n);
  for (int k = 1; k <= n; k++) {
    unsigned char d = s[i + k];
    if ((d & 0xC0) != 0x80) {
      i++;
      return c;
    }
    r = (r << 6) | (d & 0x3F);
  }
  i += n + 1;
  return r;
}

// One character of an interpreted literal at s[i]: its value, and whether
// it is a single byte (\x and octal escapes) rather than a code point.
bool unquoteChar(std::string_view s, size_t& i, char quote, char32_t& value, bool& isByte) {
  isByte = false;
  char c = s[i];
  // An unescaped own quote or a raw newline ends reading with failure; quote 0 lets no quote
  // character stop it.
  if (c == quote && quote != 0) return false;
  if (c == '\n') return false;
  if (c != '\\') {
    // Plain bytes pass through as they are, even when not valid UTF-8.
    size_t start = i;
    value = decodeUtf8(s, i);
    // One consumed byte is kept as a raw byte, so invalid UTF-8 passes through unchanged; a
    // decoded sequence is a code point to be re-encoded.
    isByte = i == start + 1;
    if (isByte) value = static_cast<unsigned char>(c);
    return true;
  }
  if (++i >= s.size()) return false;
  c = s[i++];
  switch (c) {
    case 'a':
      value = '\a';
      return true;
    case 'b':
      value = '\b';
      return true;
    case 'f':
      value = '\f';
      return true;
    case 'n':
      value = '\n';
      return true;
    case 'r':
      value = '\r';
      return true;
    case 't':
      value = '\t';
      return true;
    case 'v':
      value = '\v';
      return true;
    case '\\':
      value = '\\';
      return true;
    case '\'':
    case '"':
      value = char32_t(c);
      // An escaped quote is valid only for the literal's own quote: \' inside "..." fails, as does
      // \" inside '...'.
      return c == quote;
    case 'x':
    case 'u':
    case 'U': {
      int n = c == 'x' ? 2 : c == 'u' ? 4 : 8;
      if (i + n > s.size()) return false;
      char32_t v = 0;
      for (int k = 0; k < n; k++) {
        int d = hexDigit(s[i + k]);
        if (d < 0) return false;
        v = v * 16 + char32_t(d);
      }
      i += n;
      if (c == 'x') {
        isByte = true;
      } else if (v > 0x10FFFF || (v >= 0xD800 && v < 0xE000)) {
        return false;
      }
      value = v;
      return true;
    }
    default:
      if (c >= '0' && c <= '7') {
        // Octal escapes take exactly three digits, so \101 gives 65 while \400, which is 256,
        // fails as more than one byte.
        if (i + 2 > s.size()) return false;
        char32_t v = char32_t(c - '0');
        for (int k = 0; k < 2; k++) {
          char d = s[i + k];
          if (d < '0' || d > '7') return false;
          v = v * 8 + char32_t(d - '0');
        }
        i += 2;
        if (v > 255) return false;
        isByte = true;
        value = v;
        return true;
      }
      return false;
  }
}

}  // namespace

bool UnquoteText(std::string_view q, std::string& out) {
  out.clear();
  if (q.size() < 2) return false;
  char quote = q.front();
  if (quote != q.back()) return false;
  std::string_view body = q.substr(1, q.size() - 2);
  // Raw literals keep every byte except a backtick as it is, with no escapes, and drop carriage
  // returns.
  if (quote == '`') {
    for (char c : body) {
      if (c == '`') return false;
      if (c != '\r') out += c;
    }
    return true;
  }
  if (quote != '"' && quote != '\'') return false;
  int count = 0;
  for (size_t i = 0; i < body.size();) {
    char32_t v;
    bool isByte;
    if (!unquoteChar(body, i, quote, v, isByte)) return false;
    // Bytes and ASCII go in as one byte; other code points are written as UTF-8.
    if (isByte || v < 0x80) {
      out += char(v);
    } else {
      appendUtf8(out, v);
    }
    count++;
  }
  // A single-quoted literal must hold exactly one character, so 'ab' and '' both fail.
  return quote == '"' || count == 1;
}

std::string Token::Unquote() const {
  std::string out;
  if (!UnquoteText(Text, out)) panicf(Pos, "error parsing string: %v", {"invalid syntax"});
  return out;
}

char32_t Token::Char() const {
  std::string_view q = Text;
  if (q.size() < 3 || q.front() != '\'' || q.back() != '\'')
    panicf(Pos, "error parsing char: %v", {"invalid syntax"});
  std::string_view body = q.substr(1, q.size() - 2);
  size_t i = 0;
  char32_t v;
  bool isByte;
  // unquoteChar must consume the whole body, so 'ab' fails; for \x and octal escapes the result is
  // the byte value.
  if (!unquoteChar(body, i, '\'', v, isByte) || i != body.size())
    panicf(Pos, "error parsing char: %v", {"invalid syntax"});
  return v;
}

namespace {

// A numeric literal's text without its digit separators, and whether it
// starts with a minus (a folded negative literal).
std::string digitsOf(const std::string& text, bool& neg) {
  std::string digits;
  for (char c : text)
    if (c != '_') digits += c;
  // For example "-1_000" gives "1000" with neg true.
  neg = !digits.empty() && digits[0] == '-';
  if (neg) digits.erase(0, 1);
  return digits;
}

}  // namespace

int64_t Token::Int() const {
  bool neg;
  const std::string digits = digitsOf(Text, neg);
  std::string_view s = digits;
  int base = 10;
  // A leading 0 picks the base: 0x, 0o and 0b, in either case through | 0x20, give 16, 8 and 2.
  // Any other 0 followed by more characters reads as octal, so "017" is 15 and "08" fails.
  if (s.size() > 1 && s[0] == '0') {
    char p = char(s[1] | 0x20);
    if (p == 'x' || p == 'o' || p == 'b') {
      base = p == 'x' ? 16 : p == 'o' ? 8 : 2;
      s.remove_prefix(2);
    } else {
      base = 8;
      s.remove_prefix(1);
    }
  }
  uint64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  // The whole remainder must parse, and a bare prefix such as "0x" leaves it empty and fails.
  if (s.empty() || ec == std::errc::invalid_argument || end != s.data() + s.size())
    panicf(Pos, "error parsing int: %v", {"invalid syntax"});
  // The magnitude is read unsigned so that 2^63 with a minus fits, while 2^63 without one is out
  // of range.
  if (ec == std::errc::result_out_of_range || v > (neg ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1))
    panicf(Pos, "error parsing int: %v", {"value out of range"});
  // 0 - v wraps in unsigned arithmetic; for v = 2^63 the conversion gives the smallest int64_t.
  return neg ? int64_t(0 - v) : int64_t(v);
}

double Token::Float64() const {
  bool neg;
  const std::string digits = digitsOf(Text, neg);
  std::string_view s = digits;
  auto fmt = std::chars_format::general;
  // from_chars with the hex format takes no 0x prefix, so it is removed first; "0x1p4" reads as
  // 16.
  if (s.size() > 1 && s[0] == '0' && (s[1] | 0x20) == 'x') {
    fmt = std::chars_format::hex;
    s.remove_prefix(2);
  }
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, fmt);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    panicf(Pos, "error parsing float: %v", {"invalid syntax"});
  // The minus removed by digitsOf is applied last.
  return neg ? -v : v;
}

std::string Token::String() const {
  // For example Symbol "int" with Text "42" gives "int 42", while a token whose Text equals its
  // Symbol prints that text once.
  if (Symbol == Text) return Symbol;
  return Symbol + " " + Text;
}

}  // namespace pellish
