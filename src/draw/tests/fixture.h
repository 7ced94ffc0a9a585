/*
 * Before each test, builds a game of four stars, a team and a player actor, and records every text
 * draw through a hook so that tests can find texts by their content with drawn(); drawn lines and
 * shapes are read back from lorrik's instruction list, filtered with ofType(). SetUp installs a
 * fresh lorrik singleton, resets gfx and seeds the random source with 7, and TearDown undoes the
 * hook, gfx and singleton again. clear() drops both records, so that one test can check several
 * frames separately.
 */
#pragma once
// A small hand-made galaxy and a headless engine for the renderer's tests.
//
//   4 (unvisited) -- 1 port -- 2 (red) -- 3 (red)
//                       \_______________/
// The player (actor 6 of team 5) stands at the port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "lorrik/lorrik.h"
#include "models/models.h"
#include "platform/random.h"
#include "ui/dev/dev.h"

namespace draw::testing {

using lorrik::vpu::Instruction;

struct Drawn {
  std::string text;
  gfx::text::Options o;
  gfx::matrix::Matrix top;
};

class DrawTest : public ::testing::Test {
 protected:
  models::GameP g = models::NewGame();
  std::vector<Drawn> texts;

  void SetUp() override {
    lorrik::SetSingle(lorrik::New(nullptr));
    gfx::Reset();
    platform::random::Seed(7);
    ui::dev::MX = ui::dev::MY = 0;
    // The hook captures this, so TearDown removes it before the fixture goes away.
    gfx::text::SetDrawHook([this](std::string_view s, const gfx::text::Options& o, const gfx::matrix::Matrix& top) {
      texts.push_back({std::string(s), o, top});
    });
    add(star(0, 0, 4, 0xFFFF00, "home"));  // 1
    item(1).IsPort = true;
    item(1).Klass = "starPort";
    add(star(100, 0, 3, 0xFF0000, "red one"));  // 2
    add(star(0, 100, 3, 0xFF0000, "red two"));  // 3
    add(star(-100, 0, 3, 0x00FF00, "far"));     // 4
    // The routes run both ways for every pair, so the renderer's route pass can find each link
    // from either end.
    item(1).Routes = {2, 3, 4};
    item(2).Routes = {1, 3};
    item(3).Routes = {1, 2};
    item(4).Routes = {1};
    auto team = std::make_shared<models::Item>();
    team->IsTeam = true;
    team->Color = 0x55AAFF;
    add(team);  // 5
    auto actor = std::make_shared<models::Item>();
    actor->IsActor = true;
    actor->TeamN = 5;
    actor->AtLocation = 1;
    actor->X = 6;
    actor->Radius = 0.125;
    actor->Color = 0x55AAFF;
    actor->Coins = 150;
    // Star 4 is left out, so route 1–4 leads to an unvisited star: it is drawn dimmed and gets a
    // blinking end dot.
    actor->Visited = {{1, true}, {2, true}, {3, true}};
    g->Player = add(actor);  // 6
  }
  void TearDown() override {
    gfx::text::SetDrawHook(nullptr);
    gfx::Reset();
    lorrik::SetSingle(nullptr);
  }

  static models::ItemP star(double x, double y, double r, int64_t color, const std::string& name) {
    auto s = std::make_shared<models::Item>();
    s->IsLocation = true;
    s->X = x;
    s->Y = y;
    s->Radius = r;
    s->Color = color;
    s->Name = name;
    // Every star imports a good, so none of them takes the renderer's branch for stars without
    // imports, which draws a four-pointed symbol.
    s->Imports = {{"bananas", 1}};
    return s;
  }
  int64_t add(const models::ItemP& it) { return g->Add(it); }
  // Items.at throws for an unknown number, so a wrong item number fails the test instead of
  // reading past the map.
  models::Item& item(int64_t n) { return *g->Items.at(n); }
  models::Item& player() { return *g->PlayerItem(); }

  static const std::vector<Instruction>& ins() { return lorrik::Instructions(); }
  // Returns copies, so later clear() calls do not change a list a test is holding.
  static std::vector<Instruction> ofType(lorrik::vpu::Code type) {
    std::vector<Instruction> out;
    for (const auto& i : ins())
      if (i.Type == type) out.push_back(i);
    return out;
  }
  // Texts drawn with exactly this content.
  std::vector<Drawn> drawn(std::string_view s) const {
    std::vector<Drawn> out;
    for (const auto& d : texts)
      if (d.text == s) out.push_back(d);
    return out;
  }
  void clear() {
    lorrik::ClearInstructions();
    texts.clear();
  }
};

}  // namespace draw::testing
