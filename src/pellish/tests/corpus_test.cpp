// The standard library of a language whose syntax the script language is a
// subset of: thousands of real files, none of which may crash, hang or fail
// with a message the parser does not define.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "pellish/parser.h"
#include "pellish/tests/lexer.h"

#if defined(__SANITIZE_ADDRESS__)
#define PELLISH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLISH_ASAN 1
#endif
#endif

namespace pellish {
namespace {

// A file must parse within a second; the sanitizers slow everything several
// times over, and the tests run side by side, so they get more.
#ifdef PELLISH_ASAN
constexpr double kSecondsPerFile = 5.0;
#else
constexpr double kSecondsPerFile = 1.0;
#endif

namespace fs = std::filesystem;

const char* const kCorpus = "/usr/share/go-1.19/src";

// How many files parse without error: raise these as the grammar grows;
// lower them only when files that parsed should not have.
#ifdef PELLISH_ASAN
// Sanitized builds run every kStride-th file only.
constexpr size_t kStride = 5;
constexpr int kParsedAtLeast = 445;
#else
constexpr size_t kStride = 1;
constexpr int kParsedAtLeast = 2097;
#endif

std::vector<fs::path> corpusFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(kCorpus)) {
    if (e.is_regular_file() && e.path().extension() == ".go") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

bool knownMessage(const std::string& m) {
  static const std::regex known(
      "advance got .* want .*|null nud: .*|null led: .*|unknown symbol .*|type: unexpected symbol: .*|"
      "error parsing string: .*|nesting too deep|empty receiver list|const group: no value to repeat|"
      "range needs :=|range: too many targets|"
      "unterminated (string|rune|raw string) literal|invalid UTF-8|byte order mark past the start|NUL byte",
      std::regex::extended);
  return std::regex_match(m, known);
}

TEST(Corpus, StandardLibrary) {
  ASSERT_TRUE(fs::is_directory(kCorpus))
      << kCorpus << " is missing: scripts/deps.sh installs golang-1.19-src";
  std::vector<fs::path> files = corpusFiles();
  ASSERT_GT(files.size(), 1000u);
  int parsed = 0, failed = 0;
  std::map<std::string, int> reasons;
  for (size_t i = 0; i < files.size(); i += kStride) {
    std::ifstream in(files[i], std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string src = ss.str();
    auto start = std::chrono::steady_clock::now();
    try {
      Parser p(lex::Lex(src, files[i].string()));
      p.File();
      parsed++;
    } catch (const Error& e) {
      failed++;
      std::string m = e.what();
      EXPECT_TRUE(knownMessage(m)) << files[i] << ": " << m;
      reasons[m]++;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(secs, kSecondsPerFile) << files[i];
  }
  // The commonest failures: where the grammar could grow next.
  std::vector<std::pair<int, std::string>> top;
  for (auto& [m, n] : reasons) top.push_back({n, m});
  std::sort(top.rbegin(), top.rend());
  for (size_t k = 0; k < top.size() && k < 10; k++) printf("%6d %s\n", top[k].first, top[k].second.c_str());
  printf("parsed %d, failed %d\n", parsed, failed);
  EXPECT_GE(parsed, kParsedAtLeast);
}

}  // namespace
}  // namespace pellish
