#pragma once
// The one-row button bar at the bottom of the screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/rect/rect.h"
#include "util/callbacks.h"

namespace ui::menu {

// One button. The screens set the public fields; hover and rect are the bar's.
struct Choice {
  std::string Text;
  std::string Tip;
  int64_t Color = 0;  // 0 becomes 0x555555 when the menu is made
  bool Blink = false;
  bool Disabled = false;
  bool Default = false;
  bool Back = false;
  util::Fn Callback;
  bool hover = false;
  gfx::rect::Rect rect{};
};

class Menu {
 public:
  double t = 0;
  std::vector<Choice> items;

  // Lays out and draws the bar, storing each button's rect.
  void Draw(const gfx::rect::Rect& view);
  // Advances the blink clock and handles input; true when a button fired.
  bool Loop(double t);
};
using MenuP = std::shared_ptr<Menu>;

MenuP New(std::vector<Choice> items);

// Times a Back button was fired through B or Escape during the run.
int64_t& fastBackHint();

}  // namespace ui::menu
