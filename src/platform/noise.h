#pragma once
// Seeded 3-D OpenSimplex noise (the 2014 algorithm: stretch -1/6, squish 1/3,
// 24 gradients, a 256-entry permutation shuffled from a 64-bit seed). Raw
// values lie in about [-0.9871, 0.9869]; the field is smooth everywhere.
#include <array>
#include <cstdint>

namespace platform::noise {

class OpenSimplex {
 public:
  explicit OpenSimplex(int64_t seed = 0);

  // The raw noise value at (x, y, z).
  double Eval(double x, double y, double z) const;
  // The raw value brought to [0, 1]: (raw + 0.9871048542519545) * 0.506595297177236.
  double Normalized(double x, double y, double z) const;
  // The same sum as Eval, taken over every lattice point near (x, y, z)
  // without the shortcut that picks the few in reach. Slow; for checking.
  double EvalEveryPoint(double x, double y, double z) const;

 private:
  double eval(double x, double y, double z) const;
  double extrapolate(int64_t xsb, int64_t ysb, int64_t zsb, double dx, double dy, double dz) const;

  std::array<uint8_t, 256> perm_{};
  std::array<uint8_t, 256> permGradIndex_{};
};

}  // namespace platform::noise
