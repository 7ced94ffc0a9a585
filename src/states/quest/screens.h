#pragma once
// The quest screens' records, for the screens' own file and tests.
#include <cstdint>
#include <string>
#include <vector>

#include "states/helpers/helpers.h"
#include "states/quest/quest.h"

namespace states::quest {

// Green at 100, red below 50, else yellow.
int64_t progressColor(int64_t p);
// A label of one row: body wrapped to 5 characters a column.
ui::grid::Choice newChoice(std::string name, const std::string& body, int64_t x, int64_t y,
                           int64_t w, int64_t c);

class ListState : public helpers::OrderState {
 public:
  using OrderState::OrderState;
  int64_t page = 0;

  std::vector<ui::grid::Choice> items() override;
  void prevPage();
  void nextPage();
  // An "info" cell's click: that quest's detail becomes the current screen.
  void info(const std::string&, int64_t value);
};

class QuestState : public helpers::OrderState {
 public:
  QuestState(models::Game* g, int64_t questN, models::StateP prev)
      : OrderState(g, std::move(prev)), questN(questN) {}
  int64_t questN = 0;

  std::vector<ui::grid::Choice> items() override;
  // The galaxy around the quest's star, dimmed, under the grid.
  void Draw(const gfx::rect::Rect& view) override;
  void apply();
  void flyTo();
};

}  // namespace states::quest
