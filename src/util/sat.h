#pragma once
// 64-bit integer arithmetic that saturates instead of overflowing: saved
// numbers may hold any value.
#include <cstdint>
#include <limits>

namespace util {

inline constexpr int64_t kSatMax = std::numeric_limits<int64_t>::max();
inline constexpr int64_t kSatMin = std::numeric_limits<int64_t>::min();

inline int64_t AddSat(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kSatMax : kSatMin;
  return r;
}

inline int64_t MulSat(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? kSatMin : kSatMax;
  return r;
}

inline int64_t NegSat(int64_t v) { return v == kSatMin ? kSatMax : -v; }

inline int64_t AbsSat(int64_t v) { return v < 0 ? NegSat(v) : v; }

}  // namespace util
