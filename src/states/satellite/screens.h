#pragma once
// The satellite screens' records, for the screens' own files and tests.
#include <cstdint>
#include <string>
#include <vector>

#include "states/helpers/cargo.h"
#include "states/helpers/helpers.h"
#include "states/satellite/satellite.h"

namespace states::satellite {

// The two kits, goat ranch first (the kit table sorts the elephants first).
const std::vector<std::string>& Kits();

class BuildState : public helpers::OrderState {
 public:
  using OrderState::OrderState;
  std::vector<ui::grid::Choice> items() override;
  // A kit cell's click: its preview becomes the current screen.
  void onPreviewKit(const std::string& key, int64_t);
};

class PreviewState : public helpers::OrderState {
 public:
  PreviewState(models::Game* g, models::StateP prev, std::string klass);
  std::string klass;
  std::string header;  // the title
  std::string extra;   // products, materials and price, joined once
  std::vector<ui::grid::Choice> items() override;
  void Draw(const gfx::rect::Rect& view) override;
  // The "build" cell's click.
  void onBuy(const std::string&, int64_t);
};

class ManageState : public helpers::OrderState {
 public:
  ManageState(models::Game* g, models::StateP prev);
  int64_t dockN = 0;
  std::vector<int64_t> ships;
  helpers::Orders orders;

  std::vector<ui::grid::Choice> items() override;
  // Dock stock of good g less its loads plus its deliveries.
  int64_t calcAvailableProduct(const std::string& g) const;
  void buy(const std::string& klass, int64_t shipN);
  void sellAll(const std::string& k, int64_t);
  void reset();
  void apply();
};

class UpgradeState : public helpers::OrderState {
 public:
  UpgradeState(models::Game* g, models::StateP prev);
  int64_t dockN = 0;
  std::vector<std::string> todo;  // chosen upgrade IDs in click order
  int64_t totalCoins = 0;

  std::vector<ui::grid::Choice> items() override;
  void addTodo(const std::string& item, int64_t);
  void reset();
  void buy();
};

}  // namespace states::satellite
