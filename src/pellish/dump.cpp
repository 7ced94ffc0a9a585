/*
 * Prints token trees as parenthesized text, one statement per line. A first pass counts how many
 * parents reach each token that has children. The printer then gives any token with more than one
 * parent a label: it writes #n= where the token is first printed and #n# wherever it appears after
 * that, so a shared subtree is printed only once. Both passes keep their own stack.
 */
#include "pellish/dump.h"

#include <unordered_map>

namespace pellish {

namespace {

// Names and literals print only their text, and a token whose text equals its symbol prints that
// once. Any other token prints symbol:text, and null prints <nil>.
void atom(const Token* t, std::string& out) {
  if (t == nullptr) {
    out += "<nil>";
    return;
  }
  const std::string& s = t->Symbol;
  if (s == "(name)" || s == "(int)" || s == "(float)" || s == "(char)" || s == "(string)") {
    out += t->Text;
  } else if (s == t->Text) {
    out += s;
  } else {
    out += s;
    out += ':';
    out += t->Text;
  }
}

// Both walks keep their own stack: trees can be as deep as an expression
// is long.
std::unordered_map<const Token*, int> countParents(const std::vector<Token*>& roots) {
  std::unordered_map<const Token*, int> parents;
  std::vector<const Token*> todo;
  for (const Token* r : roots)
    if (r != nullptr && parents[r]++ == 0) todo.push_back(r);
  while (!todo.empty()) {
    const Token* t = todo.back();
    todo.pop_back();
    for (const Token* c : t->Tokens) {
      if (c == nullptr || c->Tokens.empty()) continue;
      // A child is pushed only the first time it is counted, so a shared subtree is walked only
      // once.
      if (parents[c]++ == 0) todo.push_back(c);
    }
  }
  return parents;
}

void print(const Token* root, const std::unordered_map<const Token*, int>& parents,
           std::unordered_map<const Token*, int>& labels, std::string& out) {
  struct Frame {
    const Token* t;
    size_t next;
  };
  std::vector<Frame> stack;
  auto open = [&](const Token* t) {
    if (t == nullptr || t->Tokens.empty()) {
      atom(t, out);
      return;
    }
    auto it = labels.find(t);
    if (it != labels.end()) {
      out += '#' + std::to_string(it->second) + '#';
      return;
    }
    auto p = parents.find(t);
    if (p != parents.end() && p->second > 1) {
      // Labels count up from 1 in the order they are first printed. The count runs across every
      // statement of one Dump, because the map is shared.
      int n = int(labels.size()) + 1;
      labels.emplace(t, n);
      out += '#' + std::to_string(n) + '=';
    }
    out += '(';
    atom(t, out);
    stack.push_back({t, 0});
  };
  open(root);
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next == f.t->Tokens.size()) {
      out += ')';
      stack.pop_back();
      continue;
    }
    // f.next is advanced before open, because open may push onto the stack and make f invalid.
    const Token* c = f.t->Tokens[f.next++];
    out += ' ';
    open(c);
  }
}

}  // namespace

// const_cast only fits the token into the vector type; the printer only reads tokens.
std::string Dump(const Token* t) { return Dump(std::vector<Token*>{const_cast<Token*>(t)}); }

std::string Dump(const std::vector<Token*>& statements) {
  auto parents = countParents(statements);
  std::unordered_map<const Token*, int> labels;
  std::string out;
  for (size_t i = 0; i < statements.size(); i++) {
    if (i > 0) out += '\n';
    print(statements[i], parents, labels, out);
  }
  return out;
}

}  // namespace pellish
