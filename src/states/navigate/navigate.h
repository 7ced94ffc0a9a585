#pragma once
// The star screen, the galaxy map and the zoom between them.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gfx/rect/rect.h"
#include "models/game.h"
#include "ui/menu/menu.h"

namespace states::navigate {

// A star screen whose menu is built.
models::StateP NewStarState(models::Game* g);
models::StateP NewMapState(models::Game* g);
models::StateP NewZoomState(models::Game* g, int64_t focus, double prev, double next,
                            models::StateP ns);

// The end of begging: 25 to 49 coins for the player.
void starMenuBegCallback(models::Game& g);

// The screen between turns: the player's star at scale 1 with its menu.
class StarState : public models::State, public std::enable_shared_from_this<StarState> {
 public:
  explicit StarState(models::Game* g);

  void Draw(const gfx::rect::Rect& view) override;
  void Loop(double dt) override;

  // The menu is worked out once, here.
  void rebuild();
  std::vector<ui::menu::Choice> getPortChoices();
  std::vector<ui::menu::Choice> getSatelliteChoices();
  void _rebuild(std::vector<ui::menu::Choice> choices);
  void _draw(const gfx::rect::Rect& view, int64_t itemN, double zoom);

  void starMenuTrade();
  void starMenuFleet();
  void starMenuQuest();
  void starMenuBuy();
  void starMenuRepair();
  void dockMenuManage();
  void dockMenuBuild();
  void dockMenuUpgrade();
  void starMenuBattle();
  void starMenuBeg();
  void zoomToMap();

  models::Game* game;
  double t = 0;
  ui::menu::MenuP menu;

 private:
  // Makes next current; a screen not built yet (null) prints the menu's
  // debug line for the entry instead.
  void open(const char* text, const models::StateP& next);
};

// The galaxy at map scale; pointing at a star offers a flight there.
class MapState : public models::State, public std::enable_shared_from_this<MapState> {
 public:
  explicit MapState(models::Game* g);

  void Draw(const gfx::rect::Rect& view) override;
  void Loop(double dt) override;
  void rebuild();
  void zoomToStar();

  models::Game* game;
  ui::menu::MenuP menu;
  models::ItemP hover;
  bool first = true;
  std::vector<int64_t> path;
  std::vector<models::ItemP> quests;  // kept for the mission line
};

// The target of "fly to": starts the flight along path.
struct pathAction {
  models::Game* game = nullptr;
  std::vector<int64_t> path;
  void Callback() const;
};
pathAction newPathAction(models::Game* g, std::vector<int64_t> path);

// The candidate whose last drawn rectangle lies nearest the pointer, within
// its radius + pad; of equal distances the first. Null when none.
models::ItemP calcHover(const models::Game& g, const std::vector<models::ItemP>& possible,
                        double pad);

// One second between the star screen and the map, then nextState.
class ZoomState : public models::State, public std::enable_shared_from_this<ZoomState> {
 public:
  ZoomState(models::Game* g, int64_t focus, double prev, double next, models::StateP ns);

  void Draw(const gfx::rect::Rect& view) override;
  void Loop(double dt) override;
  // The camera's scale at the current time: exactly prev at the start and
  // next at the end, so the renderer can tell the map scale apart.
  double scale() const;
  // The point at the centre of the view: the origin of the map and the
  // focus star of the star screen, moving linearly between them.
  std::pair<double, double> center() const;

  models::Game* game;
  int64_t focus;
  double prev, next;
  double t = 0;
  double duration = 1.0;
  models::StateP nextState;
};

}  // namespace states::navigate
