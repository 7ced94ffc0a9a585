// A screen of labels and a save-sized table through the codec.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "lorrik/lorrik.h"
#include "util/tsv/tsv.h"

namespace {

// 60 labels of 40 marked-up characters each: colours, a blinking code, an
// icon, letters, digits and punctuation.
std::vector<std::string> labels() {
  // Each label starts with the same markup followed by a number from 1000 to 1059.
  std::vector<std::string> out;
  for (int i = 0; i < 60; i++) {
    std::string s = "{#f80}Trade " + std::to_string(1000 + i) + "{/} coins: {!0f0}hot{/} {bananas} x3 (";
    while (gfx::text::Size(s + ")", 6).W < 40 * 3 - 1) s += static_cast<char>('A' + (i + s.size()) % 26);
    s += ")";
    out.push_back(s);
  }
  return out;
}

void BM_TextScreenOf60Labels(benchmark::State& state) {
  lorrik::SetSingle(lorrik::New(nullptr));
  gfx::Reset();
  std::vector<std::string> ls = labels();
  size_t cells = 0;
  // A width of 3 per cell is assumed, plus one: a width of 119 counts as 39 + 1 = 40 cells.
  for (const auto& l : ls) cells += static_cast<size_t>(gfx::text::Size(l, 6).W / 3 + 1);
  double t = 0;
  for (auto _ : state) {
    lorrik::ClearInstructions();
    for (int i = 0; i < 60; i++) {
      // Labels step down 4 units from y = 120, so the last one sits at -116. t advances 1/60 per
      // frame and is passed along for the blinking code.
      gfx::text::Draw(ls[static_cast<size_t>(i)], {-120.0, 120.0 - i * 4, 4, 1, -1, 0, t});
    }
    t += 1.0 / 60;
    benchmark::DoNotOptimize(lorrik::Instructions().data());
  }
  state.counters["cells"] = static_cast<double>(cells);
  // The "lines" counter reports the instructions queued by the final frame.
  state.counters["lines"] = static_cast<double>(lorrik::Instructions().size());
  lorrik::SetSingle(nullptr);
}
BENCHMARK(BM_TextScreenOf60Labels)->Unit(benchmark::kMicrosecond);

namespace tsv = util::tsv;

// The table has 200 rows of 57 cells: "ship", the row index, and then columns 2 to 56, whose kind
// is chosen by c % 6.
tsv::Table saveTable() {
  tsv::Table rows;
  for (int r = 0; r < 200; r++) {
    tsv::Row row;
    row.push_back(tsv::String("ship"));
    row.push_back(tsv::Int(r));
    for (int c = 2; c < 57; c++) {
      switch (c % 6) {
        case 0: row.push_back(tsv::Float64(r * 13.37 + c * 0.125)); break;
        case 1: row.push_back(tsv::Int(r * 1000 + c)); break;
        case 2: row.push_back(tsv::Hex(0x55aaff + r)); break;
        case 3: row.push_back(tsv::SliceInt({r, c, -1, 20})); break;
        // The Bool columns are c = 4, 10, 16 and so on, so the values alternate: c = 4 gives true,
        // 10 gives false, 16 gives true.
        case 4: row.push_back(tsv::Bool(c % 4 == 0)); break;
        default: row.push_back(tsv::String("Beta Hydri")); break;
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void BM_TsvRoundTrip200x57(benchmark::State& state) {
  tsv::Table rows = saveTable();
  size_t bytes = 0;
  for (auto _ : state) {
    // The table is built once before timing, so only Encode and Decode are measured here. bytes
    // keeps the encoded size from the last iteration.
    std::string text = tsv::Encode(rows);
    tsv::Table back = tsv::Decode(text);
    bytes = text.size();
    benchmark::DoNotOptimize(back.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TsvRoundTrip200x57)->Unit(benchmark::kMicrosecond);

// The same table written from values and read back into values, as a save
// and a load do.
void BM_TsvWriteAndReadCells200x57(benchmark::State& state) {
  for (auto _ : state) {
    // Unlike the round trip, saveTable runs inside the loop, so building the values is part of
    // what is timed.
    tsv::Table back = tsv::Decode(tsv::Encode(saveTable()));
    double sum = 0;
    for (const auto& row : back)
      for (size_t c = 2; c < row.size(); c++) {
        switch (c % 6) {
          case 0: sum += row[c].Float64(); break;
          case 1: sum += static_cast<double>(row[c].Int()); break;
          case 2: sum += static_cast<double>(row[c].Hex()); break;
          case 3: sum += static_cast<double>(row[c].SliceInt().size()); break;
          case 4: sum += row[c].Bool(); break;
          default: sum += static_cast<double>(row[c].String().size()); break;
        }
      }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TsvWriteAndReadCells200x57)->Unit(benchmark::kMicrosecond);

}  // namespace
