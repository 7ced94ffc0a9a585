#include "data/designs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/ships/ships.h"
#include "platform/random.h"

namespace {

using art::ships::SpecToShape;

struct Design {
  std::string name;
  const art::ships::Spec* spec;
  std::vector<int> details;
};

std::vector<Design> everyDesign() {
  std::vector<Design> out;
  for (const auto& [key, spec] : data::SHIP_SPECS()) out.push_back({key, spec.get(), {2, 3, 4}});
  out.push_back({"starport", data::STARPORT_SPEC().get(), {3, 4, 5}});
  return out;
}

TEST(Designs, TableHoldsTheClasses) {
  const auto& specs = data::SHIP_SPECS();
  std::set<std::string> keys;
  for (const auto& [key, spec] : specs) {
    keys.insert(key);
    EXPECT_EQ(spec->Name, key);
  }
  EXPECT_EQ(keys, (std::set<std::string>{"pod", "beast", "cutter", "brig", "sloop", "post", "frigate",
                                         "frigateX2", "frigateX3", "greatFrigate", "greatFrigateX2",
                                         "shipLine", "shipLineX2", "warShip"}));
  EXPECT_EQ(specs.count("gunBrig"), 0u);
  // Roots hang chunks through a null entry 0, or hang nothing (the pod).
  for (const auto& [key, spec] : specs) {
    const auto& chunks = spec->Chunk->Chunks;
    if (key == "pod") {
      EXPECT_TRUE(chunks.empty());
    } else {
      ASSERT_GE(chunks.size(), 2u) << key;
      EXPECT_EQ(chunks[0], nullptr) << key;
    }
  }
  // Spot checks of the transcription.
  const auto& post = *specs.at("post");
  EXPECT_TRUE(post.Spike);
  EXPECT_FALSE(post.Conify);
  EXPECT_EQ(post.Chunk->Chunks[3]->Sides, 12);
  EXPECT_EQ(post.Chunk->Chunks[3]->TranslateXY, 1.414);
  const auto& port = *data::STARPORT_SPEC();
  EXPECT_EQ(port.Chunk->Parts[0].RTop, 6.5);
  EXPECT_EQ(port.Chunk->Parts[0].RBot, 4.5);
  EXPECT_TRUE(port.Chunk->Parts[0].IsPrimary);
  EXPECT_EQ(port.Chunk->Chunks[1]->TranslateZ, -1);
}

TEST(Designs, EveryDesignBuildsClosedAtEveryDetail) {
  platform::random::Seed(5);
  for (const Design& d : everyDesign()) {
    for (int detail : d.details) {
      SCOPED_TRACE(d.name + " detail " + std::to_string(detail));
      std::unique_ptr<gfx::Shape> s;
      ASSERT_NO_THROW(s = SpecToShape(*d.spec, detail));
      ASSERT_FALSE(s->Faces.empty());
      EXPECT_FALSE(s->Transparent);
      EXPECT_TRUE(s->Palette.empty());
      int unmatched = 0;
      double farthest = 0;
      for (const auto& f : s->Faces) {
        EXPECT_EQ(f->CellColor, 2);
        EXPECT_EQ(f->RegionColor, 2);
        EXPECT_EQ(f->HorizonColor, 3);
        for (const auto& e : f->Edges) {
          ASSERT_NE(e->Neighbor, nullptr);
          if (e->Neighbor->Edges.empty()) unmatched++;
          farthest = std::max(farthest, std::sqrt(e->A.Dot(e->A)));
          EXPECT_TRUE(std::isfinite(e->A.X) && std::isfinite(e->A.Y) && std::isfinite(e->A.Z));
        }
      }
      EXPECT_EQ(unmatched, 0);
      EXPECT_NEAR(farthest, 1.0, 1e-9);
      auto* deco = dynamic_cast<art::ships::GreebleDeco*>(s->Deco.get());
      ASSERT_NE(deco, nullptr);
      bool greebles = d.spec->LineGreeble || d.spec->PointGreeble;
      EXPECT_EQ(!deco->items.empty(), greebles);
      for (const auto& g : deco->items) {
        EXPECT_EQ(g.color, (g.a == g.b) ? 4 : 1);
        EXPECT_EQ(g.faceN, g.face->N);
      }
    }
  }
}

TEST(Designs, StarPortPylonsPerDetail) {
  // Hull and cone are two face groups; each pylon adds three parts and a
  // connector. Detail 3 halves the ten-sided hull to five sides.
  for (auto [detail, pylons, pylonSides] : {std::tuple{3, 5, 4}, {4, 10, 8}, {5, 10, 8}}) {
    auto s = SpecToShape(*data::STARPORT_SPEC(), detail);
    std::set<int64_t> groups;
    for (const auto& f : s->Faces) groups.insert(f->N);
    EXPECT_EQ(groups.size(), static_cast<size_t>(2 + 4 * pylons)) << detail;
    // The pylon cups: triangles at their tops, pylonSides per cup, two cups per pylon.
    // The hull cone has one triangle per hull side.
    int tris = 0;
    for (const auto& f : s->Faces)
      if (f->Edges.size() == 3) tris++;
    int hullSides = detail == 3 ? 5 : 10;
    EXPECT_EQ(tris, hullSides + pylons * 2 * pylonSides) << detail;
  }
}

TEST(Designs, BrokenDesignsFailNamingDesignAndChunk) {
  using art::ships::Chunk;
  using art::ships::Part;
  using art::ships::Spec;
  auto hull = [] {
    auto c = std::make_shared<Chunk>();
    c->Sides = 4;
    c->Parts = {Part{true, 1, 1, 1, art::ships::kCylinder}};
    return c;
  };
  auto pylon = std::make_shared<Chunk>();
  pylon->Sides = 4;
  pylon->TranslateXY = 1;
  pylon->Parts = {Part{true, 0.5, 0.5, 1, art::ships::kCylinder}};
  auto noPrimary = std::make_shared<Chunk>(*pylon);
  noPrimary->Parts = {Part{false, 0.5, 0.5, 1, art::ships::kCylinder}};
  auto badStyle = std::make_shared<Chunk>(*pylon);
  badStyle->Parts[0].Style = 7;

  struct Case {
    const char* what;
    std::vector<int> sidesN;
    std::shared_ptr<const Chunk> sub;
    std::string message;
  };
  const Case cases[] = {
      {"too few SidesN", {0, 1}, pylon, "design \"broken\", chunk root: side 2 has no entry"},
      {"index past Chunks", {0, 1, 2, 0}, pylon, "design \"broken\", chunk root: side 2 names chunk 2"},
      {"negative index", {-1, 0, 0, 0}, pylon, "side 0 names chunk -1"},
      {"hung chunk without primary", {1, 0, 0, 0}, noPrimary, "design \"broken\", chunk root/1: a hung chunk"},
      {"unknown style", {1, 0, 0, 0}, badStyle, "design \"broken\", chunk root/1: part 0: unknown style 7"},
  };
  for (const Case& c : cases) {
    auto root = hull();
    root->SidesN = c.sidesN;
    root->Chunks = {nullptr, c.sub};
    Spec spec;
    spec.Name = "broken";
    spec.Chunk = root;
    try {
      SpecToShape(spec, 4);
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const art::ships::DesignError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

}  // namespace
