#pragma once
// A save's text taken apart and put together again, for tests that edit one
// cell the way a player would.
#include <cstdint>
#include <string>
#include <vector>

namespace flow::testrows {

inline std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t at = 0;
  for (;;) {
    size_t n = s.find(sep, at);
    out.push_back(s.substr(at, n - at));
    if (n == std::string::npos) return out;
    at = n + 1;
  }
}

inline std::string join(const std::vector<std::string>& r, const std::string& sep) {
  std::string out;
  for (size_t i = 0; i < r.size(); i++) out += (i ? sep : "") + r[i];
  return out;
}

// Replaces cell `cell` (1-based) of the row of item n.
inline std::string setCell(const std::string& save, int64_t n, int cell, const std::string& v) {
  auto rows = split(save, '\n');
  for (auto& r : rows) {
    auto cells = split(r, '\t');
    if (cells.size() < 57 || cells[0] != std::to_string(n)) continue;
    cells[size_t(cell - 1)] = v;
    r = join(cells, "\t");
  }
  return join(rows, "\n");
}

// The file's line (1-based) of item n's row; 0 when it has none.
inline int64_t lineOf(const std::string& save, int64_t n) {
  auto rows = split(save, '\n');
  for (size_t i = 1; i < rows.size(); i++)
    if (split(rows[i], '\t')[0] == std::to_string(n)) return int64_t(i) + 1;
  return 0;
}

}  // namespace flow::testrows
