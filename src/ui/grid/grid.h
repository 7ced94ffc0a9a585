#pragma once
// The cell grid of the order screens, the quest screens and the battle report.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/rect/rect.h"
#include "ui/menu/menu.h"
#include "util/callbacks.h"

namespace ui::grid {

// One cell.
struct Choice {
  std::string Name;
  int64_t X = 0, Y = 0;  // column and row from 1, row 1 on top; 0: the layout places it
  int64_t W = 0, H = 0;  // 0 means 1
  std::string Text;
  std::string Tip;
  std::string Badge;
  int64_t Color = 0;
  bool Blink = false;
  bool Checked = false;
  std::string Header, Body, Footer;
  bool Disabled = false;
  double Size = 0;
  int64_t Align = 0;  // 1 right, -1 left, 0 centred
  util::Fn Callback;
  util::RectFn Draw;
  bool Label = false;
  int64_t TopEdge = 0, LeftEdge = 0, BottomEdge = 0, RightEdge = 0;
  bool hover = false;
  gfx::rect::Rect rect{};
};

class Grid {
 public:
  double t = 0;
  std::vector<Choice> items;
  gfx::rect::Rect rect{};
  int64_t cols = 0, rows = 0;
  int64_t hover = -1;  // index into items of the hovered enabled cell, or -1
  std::string title;
  std::optional<Choice> back;
  ui::menu::MenuP menu;

  // Copies contents from a freshly built list into the cells by Name.
  void Sync(const std::vector<Choice>& fresh);
  void Draw(const gfx::rect::Rect& view);
  void Loop(double t);
  // Builds the back bar.
  void rebuild();
  // The placed cell of that name, or null.
  const Choice* Find(std::string_view name) const;
};
using GridP = std::shared_ptr<Grid>;

// Where a cell's picture, centred on the cell, may reach in view units: the
// cell less its 3-unit side margins and the bands its header and footer take
// as drawn, and, in a checked cell, less the check mark's corner (right of
// MarkX and below MarkY), which a picture clears sideways or above.
struct PictureRoom {
  gfx::rect::Rect Cell;
  double Top = 0, Bottom = 0, Left = 0, Right = 0;
  bool Mark = false;
  double MarkX = 0, MarkY = 0;
};
// The room of the cell whose picture the grid is drawing, for a picture
// given that cell's rectangle; any other rectangle less its side margins.
PictureRoom RoomFor(const gfx::rect::Rect& cell);

// Places the cells and builds the back bar. Fewer than one column or row
// throws std::logic_error. A missing view is the body rectangle.
GridP New(std::vector<Choice> items, std::optional<gfx::rect::Rect> view, int64_t cols,
          int64_t rows, std::string title, std::optional<Choice> back);

// The rectangle of cell c in a view of cols by rows cells: 8-unit gaps and
// side margins, none at the top and bottom.
gfx::rect::Rect calcRect(const gfx::rect::Rect& view, int64_t cols, int64_t rows, const Choice& c);
// Gives every cell without a position the first free place, fixed cells
// first; cells that find no room are dropped.
std::vector<Choice> Layout(std::vector<Choice> items, int64_t minX, int64_t minY, int64_t cols,
                           int64_t rows);

}  // namespace ui::grid
