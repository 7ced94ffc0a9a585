/*
 * Checks the ship design tables through SpecToShape. Each design must read back as a fixed list of
 * text lines and build a closed, unit-radius shape at each detail level. The star port's face
 * groups and triangles must scale with detail, and malformed designs must throw a DesignError
 * naming the design and chunk. chunkLine and designLines turn a Spec into the compared lines.
 */
#include "data/designs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "art/ships/ships.h"
#include "platform/random.h"

namespace {

using art::ships::SpecToShape;

// A design to build: its key, a pointer into the shared pointers the spec tables keep, and the
// detail levels to try.
struct Design {
  std::string name;
  const art::ships::Spec* spec;
  std::vector<int> details;
};

std::vector<Design> everyDesign() {
  std::vector<Design> out;
  // Ships are built at details 2 to 4 and the star port at 3 to 5, so both pass through detail 3,
  // where the port's hull is halved.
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
  // gunBrig is a class in SHIPS but has no design of its own.
  EXPECT_EQ(specs.count("gunBrig"), 0u);
  // Roots hang chunks through a null entry 0, or hang nothing (the pod).
  for (const auto& [key, spec] : specs) {
    const auto& chunks = spec->Chunk->Chunks;
    if (key == "pod") {
      EXPECT_TRUE(chunks.empty());
    } else {
      ASSERT_GE(chunks.size(), 2u) << key;
      // SidesN values index Chunks, so a null entry 0 lets a side value of 0 hang nothing.
      EXPECT_EQ(chunks[0], nullptr) << key;
    }
  }
  // Spot checks of the transcription.
  const auto& post = *specs.at("post");
  EXPECT_TRUE(post.Spike);
  EXPECT_FALSE(post.Conify);
  EXPECT_EQ(post.Chunk->Chunks[3]->Sides, 12);
  // An exact comparison works because the same double literal is stored and compared.
  EXPECT_EQ(post.Chunk->Chunks[3]->TranslateXY, 1.414);
  const auto& port = *data::STARPORT_SPEC();
  EXPECT_EQ(port.Chunk->Parts[0].RTop, 6.5);
  EXPECT_EQ(port.Chunk->Parts[0].RBot, 4.5);
  EXPECT_TRUE(port.Chunk->Parts[0].IsPrimary);
  EXPECT_EQ(port.Chunk->Chunks[1]->TranslateZ, -1);
}

// One line per chunk, written as the design tables are: name, switches (root
// only), chunk, Sides, SidesN, scale, TranslateXY and TranslateZ (hung only),
// parts bottom to top as style RTop/RBot hHeight with (p) on the primary.
std::string num(double v) {
  // %g drops trailing zeros, so 2.0 prints as 2 and 0.5 as 0.5, matching the wanted lines.
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// For a hung chunk with Sides 8, scale 1, 1, 2, TranslateXY 4, TranslateZ -1 and one primary
// cylinder 1.5/0.5 of height 2, the line is 8|-|1, 1, 2|4|-1|cyl 1.5/0.5 h2 (p).
std::string chunkLine(const art::ships::Chunk& c, bool root) {
  static const char* styles[] = {"cyl", "cone", "cup"};
  std::string s = std::to_string(c.Sides) + "|";
  if (root) {
    for (size_t i = 0; i < c.SidesN.size(); i++) s += (i ? ", " : "") + std::to_string(c.SidesN[i]);
  } else {
    s += c.SidesN.empty() && c.Chunks.empty() ? "-" : "hangs chunks";
  }
  s += "|" + num(c.ScaleX) + ", " + num(c.ScaleY) + ", " + num(c.ScaleZ) + "|";
  s += root ? "-|-|" : num(c.TranslateXY) + "|" + num(c.TranslateZ) + "|";
  for (size_t i = 0; i < c.Parts.size(); i++) {
    const auto& p = c.Parts[i];
    s += i ? ", " : "";
    // A style outside 0..2 prints as ? rather than indexing past styles.
    s += (p.Style >= 0 && p.Style <= 2 ? styles[p.Style] : "?");
    s += " " + num(p.RTop) + "/" + num(p.RBot) + " h" + num(p.Height) + (p.IsPrimary ? " (p)" : "");
  }
  return s;
}

// Gives the root's line, then one line per Chunks entry from index 1, so the null entry 0 is never
// printed, while a null entry past 0 prints as null. Switches join in a fixed order, or none when
// all are off.
std::vector<std::string> designLines(const std::string& name, const art::ships::Spec& spec) {
  std::string sw;
  auto add = [&](bool on, const char* what) {
    if (on) sw += (sw.empty() ? "" : ", ") + std::string(what);
  };
  add(spec.Conify, "Conify");
  add(spec.Spike, "Spike");
  add(spec.FlipX, "FlipX");
  add(spec.FlipY, "FlipY");
  add(spec.FlipZ, "FlipZ");
  add(spec.LineGreeble, "LineGreeble");
  add(spec.PointGreeble, "PointGreeble");
  std::vector<std::string> out = {name + "|" + (sw.empty() ? "none" : sw) + "|root|" + chunkLine(*spec.Chunk, true)};
  const auto& chunks = spec.Chunk->Chunks;
  for (size_t i = 1; i < chunks.size(); i++)
    out.push_back(name + "||" + std::to_string(i) + "|" + (chunks[i] ? chunkLine(*chunks[i], false) : "null"));
  return out;
}

TEST(Designs, TranscribedAsTheTablesGiveThem) {
  const std::vector<std::string> want = {
      "starport|LineGreeble, PointGreeble|root|10|1, 1, 1, 1, 1, 1, 1, 1, 1, 1|1, 1, 2|-|-|cyl 6.5/4.5 h4 (p), cone 2/1.5 h8",
      "starport||1|8|-|1, 1, 2|4|-1|cup 0.5/0.5 h3, cyl 1.5/0.5 h2 (p), cup 0.5/2 h4",
      "pod|Conify, FlipX, FlipZ|root|5|0, 0, 0, 0, 0|0.5, 2, 2|-|-|cyl 2/1 h2, cyl 2/2 h1 (p), cone 0.5/2 h1",
      "beast|none|root|4|0, 2, 0, 2|1, 0.5, 2|-|-|cyl 1/2 h3 (p), cone 1/1 h4",
      "beast||1|3|-|2, 0.5, 0.5|2|1|cup 2/0.5 h3, cyl 1.5/2 h4 (p)",
      "beast||2|3|-|0.5, 2, 1|2|-1|cyl 0.5/0.5 h2 (p), cyl 2/2 h1",
      "cutter|none|root|4|0, 2, 0, 2|1, 0.5, 2|-|-|cyl 1/2 h3 (p), cone 1/1 h4",
      "cutter||1|3|-|2, 0.5, 0.5|2|1|cup 2/0.5 h3, cyl 1.5/2 h4 (p)",
      "cutter||2|3|-|0.5, 2, 1|2|-1|cyl 0.5/0.5 h2 (p), cyl 2/2 h1",
      "brig|Conify, Spike|root|5|1, 1, 0, 0, 1|0.5, 2, 1|-|-|cup 0.5/2 h4, cyl 1.5/0.5 h2 (p), cone 1/1.5 h4",
      "brig||1|6|-|1, 1, 0.5|2|-2|cyl 1/0.5 h4 (p), cyl 1/0.5 h2",
      "sloop|none|root|4|1, 2, 0, 2|2, 2, 0.5|-|-|cup 0.5/2 h2, cyl 0.5/0.5 h1 (p)",
      "sloop||1|4|-|0.5, 2, 1|1.414|-1|cyl 2/1 h1, cyl 2/0.5 h3 (p)",
      "sloop||2|4|-|0.5, 2, 2|4|2|cone 1.5/1.5 h2, cyl 1/1.5 h3 (p), cone 0.5/1 h3",
      "post|Spike|root|4|1, 2, 3, 2|1, 1, 2|-|-|cone 1/0.5 h2, cyl 1.5/1.5 h3 (p)",
      "post||1|4|-|0.5, 2, 2|3|0|cup 1.5/2 h2, cyl 1.5/1.5 h2 (p)",
      "post||2|4|-|2, 2, 0.5|3|1|cup 1.5/0.5 h2, cyl 1.5/2 h2 (p)",
      "post||3|12|-|1, 2, 1|1.414|-1|cyl 1/1 h3 (p), cup 0.5/1 h2",
      "frigate|Conify, Spike, LineGreeble|root|3|0, 2, 2|1, 0.5, 0.5|-|-|cyl 2/0.5 h1 (p)",
      "frigate||1|3|-|2, 2, 1|3|-2|cyl 0.5/1.5 h4 (p), cup 2/0.5 h4",
      "frigate||2|4|-|1, 2, 2|4|1|cyl 1/1.5 h2 (p), cup 1.5/0.5 h4",
      "frigateX2|LineGreeble|root|3|0, 2, 2|0.5, 2, 2|-|-|cone 1.5/1.5 h2, cyl 2/1.5 h4 (p), cone 1.5/1 h1",
      "frigateX2||1|6|-|0.5, 1, 1|3|1|cyl 1/0.5 h3 (p), cyl 2/1 h1",
      "frigateX2||2|12|-|0.5, 1, 1|2|1|cone 1/1.5 h1, cyl 0.5/1 h1 (p), cone 2/1 h3",
      "frigateX3|LineGreeble|root|4|1, 1, 0, 1|1, 0.5, 2|-|-|cone 1.5/1.5 h4, cyl 1/1.5 h4 (p), cone 1/1 h3",
      "frigateX3||1|8|-|1, 2, 2|3|-1|cyl 1.5/2 h4, cyl 2/1.5 h1 (p), cone 2/2 h3",
      "greatFrigate|Spike, LineGreeble|root|4|0, 2, 2, 2|0.5, 1, 2|-|-|cone 2/0.5 h3, cyl 1.5/1.5 h4 (p), cone 1/1.5 h2",
      "greatFrigate||1|4|-|0.5, 0.5, 1|1.414|1|cone 0.5/1 h2, cyl 1.5/2 h4 (p), cone 1/1.5 h4",
      "greatFrigate||2|12|-|2, 2, 1|2|0|cyl 0.5/0.5 h2, cyl 1.5/0.5 h3 (p)",
      "greatFrigateX2|Conify, LineGreeble, PointGreeble|root|3|0, 2, 2|0.5, 0.5, 0.5|-|-|cone 1/1.5 h4, cyl 1/1 h2 (p), cyl 2/1 h4",
      "greatFrigateX2||1|3|-|2, 0.5, 1|3|0|cyl 1.5/0.5 h1, cyl 2/1.5 h3 (p), cup 1/2 h4",
      "greatFrigateX2||2|8|-|0.5, 1, 0.5|3|1|cyl 0.5/1 h2 (p), cup 1.5/0.5 h4",
      "shipLine|Conify, Spike, LineGreeble, PointGreeble|root|4|1, 1, 2, 1|2, 1, 1|-|-|cone 0.5/1 h2, cyl 0.5/0.5 h4 (p)",
      "shipLine||1|12|-|0.5, 0.5, 2|4|2|cup 2/0.5 h2, cyl 0.5/2 h1 (p), cup 0.5/0.5 h2",
      "shipLine||2|12|-|1, 0.5, 2|3|2|cyl 1.5/1.5 h3, cyl 0.5/1.5 h2 (p)",
      "shipLineX2|Conify, Spike, LineGreeble, PointGreeble|root|5|1, 1, 0, 0, 1|2, 1, 1|-|-|cone 1/1.5 h1, cyl 1.5/1 h4 (p)",
      "shipLineX2||1|4|-|0.5, 2, 0.5|1.414|1|cup 1.5/0.5 h4, cyl 1/1.5 h2 (p), cup 2/1 h4",
      "warShip|LineGreeble, PointGreeble|root|4|1, 1, 1, 1|0.5, 1, 1|-|-|cone 1.5/1.5 h2, cyl 2/1.5 h4 (p), cone 2/1.5 h4",
      "warShip||1|12|-|0.5, 1, 1|2|1|cup 0.5/2 h2, cyl 2/0.5 h2 (p), cone 0.5/2 h1",
  };
  // The star port comes first, then the ships in the wanted list's order, not the map's sorted
  // order, so got lines up with want index by index.
  std::vector<std::string> got = designLines("starport", *data::STARPORT_SPEC());
  for (const char* key : {"pod", "beast", "cutter", "brig", "sloop", "post", "frigate", "frigateX2", "frigateX3",
                          "greatFrigate", "greatFrigateX2", "shipLine", "shipLineX2", "warShip"})
    for (const std::string& line : designLines(key, *data::SHIP_SPECS().at(key))) got.push_back(line);
  // Checking the count first keeps the loop from reading past got when a design gains or loses a
  // chunk.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) EXPECT_EQ(got[i], want[i]);
}

TEST(Designs, EveryDesignBuildsClosedAtEveryDetail) {
  // A fixed seed makes any random draws made while building repeat from run to run.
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
          // Every edge needs a neighbour, and a neighbour with an empty edge list counts as
          // unmatched, so zero unmatched means the mesh is closed.
          ASSERT_NE(e->Neighbor, nullptr);
          if (e->Neighbor->Edges.empty()) unmatched++;
          farthest = std::max(farthest, std::sqrt(e->A.Dot(e->A)));
          EXPECT_TRUE(std::isfinite(e->A.X) && std::isfinite(e->A.Y) && std::isfinite(e->A.Z));
        }
      }
      EXPECT_EQ(unmatched, 0);
      // The farthest vertex lies at distance 1 within 1e-9, so every shape comes out scaled to the
      // unit sphere.
      EXPECT_NEAR(farthest, 1.0, 1e-9);
      auto* deco = dynamic_cast<art::ships::GreebleDeco*>(s->Deco.get());
      ASSERT_NE(deco, nullptr);
      bool greebles = d.spec->LineGreeble || d.spec->PointGreeble;
      // Greeble items exist exactly when the spec turns on either greeble switch.
      EXPECT_EQ(!deco->items.empty(), greebles);
      for (const auto& g : deco->items) {
        // An item with equal ends has colour 4, and one with distinct ends has colour 1. Each
        // item's faceN must equal its face's group number N.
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
    // At detail 4 that is 2 + 4 * 10 = 42 groups, and at detail 3 it is 2 + 4 * 5 = 22.
    EXPECT_EQ(groups.size(), static_cast<size_t>(2 + 4 * pylons)) << detail;
    // The pylon cups: triangles at their tops, pylonSides per cup, two cups per pylon.
    // The hull cone has one triangle per hull side.
    int tris = 0;
    for (const auto& f : s->Faces)
      if (f->Edges.size() == 3) tris++;
    int hullSides = detail == 3 ? 5 : 10;
    // At detail 4 the count is 10 + 10 * 2 * 8 = 170, and at detail 3 it is 5 + 5 * 2 * 4 = 45.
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
  // Each case takes the working hull and changes one thing: a SidesN too short for four sides, an
  // index equal to the size of Chunks, a negative index, a hung chunk with no primary part, or an
  // unknown part style.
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
    // Entry 0 is null as in the real tables, so only index 1 names a chunk.
    root->Chunks = {nullptr, c.sub};
    Spec spec;
    spec.Name = "broken";
    spec.Chunk = root;
    try {
      SpecToShape(spec, 4);
      // Reached only when SpecToShape returns normally; any other exception type escapes the try
      // and fails the test.
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const art::ships::DesignError& e) {
      // Matches by substring, so a message may carry more text around the expected part.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

}  // namespace
