// Lex and parse throughput over a real corpus, and a const group whose
// repeated value holds shared nodes.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../src/pellish/tests/lexer.cpp"
#include "pellish/parser.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string>& corpus() {
  static const std::vector<std::string> files = [] {
    std::vector<fs::path> paths;
    for (const auto& e : fs::recursive_directory_iterator("/usr/share/go-1.19/src"))
      if (e.is_regular_file() && e.path().extension() == ".go") paths.push_back(e.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> out;
    for (const auto& p : paths) {
      std::ifstream in(p, std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      out.push_back(ss.str());
    }
    return out;
  }();
  return files;
}

int64_t parseAll(const std::vector<std::string>& files, bool parse) {
  int64_t ok = 0;
  for (const std::string& src : files) {
    std::vector<pellish::Token> tokens = pellish::lex::Lex(src);
    if (!parse) {
      ok += int64_t(tokens.size());
      continue;
    }
    try {
      pellish::Parser p(std::move(tokens));
      ok += int64_t(p.File().size());
    } catch (const pellish::Error&) {
    }
  }
  return ok;
}

int64_t bytes(const std::vector<std::string>& files) {
  int64_t n = 0;
  for (const std::string& s : files) n += int64_t(s.size());
  return n;
}

void BM_Lex(benchmark::State& state) {
  const auto& files = corpus();
  for (auto _ : state) benchmark::DoNotOptimize(parseAll(files, false));
  state.SetBytesProcessed(state.iterations() * bytes(files));
}
BENCHMARK(BM_Lex)->Unit(benchmark::kMillisecond);

void BM_LexAndParse(benchmark::State& state) {
  const auto& files = corpus();
  for (auto _ : state) benchmark::DoNotOptimize(parseAll(files, true));
  state.SetBytesProcessed(state.iterations() * bytes(files));
}
BENCHMARK(BM_LexAndParse)->Unit(benchmark::kMillisecond);

// A const group whose first value is a closure with parameters of nested
// function types, each level's type shared by two parameters, followed by
// state.range(0) name-only lines: each line copies the value. Copied as a
// tree the value would double with each level of nesting.
std::string constGroup(int depth, int lines) {
  std::string type = "int";
  for (int i = 0; i < depth; i++) type = "func(a, b " + type + ")";
  std::string src = "const (\n\tA = func(x, y " + type + ") int { return iota }\n";
  for (int i = 0; i < lines; i++) src += "\tB" + std::to_string(i) + "\n";
  return src + ")\n";
}

void BM_ConstGroup(benchmark::State& state) {
  // Keep freed memory in the process between iterations: otherwise each
  // iteration of the big groups pays for faulting its ~100 MB in afresh,
  // which on a virtual machine costs more than the parse.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  std::string src = constGroup(40, int(state.range(0)));
  size_t nodes = 0;
  for (auto _ : state) {
    pellish::Parser p(pellish::lex::Lex(src));
    benchmark::DoNotOptimize(p.File());
    nodes = p.Nodes().Size();
  }
  state.counters["nodes"] = double(nodes);
  state.counters["nodes/s"] =
      benchmark::Counter(double(nodes) * double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ConstGroup)
    ->RangeMultiplier(4)
    ->Range(16, 4096)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
