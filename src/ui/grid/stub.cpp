// Placeholder until the grid lands.
#include "ui/grid/grid.h"
namespace ui::grid {
// Sync, Draw, Loop and rebuild do nothing, and Find returns null for every name.
void Grid::Sync(const std::vector<Choice>&) {}
void Grid::Draw(const gfx::rect::Rect&) {}
void Grid::Loop(double) {}
void Grid::rebuild() {}
const Choice* Grid::Find(std::string_view) const { return nullptr; }
// Stores the items, column and row counts, title and back choice unchanged in a new shared grid;
// the view is not read, and no cell is placed.
GridP New(std::vector<Choice> items, std::optional<gfx::rect::Rect>, int64_t cols, int64_t rows,
          std::string title, std::optional<Choice> back) {
  auto g = std::make_shared<Grid>();
  g->items = std::move(items);
  g->cols = cols;
  g->rows = rows;
  g->title = std::move(title);
  g->back = std::move(back);
  return g;
}
}  // namespace ui::grid
