#include "main/main.h"

#include <algorithm>

#include "data/ships.h"
#include "flow/flow.h"
#include "flow/save.h"
#include "gfx/gfx.h"
#include "logic/generate/generate.h"
#include "logic/hints/hints.h"
#include "logic/misc/misc.h"
#include "logic/stars/stars.h"
#include "logic/visit/visit.h"
#include "lorrik/lorrik.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "states/navigate/navigate.h"
#include "ui/dev/dev.h"

namespace korvane {

namespace {

using flow::Say;

// Keeps the player's file as it was read before any save can replace it;
// when that fails, this game is not saved, so that save.tsv stays as it is.
void keep(const std::string& path, const flow::Loaded& l) {
  platform::errors::Error err;
  const std::string at = flow::Keep(path, l.bytes, &err);
  if (!at.empty()) {
    Say(path + ": kept as it was in " + at + "; to play what you meant, quit, mend the copy and rename it back to " +
        flow::kSaveName);
    return;
  }
  flow::Options().blocked = "save: " + path + " could not be kept as it was, so this game is not saved over it";
  Say(path + " cannot be kept as it was (" + err.Text() + "): playing on without saving, so that it stays as it is");
}

// The save as a playable game, or null. A save that is there but cannot be
// played is moved aside, never overwritten; one that is another copy's
// (shared) is left as it is. What the reading could not take as written is
// said first, line by line.
models::GameP restore(bool shared) {
  const std::string path = flow::SavePath();
  flow::Loaded l = flow::Load(path);
  if (l.missing) return nullptr;
  for (const std::string& line : l.unread.lines) Say(path + " " + line);
  if (l.unread.more > 0) Say(path + ": " + std::to_string(l.unread.more) + " more like these, not shown");
  std::string why = l.err ? l.err.Text() : flow::Unplayable(*l.game, &l.places);
  if (why.empty()) {
    flow::Options().reference = l.bytes;
    // The second copy saves nothing, so it has nothing to keep.
    if (!l.unread.empty() && !shared) keep(path, l);
    return l.game;
  }
  if (shared) {
    Say(path + " cannot be played (" + why +
        ") and is left to the other copy: starting a new game that will not be saved");
    return nullptr;
  }
  platform::errors::Error err;
  std::string to = flow::Quarantine(path, &err);
  if (!to.empty()) {
    Say(path + " cannot be played (" + why + "): moved to " + to + ", starting a new game");
  } else {
    // Saving over it would lose it for good.
    flow::Options().blocked = "save: " + path + " holds a damaged game that could not be moved aside";
    Say(path + " cannot be played (" + why + ") nor moved aside (" + err.Text() +
        "): starting a new game that will not be saved");
  }
  return nullptr;
}

models::ItemP newItem() {
  auto it = std::make_shared<models::Item>();
  it->Init();
  return it;
}

}  // namespace

models::GameP NewGalaxyGame() {
  models::GameP gp = logic::generate::BuildGalaxy();
  models::Game& g = *gp;
  auto port = g.Get(1);
  auto [x, y] = port ? logic::misc::Nearby(*port, 2) : std::pair<double, double>{0, 0};

  auto team = newItem();
  team->IsTeam = true;
  team->Name = "player";
  team->Color = 0x55AAFF;
  g.Add(team);

  auto actor = newItem();
  actor->IsActor = true;
  actor->IsPodEquipable = true;
  actor->TeamN = team->N;
  actor->Coins = 150;
  actor->AtLocation = 1;
  actor->X = x;
  actor->Y = y;
  actor->Radius = 0.125;
  actor->Color = team->Color;
  g.Player = g.Add(actor);
  logic::stars::PodsSync(g, actor->AtLocation);

  std::vector<models::ItemP> locations;
  for (const auto& [n, it] : g.Items)
    if (it->IsLocation) locations.push_back(it);

  auto main = newItem();
  main->AtLocation = 1;
  main->IsQuest = true;
  main->QuestRequires = {{"postcard", 7}};
  main->QuestResults = {{"staycation", 1}};
  main->QuestText = "Tour the galaxy, find 7 postcards, and return home.";
  main->QuestShortText = "get postcards";
  main->QuestNotifyProgress = true;
  g.Add(main);

  auto tut = newItem();
  tut->AtLocation = 1;
  tut->IsQuest = true;
  tut->QuestRequires = {{"ships", 1}};
  tut->QuestResults = {{".tut2", 1}, {"coins", 50}};
  tut->QuestText = "Buy a ship to begin your journey.";
  tut->QuestShortText = "buy ship";
  tut->QuestAuto = true;
  g.Add(tut);

  std::vector<int64_t> drawn;
  for (int i = 0; i < 7; i++) {
    models::ItemP star;
    for (;;) {
      star = locations[size_t(platform::random::Intn(int64_t(locations.size())))];
      if (!star->IsPort && std::find(drawn.begin(), drawn.end(), star->N) == drawn.end()) break;
    }
    drawn.push_back(star->N);
    auto q = newItem();
    q->AtLocation = star->N;
    q->IsQuest = true;
    q->QuestRequires = {{"coins", 1}};
    q->QuestResults = {{"postcard", 1}, {"coins", -1}};
    q->QuestText = "Buy a postcard from " + star->Name + ".";
    q->QuestShortText = "buy postcard";
    g.Add(q);
  }

  auto bots = newItem();
  bots->IsTeam = true;
  bots->Name = "bots";
  bots->Color = 0xFFAA55;
  g.Add(bots);

  const data::Ship& beast = data::GetShip("beast");
  for (int i = 0; i < 24; i++) {
    auto at = locations[size_t(platform::random::Intn(int64_t(locations.size())))];
    auto [bx, by] = logic::misc::Nearby(*at, 2);
    auto s = newItem();
    s->IsShip = true;
    s->IsActor = true;
    s->TeamN = bots->N;
    s->Color = bots->Color;
    s->Coins = 1000;
    s->AtLocation = at->N;
    s->X = bx;
    s->Y = by;
    s->LogicFunc = "beast";
    s->HasLogic = true;
    s->Klass = "beast";
    s->Name = beast.Name;
    s->Attack = beast.Attack;
    s->Shield = beast.Shield;
    s->HoldSize = beast.HoldSize;
    s->Radius = beast.Radius;
    s->IsWarship = beast.IsWarship;
    s->OwnerN = g.Add(s);
  }
  return gp;
}

models::GameP NewGame() {
  models::GameP gp = NewGalaxyGame();
  logic::visit::Visit(*gp, gp->Player);
  flow::Resume(*gp);
  return gp;
}

Main::Main() : clock(platform::clock::UnixMillis) {}

void Main::Reset() {
  ts = uint32_t(clock());
  // A block is for the game whose damaged save could not be moved aside, or
  // that found another copy in its folder: this restart sets it again only
  // if that is still so.
  flow::Options().blocked.clear();
  // What a turn compares save.tsv with: no file, unless a save is played.
  flow::Options().reference.reset();
  // A second copy started in the same folder must not overwrite the game of
  // the first at every turn: it plays on without saving.
  const bool shared = folder.Take(flow::Options().dir) == flow::FolderLock::kHeld;
  if (shared) {
    const std::string path = flow::SavePath();
    flow::Options().blocked =
        "save: " + path + " is in use: another copy of the game is playing in this folder, this one is not saved";
    Say(path + " is in use: another copy of the game is playing in this folder, this one will not be saved");
  }
  // A copy cut short by a kill is this holder's to clear.
  if (!shared) flow::DropKeeping(flow::SavePath());
  if (auto loaded = restore(shared)) {
    game = loaded;
    logic::hints::CalcHints(*game);
    game->State = states::navigate::NewStarState(game.get());
    return;
  }
  game = NewGame();
}

void Main::Event(lorrik::Event* e) {
  if (!e) return;
  if (e->Type == lorrik::kReset) {
    Reset();
    return;
  }
  ui::dev::Event(*e);
}

double Main::calcDT() {
  uint32_t now = uint32_t(clock());
  uint32_t delta = now >= ts ? now - ts : 0;
  ts = now;
  return std::min(delta / 1000.0, 1.0);
}

void Main::Tick(double w, double h) {
  gfx::Reset();
  // Held for the whole tick: a screen may replace itself, or the game, from
  // inside its own Loop.
  models::GameP g = game;
  if (!g) return;
  double dt = calcDT();
  g->T += dt;
  if (models::StateP s = g->State) s->Loop(dt);
  flow::Resume(*g);
  if (models::StateP s = g->State) s->Draw(gfx::rect::Rect{-w / 2, -h / 2, w, h});
  ui::dev::Tick();
}

int Run() {
  Main m;
  m.Reset();
  lorrik::Init();
  return lorrik::Run([&m](double w, double h) { m.Tick(w, h); }, [&m](lorrik::Event* e) { m.Event(e); });
}

}  // namespace korvane
