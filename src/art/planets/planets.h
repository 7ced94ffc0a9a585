#pragma once
// The six planet generators. Each draws every random choice from the RNG it
// is given, so a seed always gives the same planet; the caller sets Palette.
#include <memory>
#include <vector>

#include "art/planets/rng.h"
#include "gfx/shape.h"

namespace art::planets {

struct Ring {
  int detail = 0;  // segments
  double radius = 0;
  int color = 0;  // palette index
};

// A decoration on one face.
struct Thing {
  const gfx::Face* face = nullptr;
  int color = 0;
  bool dot = false;      // a point light at the face centre
  double circleR = 0;    // a circle around the face centre; 0 none
};

// Rings, the atmosphere circle and the surface things of a planet; drawn
// after the mesh.
class Deco : public gfx::Drawable {
 public:
  std::vector<Ring> rings;
  std::vector<Ring> atmos;
  std::vector<Thing> greeble;
  void Draw(const std::vector<int64_t>& palette) override;
};

std::unique_ptr<gfx::Shape> NewTerra(RNG& rng, int scale);
std::unique_ptr<gfx::Shape> NewGaseous(RNG& rng, int scale);
std::unique_ptr<gfx::Shape> NewLayered(RNG& rng, int scale);
std::unique_ptr<gfx::Shape> NewRivers(RNG& rng, int scale);
std::unique_ptr<gfx::Shape> NewRocky(RNG& rng, int scale);
std::unique_ptr<gfx::Shape> NewRough(RNG& rng, int scale);

// A geodesic, hexagonal or latitude-longitude sphere, by rng.Intn(3).
std::unique_ptr<gfx::Shape> anySphere(RNG& rng, int depth);

// The larger of 8 * detail and 12.
int calcDetail(int detail);
void addRings(RNG& rng, gfx::Shape& cells, Deco& deco, int detail);
void addAtmosphere(RNG& rng, gfx::Shape& cells, Deco& deco, int detail);
void addCityLights(gfx::Shape& cells, Deco& deco, int color, double detail, int its, double minNoise);
void addCityCircles(gfx::Shape& cells, Deco& deco, int color, double detail, int its, double cutOff);
void addCraters(gfx::Shape& cells, Deco& deco, int color, double minRadius, double maxRadius,
                double detail, int its, double cutOff);

// A circle of n segments (0 means 12) around p in the plane normal to norm.
// Any normal is drawn, also one along the x axis or the zero vector.
void nCircle(int64_t c, const gfx::Point& p, const gfx::Point& norm, double r, int n, int64_t faceN);

}  // namespace art::planets
