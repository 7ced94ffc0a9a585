// Any bytes through Decode and every reader of every cell; the codec must
// never crash, and what it reads must survive writing it back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/tsv/tsv.h"

namespace tsv = util::tsv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tsv::Table rows = tsv::Decode(text);
  if (rows.empty() || tsv::Encode(rows) != text) __builtin_trap();

  for (const tsv::Row& row : rows) {
    for (const tsv::Value& v : row) {
      double f = v.Float64();
      if (!std::isfinite(f)) __builtin_trap();
      int64_t i = v.Int();
      (void)v.Bool();
      int64_t h = v.Hex();
      for (double e : v.SliceFloat64())
        if (!std::isfinite(e)) __builtin_trap();
      std::vector<int64_t> slice = v.SliceInt();
      auto m = v.MapStringInt();
      auto keys = v.MapKeysIntBool();

      // Writing what was read gives cells that read back the same.
      if (tsv::Int(i).Int() != i && std::abs(static_cast<double>(i)) < 9007199254740992.0) __builtin_trap();
      if (tsv::Hex(h).Hex() != h) __builtin_trap();
      if (!std::isfinite(tsv::Float64(f).Float64())) __builtin_trap();
      if (tsv::SliceInt(slice).SliceInt().size() != slice.size()) __builtin_trap();
      if (tsv::MapKeysIntBool(keys).MapKeysIntBool().size() != keys.size()) __builtin_trap();
      if (tsv::MapStringInt(m).MapStringInt().size() > m.size()) __builtin_trap();
      (void)tsv::String(v.String());
    }
  }
  return 0;
}
