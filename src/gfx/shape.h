#pragma once
// Meshes of polygonal faces. Each face is a closed loop of edges with a fan
// of triangles; Calc links every edge to the face across it, so a mesh can be
// drawn with back faces culled and its silhouette outlined in the horizon
// colour. Faces and edges are owned through unique_ptr, so the neighbour and
// triangle pointers stay valid while the lists grow or the shape moves.
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/matrix/matrix.h"
#include "gfx/point/point.h"

namespace gfx {

// Whether a palette index draws: index 0 and indices past the end draw nothing.
inline bool InPalette(const std::vector<int64_t>& palette, int index) {
  return index > 0 && static_cast<size_t>(index) < palette.size();
}

// Something drawn after a mesh, in the mesh's palette.
class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void Draw(const std::vector<int64_t>& palette) = 0;
};

struct Face;

struct Edge {
  Point A, B;
  // A palette index replacing the computed colour; 0 means none.
  int OverrideColor = 0;
  // The face across this edge; after Calc never null (unmatched edges get the
  // shape's shared empty face, which is never visible).
  Face* Neighbor = nullptr;
  // Palette indices with the neighbour visible, and with it hidden.
  int color = 0;
  int horizonColor = 0;
  uint32_t key = 0;
  // The end points' numbers in the shape's point table; -1 none.
  int32_t NA = -1, NB = -1;

  Edge() = default;
  Edge(const Point& a, const Point& b) : A(a), B(b) {}
  // Independent of the edge's direction.
  uint32_t calcKey() const;
};

// calcKey of an edge whose end points have the keys ka and kb.
uint32_t EdgeKey(uint32_t ka, uint32_t kb);

struct Face {
  // What every Draw reads of a face comes first, to share its cache lines.
  // A closed loop: each edge ends where the next one starts.
  std::vector<std::unique_ptr<Edge>> Edges;
  // Fan triangles pointing at the edges' points; rebuilt by Calc.
  std::vector<Tri> tris;
  int64_t N = 0;  // face group handed to the engine
  bool Visible = false;
  // Palette indices; -1 stands for the face's own Value.
  int CellColor = 0, RegionColor = 0, HorizonColor = 0;
  int Value = 0;
  int Tmp = 0;
  Point Center;
  uint32_t centerKey = 0;
  std::shared_ptr<Drawable> Deco;  // never drawn by the mesh itself

  Edge& AddEdge(const Point& a, const Point& b);
  // Centre, then triangles.
  void Calc();
  // Key of the centre, computed afresh.
  uint32_t Key() const;
};

// A face from a loop of at least three points (copied into its own edges).
// Throws std::invalid_argument "not enough points" for fewer than three and
// "something is wrong" when the loop gives no triangle.
std::unique_ptr<Face> FaceFromPoints(const std::vector<Point>& ps);

struct Shape {
  std::vector<std::unique_ptr<Face>> Faces;
  // Every face counts as visible and no occluders are queued.
  bool Transparent = false;
  // Colour words by palette index; index 0 and indices past the end draw nothing.
  std::vector<int64_t> Palette;
  std::shared_ptr<Drawable> Deco;

  // Recomputes centres, triangles, neighbours and edge colours from the
  // faces' edges, values and colour indices; may run again after they change.
  // Prints "goodbad <good> <bad>" on standard output when edges are unmatched.
  void Calc();
  // Only the edge colours of Calc: for a caller that has changed values,
  // colour indices or override colours since the last Calc, but no point,
  // edge or face (so centres, triangles and neighbours stand).
  void CalcColors() { calcColors(); }
  void SetFaceN(int64_t n);
  void SetColors(int cell, int region, int horizon);
  // Marks the faces that face the viewer under the current transform.
  void UpdateVisible();
  // Culls, draws each edge once (in the horizon colour where the face across
  // it is hidden), queues the visible faces' triangles as occluders, then Deco.
  // Each distinct point Calc found is projected once per call.
  void Draw();

  // How far the mesh reaches as of the last Calc: along its x axis (the
  // largest |x| of its points) and away from it (the largest sqrt(y^2 + z^2)).
  // A mesh spinning about that axis stays inside both at every angle.
  struct AxisReach {
    double Along = 0, Around = 0;
  };
  AxisReach Reach() const { return reach_; }

 private:
  AxisReach reach_;
  // Numbers every distinct point (equal in all bits) of the edges and their
  // triangles, and lays the faces, edges and triangles out flat by number, so
  // that Draw projects a point shared by faces once and walks no pointers.
  void calcPoints();
  // Draws from the flat tables; false, having queued nothing, when they no
  // longer describe Faces (a face added or changed in size since Calc).
  bool drawFlat();
  // The plain walk: every edge end and corner projected where it is used.
  void drawEachUse();

  struct FlatFace {
    Face* face = nullptr;
    int32_t firstEdge = 0, edges = 0, firstTri = 0, tris = 0;
  };
  struct FlatEdge {
    const Edge* edge = nullptr;
    int32_t a = 0, b = 0;        // point numbers
    int32_t neighbor = -1;       // face number; -1 for none or the empty face
    bool neighborDraws = false;  // when both show, the face across draws it
  };
  bool flat_ = false;
  std::vector<FlatFace> flatFaces_;
  std::vector<FlatEdge> flatEdges_;
  std::vector<int32_t> flatTris_;  // three point numbers each
  std::vector<Point> points_;      // by number
  std::vector<Point> projected_;
  std::vector<uint8_t> visible_;
  std::vector<int64_t> faceN_;  // the faces' groups, read while culling
  // Links the edges through the keys that Calc has just stored in them.
  void calcNeighbors();
  void calcColors();
  // The one face every unmatched edge points to.
  std::unique_ptr<Face> empty_;
};

}  // namespace gfx
