#pragma once
// The random source a planet generator draws from. The game hands in a
// generator seeded from the star, so a planet looks the same every time.
#include <cstdint>

namespace art::planets {

class RNG {
 public:
  virtual ~RNG() = default;
  virtual double Float64() = 0;
  // A non-negative 31-bit value.
  virtual int64_t Int() = 0;
  // Int() mod n.
  virtual int64_t Intn(int64_t n) = 0;
  // min + Int() mod (max - min): max itself is excluded.
  virtual int64_t Random(int64_t min, int64_t max) = 0;
  // min + Int() / (2^31 - 1) * (max - min): max itself can come up.
  virtual double Randomf(double min, double max) = 0;
};

}  // namespace art::planets
