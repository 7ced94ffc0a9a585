#pragma once
// Unit spheres that every planet starts from. Each is a finished mesh:
// centred on the origin, faces wound counter-clockwise seen from outside, all
// colour indices and values 0, one face group for the whole sphere (a fresh
// NextFaceN), Calc done. Give it a Palette and colour indices, run Calc again
// (edge colours are worked out from the faces' indices there), then Draw it
// under the current transform (radius 1: scale it to the size wanted):
//
//   auto s = art::shapes::NewGeodesicSphere(8);
//   s->Palette = {0, 0x224466, 0x88ccff};  // index 0 is never drawn
//   s->SetColors(1, 1, 2);                 // cell, region, horizon (silhouette)
//   s->Calc();
//   gfx::Push();
//   gfx::Translate(x, y, 0);
//   gfx::RotateY(t);
//   gfx::Scale(40);
//   s->Draw();
//   gfx::Pop();
#include <memory>

#include "gfx/shape.h"

namespace art::shapes {

// A subdivided icosahedron: 20 * F^2 triangles, F the number of parts each
// icosahedron edge is cut into (depth 4: 320, 8: 1280, 12: 2880). Depth is
// clamped to 1..16.
std::unique_ptr<gfx::Shape> NewGeodesicSphere(int depth);
// The dual of the geodesic sphere of that depth: one face per corner,
// 10 * F^2 + 2 faces, twelve of them pentagons, the rest hexagons. Its corners
// lie slightly inside the unit sphere. Uses two face-group numbers.
std::unique_ptr<gfx::Shape> NewHexasphere(int depth);
// Latitude-longitude bands of quadrilaterals between two fans of triangles
// around the poles on the y axis (depth 4: 210 faces, 8: 903, 12: 2080).
// Depth is clamped to 1..16.
std::unique_ptr<gfx::Shape> NewUVSphere(int depth);

}  // namespace art::shapes
