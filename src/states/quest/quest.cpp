/*
 * Builds the quest list and quest detail screens as grids of cells on top of helpers::OrderState.
 * items() produces each screen's cells from the game's current quest data, and Rebuild regenerates
 * them after paging. A list's "info" cell replaces game->State with a detail screen whose prev is
 * the list itself. The detail lists requirements and rewards, then offers Complete, which queues a
 * quest action, or "fly to", which plans a route and queues a flight. The detail also draws the
 * galaxy around the quest's location under its grid.
 */
#include "states/quest/quest.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "actions/fly/fly.h"
#include "actions/quest/quest.h"
#include "draw/draw.h"
#include "gfx/gfx.h"
#include "logic/calc/calc.h"
#include "logic/flight/flight.h"
#include "logic/quests/quests.h"
#include "states/helpers/cargo.h"
#include "states/quest/screens.h"
#include "util/text.h"

namespace states::quest {

namespace {

constexpr int64_t kYellow = 0xFFFF55;
constexpr int64_t kLight = 0xAAAAAA;
// Six quest rows per page fill grid rows 2 to 7; row 8 holds the paging buttons.
constexpr int kPerPage = 6;

// A clickable cell one row high; its callback runs when it is chosen.
ui::grid::Choice button(std::string name, std::string body, int64_t x, int64_t y, int64_t w,
                        int64_t color, util::Fn callback) {
  ui::grid::Choice c;
  c.Name = std::move(name);
  c.Body = std::move(body);
  c.X = x;
  c.Y = y;
  c.W = w;
  c.H = 1;
  c.Color = color;
  c.Callback = std::move(callback);
  return c;
}

// The grid of a quest screen: no coins in its title.
void build(helpers::OrderState& s, std::string title, std::string backText) {
  s.grid = ui::grid::New(s.items(), std::nullopt, 12, 8, std::move(title),
                         helpers::BackChoice(std::move(backText), util::Goto(s.game, s.prev)));
}

}  // namespace

// For example, 49 is red, and both 50 and 99 are yellow.
int64_t progressColor(int64_t p) {
  if (p == 100) return helpers::kGreen;
  if (p < 50) return helpers::kRed;
  return kYellow;
}

ui::grid::Choice newChoice(std::string name, const std::string& body, int64_t x, int64_t y,
                           int64_t w, int64_t c) {
  // For example, a cell six columns wide wraps its text at 30 characters.
  return helpers::LabelCell(std::move(name), util::TextWrap(body, 5 * w), x, y, w, 1, c);
}

// --- The list.

std::vector<ui::grid::Choice> ListState::items() {
  std::vector<ui::grid::Choice> cells;
  cells.push_back(helpers::LabelCell("header:Location", "Location", 1, 1, 2, 1, helpers::kGrey));
  cells.push_back(helpers::LabelCell("header:parameters", "parameters", 5, 1, 2, 1, helpers::kGrey));
  cells.push_back(helpers::LabelCell("header:Progress", "Progress", 9, 1, 2, 1, helpers::kGrey));
  // Spans the whole row-1 header; only its grey bottom edge shows, underlining the headings.
  ui::grid::Choice div = helpers::LabelCell("div", "", 1, 1, 12, 1, 0);
  div.BottomEdge = helpers::kGrey;
  cells.push_back(std::move(div));

  models::ItemP player = game->PlayerItem();
  std::vector<models::ItemP> quests;
  // Without a player the list stays empty, so the loop below never dereferences the null player.
  if (player) quests = logic::quests::GetVisibleQuests(*game, *player);
  // Sorts so that the highest N comes first.
  std::sort(quests.begin(), quests.end(), [](const auto& a, const auto& b) { return a->N > b->N; });
  int64_t count = static_cast<int64_t>(quests.size());
  // For example, page 2 starts at quest index 12.
  int64_t first = page * kPerPage;
  for (int64_t r = 0; r < kPerPage && first + r < count; r++) {
    const models::Item& q = *quests[static_cast<size_t>(first + r)];
    std::string n = std::to_string(r);
    logic::quests::Location loc = logic::quests::QuestLocation(*game, *player, q);
    int64_t p = logic::quests::Progress(*game, *player, q);
    cells.push_back(newChoice("location:" + n, loc.Label, 1, 2 + r, 2, loc.Here ? helpers::kBlue : kLight));
    cells.push_back(newChoice("quest:" + n, q.QuestText, 3, 2 + r, 6, kLight));
    cells.push_back(newChoice("progress:" + n, std::to_string(p) + "%", 9, 2 + r, 2, progressColor(p)));
    // Green means ready to complete here, blue means here but not finished, and grey means
    // elsewhere.
    int64_t color = p == 100 && loc.Here ? helpers::kGreen : loc.Here ? helpers::kBlue : helpers::kGrey;
    ui::grid::Choice info = button("details:" + n, "info", 11, 2 + r, 2, color,
                                   helpers::Bind(this, &ListState::info, "", q.N));
    info.Blink = p == 100;
    cells.push_back(std::move(info));
  }

  if (page != 0)
    cells.push_back(button("previous", "Previous", 1, 8, 3, helpers::kGreen, helpers::Bind(this, &ListState::prevPage)));
  else
    cells.push_back(helpers::LabelCell("previous", "", 1, 8, 3, 1, 0));
  // For example, with 13 quests, page 1 has 13 - 6 = 7 > 6, so "next" shows; page 2 has only 1
  // left, so it does not. nextPage is therefore reachable only while more rows remain.
  if (count - first > kPerPage)
    cells.push_back(button("next", "next", 10, 8, 3, helpers::kGreen, helpers::Bind(this, &ListState::nextPage)));
  else
    cells.push_back(helpers::LabelCell("next", "", 10, 8, 3, 1, 0));
  return cells;
}

void ListState::prevPage() {
  // Never goes below page 0; Rebuild then regenerates the cells for the new page.
  if (page > 0) page--;
  Rebuild();
}

void ListState::nextPage() {
  page++;
  Rebuild();
}

void ListState::info(const std::string&, int64_t value) {
  // Passing this list as prev lets the detail's back button return to the same list on the same
  // page.
  game->State = NewQuestState(game, value, "back", shared_from_this());
}

models::StateP NewListState(models::Game* g, models::StateP prev) {
  auto s = std::make_shared<ListState>(g, std::move(prev));
  build(*s, "tasks & assignments", "back");
  return s;
}

// --- The detail.

std::vector<ui::grid::Choice> QuestState::items() {
  std::vector<ui::grid::Choice> cells;
  models::ItemP q = game->Get(questN);
  models::ItemP player = game->PlayerItem();
  if (!q || !q->IsQuest || !player) return cells;  // gone: the frame and back only

  ui::grid::Choice title = helpers::LabelCell("title", util::TextWrap(q->QuestText, 40), 1, 1, 12, 2, kYellow);
  title.Size = 12;
  cells.push_back(std::move(title));

  std::vector<logic::quests::Requirement> reqs = logic::quests::GetRequirements(*game, *player, *q);
  std::vector<logic::quests::Reward> rewards = logic::quests::GetRewards(*game, *player, *q);
  // With no rewards, the requirements column is centred at column 4; otherwise requirements fill
  // columns 1 to 6 and rewards fill columns 7 to 12.
  int64_t reqX = rewards.empty() ? 4 : 1;
  cells.push_back(helpers::LabelCell("req-header", "Requirements", reqX, 3, 6, 1, helpers::kRed));

  // Rows 4 to 7 shared out; past four rows each gets one and the rest do not fit.
  auto span = [](size_t count) { return std::max<int64_t>(1, 4 / static_cast<int64_t>(count)); };
  // With no requirements the quest never counts as completable, so no Complete button appears.
  bool canComplete = !reqs.empty();
  if (!reqs.empty()) {
    int64_t rowSpan = span(reqs.size());
    for (int64_t i = 0; i < static_cast<int64_t>(reqs.size()); i++) {
      const logic::quests::Requirement& r = reqs[static_cast<size_t>(i)];
      bool met;
      ui::grid::Choice c;
      c.Name = "req:" + std::to_string(i);
      if (r.Noun == "coins") {
        c.Footer = "$" + util::NumberFormat(r.Want);
        c.Color = kYellow;
        // Coins are checked against the player's current purse, not against r.Got.
        met = player->Coins >= r.Want;
      } else {
        // Caps the count shown at the amount wanted, so holding 7 of 5 reads 5/….
        int64_t h = std::min(r.Got, r.Want);
        c.Footer = util::NumberFormat(h) + "/" + util::Plural(r.Want, r.Noun) + " - " +
                   util::NumberFormat(r.Progress) + "%";
        c.Color = progressColor(r.Progress);
        met = r.Got >= r.Want;
      }
      canComplete = canComplete && met;
      // For example, two requirements get span 2 at rows 4 and 6, three get span 1 at rows 4 to 6,
      // and a fifth would land on row 8 and be skipped.
      int64_t y = 4 + rowSpan * i;
      if (y > 7) continue;  // no room; still counts toward canComplete
      c.X = reqX;
      c.Y = y;
      c.W = 6;
      c.H = rowSpan;
      c.Disabled = true;
      c.Checked = met;
      cells.push_back(std::move(c));
    }
  }

  if (!rewards.empty()) {
    cells.push_back(helpers::LabelCell("rew-header", "bounty", 7, 3, 6, 1, helpers::kBlue));
    int64_t rowSpan = span(rewards.size());
    for (int64_t i = 0; i < static_cast<int64_t>(rewards.size()); i++) {
      int64_t y = 4 + rowSpan * i;
      // Rewards do not affect canComplete, so the loop can stop at the first one that does not
      // fit.
      if (y > 7) break;
      const logic::quests::Reward& r = rewards[static_cast<size_t>(i)];
      ui::grid::Choice c;
      c.Name = "rew:" + std::to_string(i);
      c.X = 7;
      c.Y = y;
      c.W = 6;
      c.H = rowSpan;
      c.Disabled = true;
      // A reward is ticked when every requirement is met, meaning it can be claimed now.
      c.Checked = canComplete;
      if (r.Noun == "coins") {
        c.Footer = "$" + util::NumberFormat(r.Amount);
        c.Color = kYellow;
      } else {
        c.Footer = util::ShortPlural(r.Amount, r.Noun);
        c.Color = helpers::LookGood(r.Noun).Color;
      }
      cells.push_back(std::move(c));
    }
  }

  // At the quest's own star the only action is Complete; "fly to" appears only when QuestLocation
  // reports the player is not already there.
  if (player->AtLocation == q->AtLocation) {
    if (canComplete)
      cells.push_back(button("complete", "Complete", 10, 8, 3, helpers::kGreen,
                             helpers::Bind(this, &QuestState::apply)));
  } else if (logic::quests::Location loc = logic::quests::QuestLocation(*game, *player, *q); !loc.Here) {
    ui::grid::Choice c = button("fly to", "fly to\n" + loc.Label, 10, 8, 3, helpers::kBlue,
                                helpers::Bind(this, &QuestState::flyTo));
    // Blinks to draw the eye when the quest is ready and only the journey is left.
    c.Blink = canComplete;
    cells.push_back(std::move(c));
  }
  return cells;
}

void QuestState::Draw(const gfx::rect::Rect& view) {
  models::ItemP q = game->Get(questN);
  models::ItemP player = game->PlayerItem();
  if (q && player) {
    logic::quests::Location loc = logic::quests::QuestLocation(*game, *player, *q);
    models::ItemP at = game->Get(loc.N);
    gfx::Push();
    // Keeps game->Scale matching the transform, so item drawing uses star-screen scale just as
    // ZoomState sets it for its own frames.
    game->Scale = 1;
    gfx::Scale(1);
    if (at) gfx::Translate(-at->X, -at->Y, 0);
    draw::ItemsDraw(*game, game->Items, false);
    draw::Hints(*game, loc.N, false);
    gfx::Pop();
    gfx::Post(0x222222);
  }
  // The grid is drawn after the galaxy, so it sits on top.
  OrderState::Draw(view);
}

// Only queues the action; the turn engine carries it out later.
void QuestState::apply() { game->AddAction(actions::quest::NewQuestAction(game, game->Player, questN)); }

void QuestState::flyTo() {
  models::ItemP q = game->Get(questN);
  models::ItemP player = game->PlayerItem();
  if (!q || !player) return;
  int64_t from = player->AtLocation, target = q->AtLocation;
  // The route search is limited to stars the player can reach between from and target.
  std::set<int64_t> reachable = logic::calc::ReachableStarIDs(*game, game->Player, from, target);
  std::optional<std::vector<int64_t>> path = logic::flight::RouteCalcFull(*game, &reachable, from, target);
  // A flight needs somewhere to go: no route, or only this star, is no turn.
  if (!path || path->size() < 2) return;
  // When Begin refuses the route, no flight action is queued.
  if (!logic::flight::Begin(*game, game->Player, *path)) return;
  game->AddAction(actions::fly::NewAction(game, game->Player));
}

models::StateP NewQuestState(models::Game* g, int64_t questN, std::string backText, models::StateP prev) {
  // A null game or a missing quest falls back to the title "assignment".
  models::ItemP q = g ? g->Get(questN) : nullptr;
  std::string title = q ? logic::quests::GetType(*q) : "assignment";
  // With no screen to go back to, the title is prefixed with "incoming ".
  if (!prev) title = "incoming " + title;
  auto s = std::make_shared<QuestState>(g, questN, std::move(prev));
  build(*s, std::move(title), std::move(backText));
  return s;
}

models::ActionP NewQuestAction(models::Game* g, int64_t actorN, int64_t questN) {
  // Forwards to actions::quest with the same arguments.
  return actions::quest::NewQuestAction(g, actorN, questN);
}

}  // namespace states::quest
