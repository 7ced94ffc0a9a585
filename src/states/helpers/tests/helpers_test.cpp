#include "states/helpers/helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "art/shapes/shapes.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "gfx/tests/engine_fixture.h"
#include "ui/dev/dev.h"

namespace {

namespace dev = ui::dev;
namespace helpers = states::helpers;
using gfx::rect::Rect;
using ui::grid::Choice;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// A player with coins at a star.
struct World {
  models::GameP g = models::NewGame();
  int64_t star = 0, player = 0;
  World() {
    auto s = std::make_shared<models::Item>();
    s->IsLocation = true;
    s->Name = "Vega";
    star = g->Add(s);
    auto p = std::make_shared<models::Item>();
    p->IsActor = true;
    p->AtLocation = star;
    p->Coins = 1234567;
    player = g->Add(p);
    g->Player = player;
  }
  int64_t ship(const char* name, int64_t attack, int64_t shield, int64_t damage) {
    auto o = std::make_shared<models::Item>();
    o->IsShip = o->IsWarship = true;
    o->Name = name;
    o->Klass = "cutter";
    o->Attack = attack;
    o->Shield = shield;
    o->Damage = damage;
    o->OwnerN = o->SwarmTo = player;
    return g->Add(o);
  }
};

// A small action that does nothing of its own.
struct Idle : helpers::SmallAction {
  using SmallAction::SmallAction;
  void Lerp(double) override {}
};

// A screen that counts clicks into its pending order.
struct Counter : helpers::OrderState {
  using OrderState::OrderState;
  int64_t count = 0;
  std::vector<Choice> items() override {
    std::vector<Choice> cells;
    cells.push_back(helpers::HeaderLabel("head", "things", helpers::kGrey, 1, 12));
    Choice add;
    add.Name = "add";
    add.Body = "add";
    add.W = 3;
    add.H = 2;
    add.Badge = count > 0 ? std::to_string(count) : "";
    add.Callback = helpers::Bind(this, &Counter::add, "thing", 2);
    cells.push_back(add);
    cells.push_back(helpers::ClearCell("clear", "Clear", helpers::Bind(this, &Counter::reset), count == 0));
    cells.push_back(helpers::TotalCell(count > 0 ? std::to_string(count) + " things" : ""));
    cells.push_back(helpers::CommitCell("buy", "Buy", helpers::Bind(this, &Counter::commit), count == 0));
    return cells;
  }
  void add(const std::string&, int64_t v) {
    count += v;
    Rebuild();
  }
  void reset() {
    count = 0;
    Rebuild();
  }
  void commit() {
    game->AddAction(std::make_shared<Idle>(game, game->Player));
  }
};

struct Prev : models::State {
  int loops = 0;
  void Draw(const Rect&) override {}
  void Loop(double) override { loops++; }
};

class HelpersTest : public gfx::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dev::btn().clear();
    dev::btnc().clear();
    dev::btnp().clear();
  }
  void TearDown() override {
    dev::btnp().clear();
    EngineTest::TearDown();
  }
  static void clickAt(const Rect& r) {
    dev::Event({lorrik::kMotion, 0, r.CenterX(), r.CenterY(), 0});
    dev::Event({lorrik::kDown, 0, 0, 0, lorrik::kMouseLeft});
  }
  // One tick as the driver runs it, through the game's current screen.
  static void tick(models::Game& g) {
    if (auto s = g.State) s->Loop(1.0 / 60);
    if (auto s = g.State) s->Draw({-200, -128, 400, 256});
    dev::Tick();
  }
  static std::shared_ptr<Counter> open(World& w, models::StateP prev) {
    auto s = std::make_shared<Counter>(w.g.get(), std::move(prev));
    s->Build("Things");
    w.g->State = s;
    return s;
  }
};

TEST_F(HelpersTest, BottomRowAndHeaderCells) {
  int n = 0;
  struct Case {
    Choice c;
    const char* name;
    int64_t x, y, w, color;
    bool label, disabled;
    double size;
  } cases[] = {
      {helpers::ClearCell("clear", "Clear", [&n] { n++; }, true), "clear", 1, 8, 3, 0xFF5555, false, true, 0},
      {helpers::TotalCell("2 ships, $3"), "total", 4, 8, 6, 0xFFFFFF, true, false, 12},
      {helpers::CommitCell("buy", "Buy", [&n] { n++; }, false), "buy", 10, 8, 3, 0x55FF55, false, false, 0},
      {helpers::HeaderLabel("h", "in fleet", 0xFF5555, 7, 6), "h", 7, 1, 6, 0xFF5555, true, false, 8},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(k.c.Name, k.name);
    EXPECT_EQ(k.c.X, k.x) << k.name;
    EXPECT_EQ(k.c.Y, k.y) << k.name;
    EXPECT_EQ(k.c.W, k.w) << k.name;
    EXPECT_EQ(k.c.H, 1) << k.name;
    EXPECT_EQ(k.c.Color, k.color) << k.name;
    EXPECT_EQ(k.c.Label, k.label) << k.name;
    EXPECT_EQ(k.c.Disabled, k.disabled) << k.name;
    EXPECT_EQ(k.c.Size, k.size) << k.name;
  }
  // Placed in the body rectangle where the frame puts them.
  std::vector<Choice> row;
  for (const auto& k : cases) row.push_back(k.c);
  auto g = ui::grid::New(row, std::nullopt, 12, 8, "", std::nullopt);
  EXPECT_NEAR(g->Find("clear")->rect.X, -120, 1e-9);
  EXPECT_NEAR(g->Find("clear")->rect.Right(), -66, 1e-9);
  EXPECT_NEAR(g->Find("total")->rect.X, -58, 1e-9);
  EXPECT_NEAR(g->Find("total")->rect.Right(), 58, 1e-9);
  EXPECT_NEAR(g->Find("buy")->rect.X, 66, 1e-9);
  EXPECT_NEAR(g->Find("buy")->rect.Right(), 120, 1e-9);
  EXPECT_NEAR(g->Find("buy")->rect.Y, -100, 1e-9);
}

TEST_F(HelpersTest, ShipColumnSlots) {
  World w;
  int64_t a = w.ship("Ada", 3, 8, 3), b = w.ship("Bo", 1, 0, 0);
  std::vector<Choice> cells;
  std::vector<int64_t> filled;
  helpers::AddShipColumn(cells, w.g.get(), "inSwarm-", 7, {a, 999, b},
                         [&](Choice& c, const models::Item& s) {
                           c.Color = helpers::kBlue;
                           filled.push_back(s.N);
                         });
  ASSERT_EQ(cells.size(), 6u);
  const int64_t xs[] = {7, 10, 7, 10, 7, 10}, ys[] = {2, 2, 4, 4, 6, 6};
  for (size_t i = 0; i < 6; i++) {
    EXPECT_EQ(cells[i].Name, "inSwarm-" + std::to_string(i));
    EXPECT_EQ(cells[i].X, xs[i]);
    EXPECT_EQ(cells[i].Y, ys[i]);
    EXPECT_EQ(cells[i].W, 3);
    EXPECT_EQ(cells[i].H, 2);
    EXPECT_EQ(cells[i].Label, i != 0 && i != 2) << i;  // the missing ship's slot is blank too
  }
  EXPECT_EQ(cells[0].Header, "Ada 62%");
  EXPECT_EQ(cells[2].Header, "Bo 0%");  // no shield: no division
  EXPECT_TRUE(cells[0].Draw);
  EXPECT_EQ(cells[0].Color, helpers::kBlue);
  EXPECT_EQ(cells[1].Header, "");
  EXPECT_EQ(filled, (std::vector<int64_t>{a, b}));
}

TEST(Helpers, HealthAndStrength) {
  struct Case {
    int64_t shield, damage, want;
  } cases[] = {
      {8, 3, 62}, {8, 0, 100}, {8, 8, 0}, {8, 10, -25}, {0, 3, 0}, {-5, 1, 0},
      {kMax, kMin, 1},  // saturates instead of overflowing
      {1, kMin, kMax},
  };
  for (const auto& k : cases) {
    models::Item s;
    s.Shield = k.shield;
    s.Damage = k.damage;
    EXPECT_EQ(helpers::Health(s), k.want) << k.shield << " " << k.damage;
  }

  World w;
  int64_t weak = w.ship("w", 1, 1, 0), strong = w.ship("s", 9, 1, 0), tieLow = w.ship("t1", 5, 1, 0),
          tieHigh = w.ship("t2", 5, 1, 0);
  std::vector<int64_t> ships = {tieHigh, 12345, weak, tieLow, strong};
  helpers::SortByStrength(*w.g, ships);
  EXPECT_EQ(ships, (std::vector<int64_t>{strong, tieLow, tieHigh, weak, 12345}));
}

TEST_F(HelpersTest, OrderScreenTitleCellsAndRebuild) {
  World w;
  auto prev = std::make_shared<Prev>();
  auto s = open(w, prev);
  EXPECT_EQ(s->grid->title, "Things|$1,234,567");
  EXPECT_EQ(s->grid->cols, 12);
  EXPECT_EQ(s->grid->rows, 8);
  EXPECT_EQ(s->grid->back->Text, "back");

  // Drawn into the body rectangle whatever the view.
  tick(*w.g);
  EXPECT_TRUE(s->grid->rect.Equals({-128, -100, 256, 200}));
  const Choice* add = s->grid->Find("add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->Y, 2);  // the free cell goes below the header row
  Rect placed = add->rect;
  EXPECT_TRUE(s->grid->Find("clear")->Disabled);
  EXPECT_TRUE(s->grid->Find("buy")->Disabled);
  EXPECT_EQ(s->grid->Find("total")->Body, "");

  clickAt(placed);
  tick(*w.g);
  EXPECT_EQ(s->count, 2);
  EXPECT_EQ(s->grid->Find("add")->Badge, "2");
  EXPECT_TRUE(s->grid->Find("add")->rect.Equals(placed));
  EXPECT_FALSE(s->grid->Find("clear")->Disabled);
  EXPECT_EQ(s->grid->Find("total")->Body, "2 things");
  EXPECT_EQ(s->grid->Find("head")->Body, "things");

  clickAt(s->grid->Find("clear")->rect);
  tick(*w.g);
  EXPECT_EQ(s->count, 0);
  EXPECT_TRUE(s->grid->Find("buy")->Disabled);
  EXPECT_EQ(w.g->State, s);
  EXPECT_TRUE(w.g->Actions.empty());
}

// Game::State is the only owner of the screen when back runs: the screen
// goes away during its own Loop (run under ASan).
TEST_F(HelpersTest, BackReturnsToPrevAndFreesTheScreen) {
  World w;
  auto prev = std::make_shared<Prev>();
  std::weak_ptr<Counter> gone;
  {
    auto s = open(w, prev);
    gone = s;
    tick(*w.g);
    clickAt(s->grid->Find("add")->rect);
    tick(*w.g);
  }
  int64_t coins = w.g->PlayerItem()->Coins;
  dev::Event({lorrik::kDown, 0, 0, 0, lorrik::kMouseRight});
  tick(*w.g);
  EXPECT_EQ(w.g->State, prev);
  EXPECT_EQ(prev->loops, 1);  // the zero-time Loop of Goto
  EXPECT_TRUE(gone.expired());
  EXPECT_TRUE(w.g->Actions.empty());
  EXPECT_EQ(w.g->PlayerItem()->Coins, coins);
}

TEST_F(HelpersTest, CommitQueuesTheActionAndTheScreenStays) {
  World w;
  auto s = open(w, std::make_shared<Prev>());
  tick(*w.g);
  clickAt(s->grid->Find("add")->rect);
  tick(*w.g);
  clickAt(s->grid->Find("buy")->rect);
  tick(*w.g);
  ASSERT_EQ(w.g->Actions.size(), 1u);
  EXPECT_EQ(w.g->State, s);

  models::About a = w.g->Actions[0]->About();
  EXPECT_EQ(a.Category, "");
  EXPECT_EQ(a.ActorN, w.player);
  EXPECT_EQ(a.At, w.star);
  EXPECT_EQ(a.To, 0);
  EXPECT_EQ(a.Duration, 0);
  w.g->Scale = 0.5;
  w.g->Actions[0]->Zoom();
  EXPECT_EQ(w.g->Scale, 1);
  lorrik::ClearInstructions();
  w.g->Actions[0]->Draw(0.5);
  EXPECT_TRUE(ins().empty());

  Idle orphan(w.g.get(), 999);  // an actor that is gone
  EXPECT_EQ(orphan.About().At, 0);
  orphan.Zoom();
}

// Records the transform a mesh is drawn under: its decoration runs last, inside the thumbnail's Push.
struct Recorder : gfx::Drawable {
  std::vector<gfx::matrix::Matrix> seen;
  void Draw(const std::vector<int64_t>&) override { seen.push_back(gfx::Top()); }
};

// The turning and scaling part of a transform, without where it moves to.
std::vector<double> linear(const gfx::matrix::Matrix& m) {
  std::vector<double> out;
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) out.push_back(std::round(m[size_t(i)] * 1e9) / 1e9);
  return out;
}

class ThumbTest : public gfx::testing::EngineTest {
 protected:
  void TearDown() override {
    gfx::text::SetDrawHook({});
    EngineTest::TearDown();
  }
  static std::unique_ptr<gfx::Shape> sphere() {
    auto s = art::shapes::NewGeodesicSphere(2);
    s->Palette = {0, 0x224466, 0x88ccff};
    s->SetColors(1, 1, 2);
    s->Calc();
    return s;
  }
  static bool allFinite() {
    for (const auto& in : ins())
      for (const auto& p : {in.P1, in.P2, in.P3})
        if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) return false;
    return true;
  }
};

TEST_F(ThumbTest, TwoShipsOfOneClassTurnInStep) {
  // The class's level-1 mesh comes from the game's cache.
  World w;
  std::shared_ptr<gfx::Shape> s = sphere();
  auto rec = std::make_shared<Recorder>();
  s->Deco = rec;
  w.g->Shapes["cutter:1"] = s;
  Rect a{-100, 0, 40, 36}, b{20, -60, 40, 36};
  for (double t : {3.3, 11.3, 5.3}) {
    w.g->T = t;
    helpers::DrawShipThumb(w.g.get(), w.player, "cutter", 0, a);
    helpers::ShipThumb(w.g.get(), "cutter")(b);
  }
  ASSERT_EQ(rec->seen.size(), 6u);
  EXPECT_GT(ins().size(), 0u);
  auto now = linear(rec->seen[0]);
  EXPECT_EQ(now, linear(rec->seen[1]));              // two cells, one angle
  EXPECT_NE(rec->seen[0][3], rec->seen[1][3]);       // each in its own place
  auto whole = linear(rec->seen[2]);                 // a turn takes 8 seconds
  for (size_t i = 0; i < now.size(); i++) EXPECT_NEAR(whole[i], now[i], 1e-6);
  EXPECT_NE(linear(rec->seen[4]), now);              // a quarter turn later
}

TEST(ThumbScale, CappedByTheMeshsReachInItsRoom) {
  // The shipyard's first card, 54 by 44, centred on (-93, 52): (W + H) / 6
  // is 98/6. Headers and footers of size 6 take 7 units at the top and the
  // bottom, which leaves 15 up and down; the side margins leave 24 either
  // side, and the mark's corner lies 16 right of the centre and 11 below.
  // Without perspective, a reach is its own.
  const Rect cell{-120, 30, 54, 44};
  ui::grid::PictureRoom bands{cell, 67, 37, -117, -69, false, 0, 0};
  ui::grid::PictureRoom plain{cell, 74, 30, -117, -69, false, 0, 0};
  ui::grid::PictureRoom checked = plain;
  checked.Mark = true;
  checked.MarkX = -77;
  checked.MarkY = 41;
  const double base = 98.0 / 6;
  struct Case {
    const char* what;
    double along, around;
    const ui::grid::PictureRoom& room;
    double scale;
  } cases[] = {
      {"a cutter between the bands", 0.483, 0.980, bands, base},
      {"a taller one reaching into them", 1.0, 0.864, bands, 15},
      {"a wide flat hull above the mark", 0.241, 1.0, checked, base},
      {"a round one beside the mark", 1.0, 1.0, checked, 16},
      {"a wide one, higher above the mark", 0.7, 1.2, checked, 11 / 0.7},
      {"a tall thin one beside it", 1.4, 0.1, checked, 22 / 1.4},
      {"too wide for the side margins", 0.1, 1.6, plain, 24 / 1.6},
      {"no mesh", 0, 0, checked, base},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(helpers::ThumbScale({c.along, c.around}, c.room, 0), c.scale, 1e-9) << c.what;
  // The perspective takes a point turned toward the eye further out: the
  // ship of the line, whose box clears the bands, would reach 16.3 units up
  // with its end turned toward the eye, (52 + 0.885 s) 512 / (512 - 0.864 s)
  // - 52, so it is drawn where that is 15; the cutter keeps its size.
  EXPECT_NEAR(helpers::ThumbScale({0.885, 0.864}, bands, 0), base, 1e-12);
  EXPECT_NEAR(helpers::ThumbScale({0.885, 0.864}, bands, 512), 512 * 15 / (0.885 * 512 + 0.864 * 67), 1e-9);
  EXPECT_EQ(helpers::ThumbScale({0.483, 0.980}, bands, 512), base);
  // A cell of no size: no picture, at any reach.
  EXPECT_EQ(helpers::ThumbScale({1, 1}, ui::grid::RoomFor(Rect{}), 512), 0);
  EXPECT_EQ(helpers::ThumbScale({0, 0}, ui::grid::RoomFor(Rect{}), 0), 0);
}

// A drum around the x axis, `along` to either end and `around` from the
// axis: its rims are where both reaches meet, the worst case for the
// perspective.
std::shared_ptr<gfx::Shape> drum(double along, double around) {
  auto s = std::make_shared<gfx::Shape>();
  constexpr int n = 24;
  auto at = [&](double x, int k) {
    double a = 2 * std::numbers::pi * k / n;
    return gfx::Point{x, around * std::cos(a), around * std::sin(a)};
  };
  for (int k = 0; k < n; k++) s->Faces.push_back(gfx::FaceFromPoints({at(along, k), at(along, k + 1), at(-along, k + 1), at(-along, k)}));
  s->Transparent = true;  // every edge drawn, at every angle
  s->Palette = {0, 0x224466, 0x88ccff};
  s->SetColors(1, 1, 2);
  ::testing::internal::CaptureStdout();  // its open rims
  s->Calc();
  ::testing::internal::GetCapturedStdout();
  return s;
}

TEST_F(ThumbTest, ATurningShipsLinesStayOffItsCellsTextsThroughThePerspective) {
  // A drum as tall and wide as the ship of the line, in the shipyard's
  // bottom left card, between a header and a footer of size 6: at (W + H) / 6
  // its box would clear them, but its near rim, drawn larger, would cross
  // the footer. Over a whole turn every line it draws stays between the
  // bands and inside the side margins, and comes close to the footer's.
  World w;
  w.g->Shapes["cutter:1"] = drum(0.885, 0.864);
  Choice c;
  c.Name = "ship";
  c.X = 1, c.Y = 6, c.W = 3, c.H = 2;
  c.Header = "$500,000";
  c.Footer = "ship of the line";
  c.Size = 6;
  c.Label = true;  // no border
  auto grid = ui::grid::New({c}, std::nullopt, 12, 8, "", std::nullopt);
  const Rect body{-128, -100, 256, 200};
  lorrik::ClearInstructions();
  grid->Draw(body);
  const size_t texts = ins().size();
  grid->items[0].Draw = helpers::ShipThumb(w.g.get(), "cutter");
  const Rect r = grid->Find("ship")->rect;
  ASSERT_EQ(r.CenterY(), -52);
  double closest = 1e9;
  for (double t = 0; t < 8; t += 1.0 / 16) {
    w.g->T = t;
    lorrik::ClearInstructions();
    grid->Draw(body);
    ASSERT_GT(ins().size(), texts + 24);
    for (size_t n = texts; n < ins().size(); n++)
      for (const auto& p : {ins()[n].P1, ins()[n].P2}) {
        EXPECT_LE(p.Y, r.Top() - 7 + 1e-4) << t;
        EXPECT_GE(p.Y, r.Bottom() + 7 - 1e-4) << t;
        EXPECT_GE(p.X, r.X + 3 - 1e-4) << t;
        EXPECT_LE(p.X, r.Right() - 3 + 1e-4) << t;
        closest = std::min(closest, p.Y - (r.Bottom() + 7));
      }
  }
  EXPECT_LT(closest, 0.25);
}

TEST_F(ThumbTest, GoodIconsSwayOutOfStep) {
  World w;
  w.g->T = 0.3;
  struct Drawn {
    std::string text;
    gfx::text::Options o;
    gfx::matrix::Matrix top;
  };
  std::vector<Drawn> drawn;
  gfx::text::SetDrawHook([&drawn](std::string_view t, const gfx::text::Options& o, const gfx::matrix::Matrix& m) {
    drawn.push_back({std::string(t), o, m});
  });
  Rect a{-100, 0, 40, 36}, b{20, -60, 20, 20};
  helpers::DrawEmojiThumb(w.g.get(), 0, "bananas", 0, a);
  helpers::DrawEmojiThumb(w.g.get(), 0, "bananas", 0, b);
  helpers::DrawEmojiThumb(w.g.get(), 0, "bananas", 1, a);
  helpers::DrawEmojiThumb(w.g.get(), 0, "bananas", 0, Rect{});
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].text, "{bananas}");
  EXPECT_EQ(drawn[0].o.Size, 0);  // all options zero: centred, size 8, white
  EXPECT_EQ(drawn[0].o.Align, 0);
  EXPECT_EQ(drawn[0].o.Color, 0);
  EXPECT_EQ(linear(drawn[0].top), linear(drawn[1].top));  // same value, same sway, any cell size
  EXPECT_EQ(linear(drawn[0].top), linear(drawn[3].top));
  EXPECT_NE(linear(drawn[0].top), linear(drawn[2].top));  // another value sways out of step
  EXPECT_FALSE(ins().empty());
}

TEST_F(ThumbTest, ZeroRectangleKeepsTheTransformAndQueuesOnlyFiniteLines) {
  World w;
  auto s = sphere();
  w.g->Shapes["cutter:1"] = std::shared_ptr<gfx::Shape>(sphere());
  int depth = gfx::StackDepth();
  auto top = gfx::Top();
  helpers::DrawShapeThumb(s.get(), 1.5, Rect{});
  helpers::DrawShipThumb(w.g.get(), w.player, "cutter", 0, Rect{});
  helpers::DrawShipThumb(w.g.get(), w.player, "noSuchClass", 0, Rect{0, 0, 30, 30});
  helpers::DrawShapeThumb(nullptr, 1.5, Rect{0, 0, 30, 30});
  helpers::DrawEmojiThumb(w.g.get(), 0, "goats", 3, Rect{});
  helpers::DrawEmojiThumb(w.g.get(), 0, "not a good", 3, Rect{});
  helpers::ShipThumb(w.g.get(), "brig")(Rect{});
  helpers::EmojiThumb(nullptr, "gems", 1)(Rect{});
  EXPECT_EQ(gfx::StackDepth(), depth);
  EXPECT_EQ(gfx::Top(), top);
  EXPECT_TRUE(allFinite());
}

}  // namespace
