// Placeholder until the menu lands.
#include "ui/menu/menu.h"
namespace ui::menu {
void Menu::Draw(const gfx::rect::Rect&) {}
bool Menu::Loop(double) { return false; }
MenuP New(std::vector<Choice> items) {
  auto m = std::make_shared<Menu>();
  m->items = std::move(items);
  return m;
}
int64_t& fastBackHint() {
  static int64_t n = 0;
  return n;
}
}  // namespace ui::menu
