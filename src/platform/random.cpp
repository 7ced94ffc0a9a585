/*
 * Keeps one process-wide xoshiro256** state, built on first use from std::random_device mixed with
 * the clock, and derives every result from Uint64. Seed refills the four state words by successive
 * splitmix steps from a fixed seed, so one seed always gives one sequence. While Script has set a
 * list, Intn and Float64 serve that list and do not advance the state, so draws after a script
 * match an unscripted run from the same seed.
 */
#include "platform/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace platform::random {

namespace {

struct Xoshiro {
  uint64_t s[4];
};

// Advances x in place, so successive calls on one seed yield the successive state words.
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

void seedState(Xoshiro& g, uint64_t seed) {
  for (auto& w : g.s) w = splitmix(seed);
}

uint64_t unpredictableSeed() {
  std::random_device rd;
  uint64_t seed = (uint64_t(rd()) << 32) ^ rd();
  seed ^= uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
  return seed;
}

// The state is built on the first call; a later Seed replaces it wholesale.
Xoshiro& gen() {
  static Xoshiro g = [] {
    Xoshiro x{};
    seedState(x, unpredictableSeed());
    return x;
  }();
  return g;
}

// The scripted results; checked by one flag so the hook costs nothing when off.
struct Scripted {
  bool on = false;
  std::vector<int64_t> intns;
  std::vector<double> floats;
  size_t nextInt = 0, nextFloat = 0;
};

Scripted& script() {
  static Scripted s;
  return s;
}

template <typename T>
T serve(const std::vector<T>& list, size_t& next) {
  // Precondition: list is non-empty, which both callers check. Past the end the last entry is
  // served again and next stops moving.
  T v = list[next < list.size() ? next : list.size() - 1];
  if (next < list.size()) ++next;
  return v;
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Seed(uint64_t seed) { seedState(gen(), seed); }

uint64_t Uint64() {
  auto& s = gen().s;
  // The output is taken from s[1] before the update; the xor, shift and rotate steps then advance
  // all four words.
  uint64_t result = rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

uint32_t Uint32() { return static_cast<uint32_t>(Uint64() >> 32); }

int32_t Int31() { return static_cast<int32_t>(Uint64() >> 33); }

void Script(std::vector<int64_t> intns, std::vector<double> floats) {
  auto& s = script();
  s.intns = std::move(intns);
  s.floats = std::move(floats);
  s.nextInt = s.nextFloat = 0;
  // An empty pair of lists turns the script off, which is how ScriptOff works.
  s.on = !s.intns.empty() || !s.floats.empty();
}

void ScriptOff() { Script({}, {}); }

int64_t Intn(int64_t n) {
  // This check runs before the script is read, so a non-positive n consumes no scripted entry.
  if (n <= 0) return 0;
  if (auto& s = script(); s.on && !s.intns.empty()) {
    return std::clamp<int64_t>(serve(s.intns, s.nextInt), 0, n - 1);
  }
  uint64_t un = static_cast<uint64_t>(n);
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % un;
  uint64_t v;
  do v = Uint64();
  while (v >= limit);
  return static_cast<int64_t>(v % un);
}

double Float64() {
  if (auto& s = script(); s.on && !s.floats.empty()) {
    double v = serve(s.floats, s.nextFloat);
    if (!(v >= 0)) return 0;  // NaN too
    return v < 1 ? v : std::nextafter(1.0, 0.0);
  }
  // The top 53 bits scaled by 2^-53 give multiples of 2^-53 in [0, 1), never 1.
  return static_cast<double>(Uint64() >> 11) * 0x1.0p-53;
}

}  // namespace platform::random
