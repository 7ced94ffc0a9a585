#pragma once
// Building blocks of the planets: the current noise field with its fractal
// sum, ways of turning noise at the face centres into face values, and
// filters over the values, vertices and edges of a sphere mesh.
#include <vector>

#include "art/planets/rng.h"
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

}  // namespace art::planets
