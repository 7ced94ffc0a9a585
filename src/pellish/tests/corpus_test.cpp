// The standard library of a language whose syntax the script language is a
// subset of: thousands of real files, none of which may crash, hang or fail
// with a message the parser does not define.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The package's own files under its src/ tree, as dpkg lists them: other
// packages that add files to the same tree leave the corpus alone.
const char* const kPackage = "golang-1.19-src";
const char* const kCorpus = "/usr/share/go-1.19/src/";

// How many files parse without error: raise these as the grammar grows;
// lower them only when files that parsed should not have.
#ifdef PELLISH_ASAN
// Sanitized builds run about one file in kSampleOneIn.
constexpr uint64_t kSampleOneIn = 5;
constexpr int kParsedAtLeast = 431;
#else
constexpr uint64_t kSampleOneIn = 1;
constexpr int kParsedAtLeast = 2097;
#endif

// Chosen by a hash of the path, so that a file's place in the list, which
// any other file added or removed shifts, does not decide it.
bool sampled(const std::string& path) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : path) h = (h ^ c) * 1099511628211ull;
  return h % kSampleOneIn == 0;
}

std::vector<std::string> corpusFiles() {
  std::vector<std::string> files;
  std::string cmd = std::string("dpkg -L ") + kPackage;
  FILE* list = popen(cmd.c_str(), "r");
  if (list == nullptr) return files;
  char* line = nullptr;
  size_t cap = 0;
  for (ssize_t n; (n = getline(&line, &cap, list)) > 0;) {
    std::string path(line, size_t(n));
    if (path.back() == '\n') path.pop_back();
    // The listing holds directories too, one of them named like a file.
    if (path.starts_with(kCorpus) && path.ends_with(".go") && fs::is_regular_file(path)) files.push_back(path);
  }
  free(line);
  pclose(list);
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
  std::vector<std::string> files = corpusFiles();
  ASSERT_GT(files.size(), 1000u) << kPackage << " lists too few files under " << kCorpus
                                 << ": scripts/deps.sh installs it";
  int parsed = 0, failed = 0;
  std::map<std::string, int> reasons;
  for (const std::string& file : files) {
    if (!sampled(file)) continue;
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string src = ss.str();
    auto start = std::chrono::steady_clock::now();
    try {
      Parser p(lex::Lex(src, file));
      p.File();
      parsed++;
    } catch (const Error& e) {
      failed++;
      std::string m = e.what();
      EXPECT_TRUE(knownMessage(m)) << file << ": " << m;
      reasons[m]++;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(secs, kSecondsPerFile) << file;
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
