#pragma once
// Building blocks of the planets: the current noise field with its fractal
// sum, ways of turning noise at the face centres into face values, and
// filters over the values, vertices and edges of a sphere mesh.
#include <vector>

#include "art/planets/rng.h"
#include "platform/noise.h"
#include "gfx/shape.h"

namespace art::planets {

// Replaces the current noise with one seeded by one Int() of rng.
void nextNoise(RNG& rng);
// The current noise at (x, y, z), normalised to 0..1.
double noiseAt(double x, double y, double z);
// n octaves of the current noise, each from -1 to 1 at its weight, halved in
// weight and doubled in frequency per octave; 0 for n <= 0.
double osnF(double x, double y, double z, int n);
double osnF(const gfx::Point& p, int n);

// osnF worked out one octave at a time, with bounds on the final sum, so a
// test against a threshold can stop once the octaves left cannot change its
// answer. The sum is formed exactly as osnF forms it. The bounds take every
// octave still to come as adding between -1.03 and 1.03 times its weight: the
// normalised noise lies in 0..1, and the margin covers the last digits of its
// range and the rounding of the sum, which is far smaller.
class OctaveSum {
 public:
  OctaveSum(const gfx::Point& p, int n) : OctaveSum(p.X, p.Y, p.Z, n) {}
  OctaveSum(double x, double y, double z, int n);
  bool done() const { return left_ <= 0; }
  // Adds the next octave.
  void next() {
    if (left_ <= 0) return;
    double v = noise_->Normalized(x_, y_, z_);
    sum_ += (v - 0.5) * 2 * weight_;
    x_ *= 2;
    y_ *= 2;
    z_ *= 2;
    left_weight_ -= weight_;
    weight_ *= 0.5;
    reach_ = kReach * left_weight_;
    left_--;
  }
  // All octaves; then sum() is osnF.
  double finish() {
    while (!done()) next();
    return sum_;
  }
  double sum() const { return sum_; }
  double lo() const { return sum_ - reach_; }
  double hi() const { return sum_ + reach_; }
  // Whether the final sum is > t (or >= t when orEqual); stops early where it can.
  bool above(double t, bool orEqual) {
    while (!done()) {
      if (orEqual ? hi() < t : hi() <= t) return false;
      if (orEqual ? lo() >= t : lo() > t) return true;
      next();
    }
    return orEqual ? sum_ >= t : sum_ > t;
  }

 private:
  static constexpr double kReach = 1.03;
  double x_, y_, z_;
  int left_;
  const platform::noise::OpenSimplex* noise_;
  // weight_ is 1 / div of osnF; the weights are powers of two, so scaling by
  // them is exact and equals osnF's division.
  double sum_ = 0, weight_ = 1, left_weight_ = 0, reach_ = 0;
};

// Value = value where osnF(centre * detail, its) > cutoff, else 0.
void cellsSimplex(gfx::Shape& s, int value, double detail, int its, double cutoff);
// As cellsSimplex with value 1, sampled at the centre turned about Y by
// centre.y * spin: slanted bands.
void cellsSimplexSwirl(gfx::Shape& s, double spin, double detail, int its, double cutoff);
// Value = the region 1..values whose shifted one-octave field is strongest.
void cellsSimplexStarts(gfx::Shape& s, double detail, int values);
// Value = the layer of `values` (end entries widened) picked by the field.
// Does nothing for an empty list.
void cellsSimplexLayers(gfx::Shape& s, const std::vector<int>& values, double detail, int its);

// One synchronous step: a face with at least `target` neighbours of larger
// value takes the largest of them.
void cellsRemoveGaps(gfx::Shape& s, int target);
// Twists the vertices about Y by -y * mag and puts them back on the unit
// sphere; vertices at one position stay together. Centres are not updated.
void cellsSwirl(gfx::Shape& s, double mag);
// Hides (OverrideColor -2) the edges whose midpoint lies in low noise.
void removeEdges(gfx::Shape& s);
// River lines along the region borders left in Value by cellsSimplexStarts.
void addRiversGradient(gfx::Shape& s);
// addRiversGradient without its closing Calc, for a generator that finishes
// the shape itself.
void markRivers(gfx::Shape& s);

}  // namespace art::planets
