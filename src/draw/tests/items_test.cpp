#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "draw/draw.h"
#include "draw/tests/fixture.h"
#include "gfx/colors/colors.h"

namespace draw::testing {
namespace {

using lorrik::vpu::kFlatLine;
using lorrik::vpu::kTriangle;
using lorrik::vpu::kZLine;
constexpr double kPi = std::numbers::pi;

std::set<std::string> keys(const models::Game& g) {
  std::set<std::string> out;
  for (const auto& [k, s] : g.Shapes) out.insert(k);
  return out;
}

bool near(double a, double b, double eps = 1e-4) { return std::abs(a - b) < eps; }

// A line whose ends lie at (ax, ay) and (bx, by), either way round.
bool hasLine(const std::vector<Instruction>& v, double ax, double ay, double bx, double by, double eps = 1e-3) {
  for (const auto& i : v) {
    if (near(i.P1.X, ax, eps) && near(i.P1.Y, ay, eps) && near(i.P2.X, bx, eps) && near(i.P2.Y, by, eps)) return true;
    if (near(i.P2.X, ax, eps) && near(i.P2.Y, ay, eps) && near(i.P1.X, bx, eps) && near(i.P1.Y, by, eps)) return true;
  }
  return false;
}

using Cameras = DrawTest;

TEST_F(Cameras, ScaleAndWhereEachPutsAPoint) {
  CameraDefault(*g);
  EXPECT_EQ(g->Scale, MapScale);
  auto p = gfx::ToScreen(100, -50);
  EXPECT_TRUE(p.Ok);
  EXPECT_DOUBLE_EQ(p.X, 3.2);
  EXPECT_DOUBLE_EQ(p.Y, -1.6);

  gfx::Reset();
  CameraAttack(*g, 2);
  EXPECT_EQ(g->Scale, 1);
  p = gfx::ToScreen(100, 0);
  EXPECT_EQ(p.X, 0);
  EXPECT_EQ(p.Y, 0);
  EXPECT_EQ(gfx::ToScreen(110, 5).X, 10);

  // A number naming nothing still sets the zoom, and moves nothing.
  gfx::Reset();
  CameraAttack(*g, 99);
  EXPECT_EQ(g->Scale, 1);
  EXPECT_EQ(gfx::ToScreen(7, 8).X, 7);

  // The chase view: the item ahead on the centre line, what lies far behind
  // it behind the eye.
  gfx::Reset();
  item(2).TmpA = kPi / 2;  // heading +y
  CameraFly(*g, 2);
  EXPECT_EQ(g->Scale, 0);
  p = gfx::ToScreen(100, 0);
  EXPECT_TRUE(p.Ok);
  EXPECT_NEAR(p.X, 0, 1e-9);
  EXPECT_LT(p.Y, 0);  // below the horizon: the eye is up and behind
  auto ahead = gfx::ToScreen(100, 30), right = gfx::ToScreen(110, 0);
  EXPECT_TRUE(ahead.Ok);
  EXPECT_GT(ahead.Y, p.Y);
  EXPECT_GT(right.X, 0);  // heading +y, so +x is to the right
  EXPECT_FALSE(gfx::ToScreen(100, -2000).Ok);
}

using Figures = DrawTest;

TEST_F(Figures, DrawStarDrawsNPlusOneLines) {
  struct Case {
    int n;
    double ainc;
    size_t lines;
    double a0, a1;  // angles of the first line's ends
  } cases[] = {
      {5, kPi / 2, 6, kPi / 2, kPi / 2 + 2 * 2 * kPi / 5},  // pentagram
      {4, kPi / 4, 5, kPi / 4, kPi / 4 + kPi / 2},         // square
      {2, -1, 6, kPi / 2, kPi / 2 + 2 * 2 * kPi / 5},      // below 3: five points; -1: pi/2
      {7, 0, 8, 0, 3 * 2 * kPi / 7},
  };
  for (const auto& c : cases) {
    lorrik::ClearInstructions();
    drawStar(0x123456, 10, 20, 5, c.n, c.ainc);
    auto v = ofType(kZLine);
    ASSERT_EQ(v.size(), c.lines) << c.n;
    EXPECT_EQ(ins().size(), c.lines);
    EXPECT_NEAR(v[0].P1.X, 10 + 5 * std::cos(c.a0), 1e-4) << c.n;
    EXPECT_NEAR(v[0].P1.Y, 20 + 5 * std::sin(c.a0), 1e-4) << c.n;
    EXPECT_NEAR(v[0].P2.X, 10 + 5 * std::cos(c.a1), 1e-4) << c.n;
    EXPECT_NEAR(v[0].P2.Y, 20 + 5 * std::sin(c.a1), 1e-4) << c.n;
    // The last line repeats the first: the outline is closed however it is cut.
    EXPECT_TRUE(hasLine({v.back()}, v[0].P1.X, v[0].P1.Y, v[0].P2.X, v[0].P2.Y)) << c.n;
  }
}

TEST_F(Figures, ItemsLineRunsRimToRim) {
  items_line(0x336699, item(1), item(2));  // radii 4 and 3, 100 apart on x
  ASSERT_EQ(ins().size(), 1u);
  EXPECT_EQ(ins()[0].Type, kZLine);
  EXPECT_EQ(ins()[0].Color, 0x336699u);
  EXPECT_TRUE(hasLine(ins(), 4, 0, 97, 0));

  // Coincident items: no direction, no line (and nothing undefined).
  lorrik::ClearInstructions();
  item(4).X = item(1).X;
  item(4).Y = item(1).Y;
  items_line(0xFFFFFF, item(1), item(4));
  EXPECT_TRUE(ins().empty());
}


using Items = DrawTest;

// The zoom, and which meshes get drawn at which level: the cache keys tell.
TEST_F(Items, LevelsByScale) {
  auto ship = std::make_shared<models::Item>();
  ship->IsShip = true;
  ship->Klass = "beast";
  ship->AtLocation = 1;
  ship->OwnerN = 6;
  ship->X = 8;
  ship->Radius = 0.5;
  ship->Color = 0xFFFFFF;
  add(ship);  // 7, parked at the player's star
  item(1).Routes = {2};  // star 3 is no route neighbour of the port
  struct Case {
    double scale;
    std::set<std::string> keys;
  } cases[] = {
      {MapScale, {}},                                                  // all symbols
      {0.05, {"starport:0"}},                                           // zooming: the player's star is never a symbol
      {0.07, {"starport:0", "2:0", "3:0", "beast:0"}},                 // from 1/16 up, level-0 meshes; 4 unvisited
      {1, {"starport:2", "2:2", "3:2", "beast:2"}},                     // everything at level 2
      {0, {"starport:2", "2:1", "beast:1"}},                            // chase: here 2, neighbours and parked 1
  };
  for (const auto& c : cases) {
    g->Shapes.clear();
    gfx::Reset();
    g->Scale = c.scale;
    ItemsDraw(*g, g->Items, false);
    EXPECT_EQ(keys(*g), c.keys) << c.scale;
    EXPECT_EQ(gfx::StackDepth(), 0);
  }
}

TEST_F(Items, MapSymbolsArrowAndRects) {
  auto locked = star(50, 50, 3, 0xFF0000, "locked");
  locked->IsLocked = true;
  int64_t lockedN = add(locked);
  auto off = star(7000, 0, 3, 0xFF0000, "off the map");  // 224 view units right: culled
  int64_t offN = add(off);
  item(offN).TmpRect = gfx::rect::Rect{1, 1, 1, 1};
  player().Visited[lockedN] = player().Visited[offN] = true;

  // The pointer to the right of the port: the arrow points left, away from it.
  CameraDefault(*g);
  ui::dev::MX = 50;
  ui::dev::MY = 0;
  g->T = 0.05;
  ItemsDraw(*g, g->Items, true);
  EXPECT_TRUE(ofType(kTriangle).empty());  // symbols only, no meshes
  EXPECT_TRUE(g->Shapes.empty());
  auto flat = ofType(kFlatLine);
  ASSERT_EQ(flat.size(), 3u);
  for (const auto& l : flat) {
    EXPECT_EQ(l.Color, 0xFFFFFFu);
    EXPECT_NEAR(l.P1.X, -3, 1e-4);  // the tip, 3 view units from the centre
    EXPECT_NEAR(l.P1.Y, 0, 1e-4);
  }
  EXPECT_TRUE(hasLine(flat, -3, 0, -12, 0));  // the shaft, 3a long
  // The pointer below: the arrow turns to point up.
  clear();
  ui::dev::MX = 0;
  ui::dev::MY = -50;
  ItemsDraw(*g, g->Items, true);
  EXPECT_TRUE(hasLine(ofType(kFlatLine), 0, 3, 0, 12));

  // Rectangles: drawn, locked and unvisited items keep theirs; culled lose it.
  ASSERT_TRUE(item(2).TmpRect);
  EXPECT_NEAR(item(2).TmpRect->X, 97 * MapScale, 1e-9);
  EXPECT_NEAR(item(2).TmpRect->W, 6 * MapScale, 1e-9);
  EXPECT_TRUE(item(lockedN).TmpRect);
  EXPECT_TRUE(item(4).TmpRect);
  EXPECT_FALSE(item(offN).TmpRect);

  // The player's port pulses: a star outline at the blinking colour, grown.
  int64_t pulse = gfx::colors::Blink(0.05, 0xFFFF00, true);
  ASSERT_NE(pulse, 0xFFFF00);
  size_t pulsed = 0;
  for (const auto& l : ofType(kZLine))
    if (l.Color == pulse) pulsed++;
  EXPECT_EQ(pulsed, 6u);
  // Without the blink: no arrow.
  clear();
  ItemsDraw(*g, g->Items, false);
  EXPECT_TRUE(ofType(kFlatLine).empty());
}

TEST_F(Items, CoinLabelsAndDimmedRivals) {
  auto sat = std::make_shared<models::Item>();
  sat->IsSatellite = true;
  sat->TeamN = 5;
  sat->AtLocation = 2;
  sat->Coins = 1234;
  sat->X = 100;
  sat->Y = 5;
  sat->Radius = 1;
  sat->Color = 0x55AAFF;
  add(sat);
  auto foreign = std::make_shared<models::Item>(*sat);
  foreign->TeamN = 99;
  add(foreign);
  auto rival = std::make_shared<models::Item>();
  rival->IsShip = true;
  rival->IsFlying = true;
  rival->OwnerN = 42;
  rival->AtLocation = 3;
  rival->X = 20;
  rival->Radius = 1;
  rival->Color = 0xFFFFFF;
  add(rival);
  auto mine = std::make_shared<models::Item>(*rival);
  mine->OwnerN = 6;
  mine->X = -20;
  mine->Color = 0x00FFFF;
  add(mine);

  item(3).IsWarzone = true;  // an own warzone with coins, and a foreign one
  item(3).TeamN = 5;
  item(3).Coins = 7;
  item(2).IsWarzone = true;
  item(2).Coins = 9;

  CameraDefault(*g);
  ItemsDraw(*g, g->Items, false);
  ASSERT_EQ(texts.size(), 2u);  // only the own satellite's and warzone's coins
  EXPECT_EQ(texts[0].text, "$7");
  EXPECT_EQ(texts[0].o.Y, 105);
  EXPECT_EQ(texts[1].text, "$1,234");
  EXPECT_EQ(texts[1].o.X, 100);
  EXPECT_EQ(texts[1].o.Y, 8);  // bottom at Y + Radius + 2
  EXPECT_EQ(texts[1].o.Size, 6);
  EXPECT_EQ(texts[1].o.Align, 0);
  EXPECT_EQ(texts[1].o.Valign, 1);
  EXPECT_EQ(texts[1].o.Color, 0x55AAFF);

  // Ships are triangles; a rival in flight at half brightness, the own not.
  std::map<uint32_t, int> byColor;
  for (const auto& l : ofType(kZLine)) byColor[l.Color]++;
  EXPECT_EQ(byColor[0x777777], 3);
  EXPECT_EQ(byColor[0xFFFFFF], 0);
  EXPECT_EQ(byColor[0x00FFFF], 3);
}

TEST_F(Items, RoutesFadeDotsAndPods) {
  item(2).Routes = {1, 3, 77};  // 77 names nothing (a save's)
  auto dots = [&] {
    std::vector<Instruction> out;
    for (const auto& l : ofType(kZLine))
      if (l.P1 == l.P2) out.push_back(l);
    return out;
  };
  // The map's zoom on an identity transform: symbols only, in galaxy units.
  g->Scale = MapScale;
  g->T = 0.375;  // a blink phase at which the dot is not white
  ItemsDraw(*g, g->Items, false);
  auto count = [&](uint32_t color, double ax, double ay, double bx, double by) {
    int n = 0;
    for (const auto& l : ofType(kZLine))
      if (l.Color == color && hasLine({l}, ax, ay, bx, by)) n++;
    return n;
  };
  const double k = 3 / std::sqrt(2.0);
  EXPECT_EQ(count(0xFF0000, 100 - k, k, k, 100 - k), 1);  // 2-3: one colour, drawn once
  EXPECT_EQ(count(0x222222, 4, 0, 97, 0), 1);             // 1-2: two colours
  EXPECT_EQ(count(0x202020, -4, 0, -97, 0), 1);           // 1-4: fading toward the unvisited star
  auto d = dots();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_NEAR(d[0].P1.X, -100, 1e-4);
  EXPECT_EQ(d[0].Color, static_cast<uint32_t>(gfx::colors::Blink(4 + 0.375, 0x00FF00, true)));

  // Riding an escape pod: only routes between visited stars, no dots.
  auto pod = std::make_shared<models::Item>();
  pod->IsPod = true;
  pod->OwnerN = 6;
  pod->AtLocation = 1;
  pod->Radius = 1;
  add(pod);
  clear();
  ItemsDraw(*g, g->Items, false);
  EXPECT_TRUE(dots().empty());
  EXPECT_EQ(count(0x202020, -4, 0, -97, 0), 0);
  EXPECT_EQ(count(0x222222, 4, 0, 97, 0), 1);
}

TEST_F(Items, RouteColours) {
  // Between visited stars of different colours 0x222222; of one colour that
  // colour, unless it is 0x555555 itself.
  struct Case {
    int64_t a, b, want;
  } cases[] = {{0xFF0000, 0xFF0000, 0xFF0000}, {0xFF0000, 0x00FF00, 0x222222}, {0x555555, 0x555555, 0x222222}};
  for (const auto& c : cases) {
    auto one = models::NewGame();
    auto a = star(0, 0, 1, c.a, "a"), b = star(10, 0, 1, c.b, "b");
    a->Routes = {2};
    b->Routes = {1};
    one->Add(a);
    one->Add(b);
    clear();
    gfx::Reset();
    one->Scale = MapScale;
    auto actor = std::make_shared<models::Item>();
    actor->Visited = {{1, true}, {2, true}};
    actor->AtLocation = 1;
    one->Player = one->Add(actor);
    ItemsDraw(*one, one->Items, false);
    int lines = 0;
    for (const auto& l : ofType(kZLine))
      if (hasLine({l}, 1, 0, 9, 0)) {
        EXPECT_EQ(l.Color, static_cast<uint32_t>(c.want));
        lines++;
      }
    EXPECT_EQ(lines, 1) << std::hex << c.a << " " << c.b;
  }
}

TEST_F(Items, PathFromTheNextHop) {
  struct Case {
    std::vector<int64_t> path;
    int64_t pathN;
    int lines;
  } cases[] = {
      {{1, 2, 3, 1}, 0, 2},   // 2-3, 3-1; the hop 1-2 is being flown
      {{1, 2, 3, 1}, 1, 1},   // 3-1
      {{1, 2, 3, 1}, 2, 0},   // one star left after PathN + 1
      {{}, 0, 0},
      {{1, 2, 88, 3}, 0, 0},  // a star naming nothing: its hops are skipped
      {{1, 2, 3, 1}, -9, 3},  // a save's nonsense index draws what there is
  };
  g->Scale = MapScale;
  for (const auto& c : cases) {
    player().Path = c.path;
    player().PathN = c.pathN;
    clear();
    gfx::Reset();
    ItemsDraw(*g, g->Items, false);
    int white = 0;
    for (const auto& l : ofType(kZLine))
      if (l.Color == 0xFFFFFF) white++;
    EXPECT_EQ(white, c.lines) << c.pathN;
  }
}

TEST_F(Items, NumbersNamingNothingAreSkipped) {
  g->Hints.push_back(std::make_shared<models::Hint>(models::Hint{true, 0, 1, 6, 999, "bananas", "", "sell", "", "to", "", false}));
  player().AtLocation = 555;  // a location that is gone
  for (double scale : {MapScale, 0.05, 1.0, 0.0}) {
    clear();
    gfx::Reset();
    g->Scale = scale;
    ItemsDraw(*g, g->Items, true);
    Hints(*g, 555, true);
    EXPECT_EQ(gfx::StackDepth(), 0);
  }
  // No player at all.
  g->Player = 0;
  clear();
  ItemsDraw(*g, g->Items, true);
  EXPECT_FALSE(ofType(kZLine).empty());  // the port is still drawn
}

using Cache = DrawTest;

TEST_F(Cache, KeysClampedLevelsAndReloads) {
  auto s2 = GetStarShape(*g, item(2), 2);
  ASSERT_TRUE(s2);
  EXPECT_EQ(GetStarShape(*g, item(2), 3), s2);
  EXPECT_EQ(GetStarShape(*g, item(2), -1), GetStarShape(*g, item(2), 0));
  EXPECT_NE(GetStarShape(*g, item(2), 0), s2);
  EXPECT_EQ(GetShipShapeByKlass(*g, "greatFrigateX2", 5), GetShipShape(*g, [] {
              models::Item i;
              i.Klass = "greatFrigateX2";
              return i;
            }(), 2));
  EXPECT_EQ(GetPortShape(*g, 9), GetPortShape(*g, 2));
  EXPECT_EQ(keys(*g), (std::set<std::string>{"2:0", "2:2", "greatFrigateX2:2", "starport:2"}));
  EXPECT_FALSE(s2->Faces.empty());
  EXPECT_EQ(s2->Palette.size(), 6u);

  // A reloaded game (same seed, empty cache) gets the very same planet.
  auto again = models::NewGame();
  auto copy = std::make_shared<models::Item>(item(2));
  auto r2 = GetStarShape(*again, *copy, 2);
  EXPECT_NE(r2, s2);
  EXPECT_EQ(r2->Palette, s2->Palette);
  ASSERT_EQ(r2->Faces.size(), s2->Faces.size());
  for (size_t i = 0; i < s2->Faces.size(); i++) EXPECT_EQ(r2->Faces[i]->Center, s2->Faces[i]->Center);
}

TEST_F(Cache, ClassWithoutDesignSaysSoOnce) {
  ::testing::internal::CaptureStdout();
  auto a = GetShipShapeByKlass(*g, "gunBrig", 1);
  auto b = GetShipShapeByKlass(*g, "gunBrig", 1);
  auto c = GetShipShapeByKlass(*g, "gunBrig", 2);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "OH NO SPEC MISSING gunBrig:1\nOH NO SPEC MISSING gunBrig:2\n");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(a->Faces.empty());
  // Drawing such a ship draws its symbol only, and says nothing more.
  auto ship = std::make_shared<models::Item>();
  ship->IsShip = true;
  ship->Klass = "gunBrig";
  ship->AtLocation = 1;
  ship->Radius = 1;
  ship->Color = 0xFFFFFF;
  add(ship);
  g->Scale = 1;
  ::testing::internal::CaptureStdout();
  ItemsDraw(*g, g->Items, false);
  ItemsDraw(*g, g->Items, false);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  (void)c;
}

TEST_F(Cache, WarmStarsBuildsLevelZeroPlanetsAheadWithoutChangingThem) {
  // Built ahead, a bounded few per call, and only what the zoom will draw.
  EXPECT_EQ(WarmStars(*g, 1), 1);
  EXPECT_EQ(keys(*g), (std::set<std::string>{"2:0"}));
  EXPECT_EQ(WarmStars(*g, 5), 1);
  EXPECT_EQ(WarmStars(*g, 5), 0);
  EXPECT_EQ(keys(*g), (std::set<std::string>{"2:0", "3:0"}));
  // The process-wide source is untouched, so ship colours come out the same.
  platform::random::Seed(3);
  WarmStars(*models::NewGame(), 5);
  auto warm = g->Shapes.at("2:0");
  auto fresh = models::NewGame();
  EXPECT_EQ(GetStarShape(*fresh, item(2), 0)->Palette, warm->Palette);
  uint32_t next = platform::random::Uint32();
  platform::random::Seed(3);
  EXPECT_EQ(platform::random::Uint32(), next);
}

}  // namespace
}  // namespace draw::testing
