/*
 * Builds the satellite shop. A build screen lists each kit from Kits with its name, price and
 * colour, and clicking a kit makes that kit's preview the current screen. The preview shows the
 * kit's caption, a text list of its products, materials and price drawn to the right of the grid,
 * and a build cell that queues a build action for the player. Each screen holds the screen it came
 * from as prev, so back walks from preview to build to the caller.
 */
#include <memory>

#include "actions/build/build.h"
#include "data/satellites.h"
#include "draw/draw.h"
#include "gfx/text/text.h"
#include "states/satellite/screens.h"
#include "util/text.h"

namespace states::satellite {

// A function-local static, so the order is fixed; the build screen lists the kits in this order.
const std::vector<std::string>& Kits() {
  static const std::vector<std::string> kits = {"goatRanch", "elephantRanch"};
  return kits;
}

std::vector<ui::grid::Choice> BuildState::items() {
  std::vector<ui::grid::Choice> cells;
  ui::grid::Choice header;
  header.Name = "header";
  header.Label = true;
  header.W = 12;
  header.H = 1;
  header.Body = "build anything you want, as long as it's on the list";
  cells.push_back(std::move(header));
  // Kit cells set no X or Y. The tests find the goat kit at column 1 and the elephant kit at
  // column 5.
  for (const std::string& key : Kits()) {
    const data::Satellite& kit = data::GetSatellite(key);
    ui::grid::Choice c;
    c.Name = key;
    c.W = 4;
    c.H = 3;
    c.Header = kit.Name;
    c.Footer = "$" + util::NumberFormat(kit.Price);
    c.Color = kit.Color;
    c.Callback = helpers::Bind(this, &BuildState::onPreviewKit, key, 0);
    cells.push_back(std::move(c));
  }
  return cells;
}

void BuildState::onPreviewKit(const std::string& key, int64_t) {
  // shared_from_this passes this build screen to the preview as prev, which keeps it alive once
  // game->State stops pointing at it.
  game->State = NewPreviewState(game, shared_from_this(), key);
}

models::StateP NewBuildState(models::Game* g, models::StateP prev) {
  auto s = std::make_shared<BuildState>(g, std::move(prev));
  s->Build("build");
  return s;
}

namespace {

std::string joinSection(const char* title, const models::IntMap& goods) {
  // Grey title, then each key on its own white line. Amounts are dropped, and an empty map leaves
  // only the title.
  std::string out = "{#555555}";
  out += title;
  for (const auto& [key, amount] : goods) out += "\n{#ffffff}" + key;
  return out;
}

}  // namespace

PreviewState::PreviewState(models::Game* g, models::StateP prev, std::string klass)
    : OrderState(g, std::move(prev)), klass(std::move(klass)) {
  const data::Satellite& kit = data::GetSatellite(this->klass);
  header = helpers::Title(*g, kit.Name);
  // Joined once here, not on every frame. For the goat kit it reads product, goats, materials,
  // apples, bananas, melons, price, $10,000.
  extra = joinSection("product", kit.Exports) + "\n" + joinSection("materials", kit.Imports) +
          "\n{#555555}price\n{#ffffff}$" + util::NumberFormat(kit.Price);
}

std::vector<ui::grid::Choice> PreviewState::items() {
  const data::Satellite& kit = data::GetSatellite(klass);
  std::vector<ui::grid::Choice> cells;
  ui::grid::Choice caption;
  caption.Name = "caption";
  caption.Label = true;
  caption.Body = kit.Caption;
  // Newlines become spaces so the caption stays on one line in its one-row cell.
  for (char& ch : caption.Body)
    if (ch == '\n') ch = ' ';
  caption.Color = kit.Color;
  caption.X = 1;
  caption.Y = 8;
  caption.W = 9;
  caption.H = 1;
  cells.push_back(std::move(caption));

  ui::grid::Choice buy;
  buy.Name = "buy";
  buy.Body = "build";
  buy.Color = helpers::kGreen;
  buy.X = 10;
  buy.Y = 8;
  buy.W = 3;
  buy.H = 1;
  buy.Callback = helpers::Bind(this, &PreviewState::onBuy, "", 0);
  models::ItemP player = game->PlayerItem();
  // Coins equal to the price pass, so 10,000 coins can build the 10,000 goat kit and 9,999 cannot.
  // A missing player item also disables the cell.
  if (!player || player->Coins < kit.Price) {
    buy.Disabled = true;
    buy.Tip = "insufficient funds";
  }
  cells.push_back(std::move(buy));
  return cells;
}

void PreviewState::Draw(const gfx::rect::Rect& view) {
  OrderState::Draw(view);
  gfx::rect::Rect body = draw::BodyRect(view);
  gfx::text::Options o;
  // Eight in from the body's right edge and at its vertical middle; with the tests' 256-square
  // view this is X 120, Y 0.
  o.X = body.X + body.W - 8;
  o.Y = body.Y + body.H / 2;
  o.Size = 12;
  o.Align = -1;
  o.Valign = 0;
  o.Color = 0xFFFFFF;
  gfx::text::Draw(extra, o);
}

void PreviewState::onBuy(const std::string&, int64_t) {
  game->AddAction(actions::build::NewAction(game, game->Player, klass));
}

models::StateP NewPreviewState(models::Game* g, models::StateP prev, const std::string& klass) {
  auto s = std::make_shared<PreviewState>(g, std::move(prev), klass);
  s->Build(data::GetSatellite(klass).Name);
  return s;
}

}  // namespace states::satellite
