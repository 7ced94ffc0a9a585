/*
 * Completes a quest. NewQuestAction takes the description lines from ApplyDescribe before anything
 * changes, and the constructor joins them once, noting where each one ends. Draw shows a title
 * with the quest type and the cash, then the quest text, then the lines revealed one by one as t
 * goes from 0 to 1. Finished lines are drawn above, and the current line sits under a bar for its
 * share of t. Lerp applies the quest at t == 1 only if it still exists as a quest. Draw keeps
 * using the stored quest item after that.
 */
#include "actions/quest/quest.h"

#include <algorithm>
#include <string_view>

#include "actions/progress/progress.h"
#include "draw/draw.h"
#include "gfx/gfx.h"
#include "gfx/text/text.h"
#include "logic/calc/calc.h"
#include "logic/quests/quests.h"

namespace actions::quest {

namespace {

// Text from X -120, the left side of the view.
gfx::text::Options leftText(double y, double size, int valign, int64_t color) {
  gfx::text::Options o;
  o.X = -120;
  o.Y = y;
  o.Size = size;
  o.Align = 1;
  o.Valign = valign;
  o.Color = color;
  return o;
}

}  // namespace

QuestAction::QuestAction(models::Game* g, int64_t actorN, int64_t questN, models::ItemP quest,
                         std::vector<std::string> texts)
    : game(g), actorN(actorN), questN(questN), quest(std::move(quest)), texts(std::move(texts)) {
  // ends_[i] is joined_'s length after line i, one past its last character: {"ab", "c"} gives
  // "ab\nc" and ends {2, 4}.
  for (size_t i = 0; i < this->texts.size(); i++) {
    if (i) joined_ += '\n';
    joined_ += this->texts[i];
    ends_.push_back(joined_.size());
  }
}

models::About QuestAction::About() {
  models::About a;
  a.ActorN = actorN;
  // A null game or a missing actor gives location 0.
  models::ItemP actor = game ? game->Get(actorN) : nullptr;
  a.At = actor ? actor->AtLocation : 0;
  // One unit of duration per description line.
  a.Duration = static_cast<double>(texts.size());
  return a;
}

void QuestAction::Zoom() {
  if (!game) return;
  models::ItemP actor = game->Get(actorN);
  draw::CameraAttack(*game, actor ? actor->AtLocation : 0);
}

void QuestAction::Lerp(double t) {
  if (t != 1 || !game) return;
  // The interrupt and "Complete" may both be queued for one quest: only the
  // first finds it and pays.
  models::ItemP live = game->Get(questN);
  models::ItemP actor = game->Get(actorN);
  // A number that now names a non-quest item, or a missing actor, is left alone.
  if (!live || !live->IsQuest || !actor) return;
  logic::quests::ApplyQuest(*game, *actor, *live);
}

void QuestAction::Draw(double t) {
  // Nothing is drawn with no quest item, or for a rival.
  if (!game || !quest || actorN != game->Player) return;
  models::ItemP player = game->PlayerItem();
  int64_t coins = player ? player->Coins : 0;
  // The coins change at the end: the title follows them, rebuilt only then.
  if (!titleMade_ || coins != titleCoins_) {
    title_ = logic::quests::GetType(*quest) + " Complete|" + logic::calc::CashStr(*game);
    titleCoins_ = coins;
    titleMade_ = true;
  }

  gfx::Push();
  gfx::Identity();
  draw::FancyTitle(title_);

  gfx::text::Options o = leftText(100, 8, -1, 0xAAAAAA);
  gfx::text::Draw(quest->QuestText, o);

  int64_t n = static_cast<int64_t>(ends_.size());
  double at = static_cast<double>(n) * std::clamp(t, 0.0, 1.0);
  // At t = 1 cur equals n: all lines are finished, and neither a current line nor a bar is drawn.
  int64_t cur = std::clamp(static_cast<int64_t>(at), int64_t{0}, n);
  std::string_view all(joined_);
  if (cur > 0) {
    o = leftText(-100, 12, 1, 0xFFFFFF);
    // The finished prefix ends before the line feed that follows line cur - 1.
    gfx::text::Draw(all.substr(0, ends_[static_cast<size_t>(cur - 1)]), o);
  }
  if (cur < n) {
    // The + 1 steps over the line feed between the previous line and this one.
    size_t begin = cur > 0 ? ends_[static_cast<size_t>(cur - 1)] + 1 : 0;
    size_t end = ends_[static_cast<size_t>(cur)];
    o = leftText(-116, 12, 0, 0xFFFFFF);
    gfx::text::Draw(all.substr(begin, end - begin), o);

    // The bar's lines sit at -124 and -108, around the current line at -116, with its percentage
    // in that row.
    actions::progress::DrawBar(o, at - static_cast<double>(cur), -124, -108);
  }
  gfx::Pop();
}

std::shared_ptr<QuestAction> NewQuestAction(models::Game* g, int64_t actorN, int64_t questN) {
  // Null when the game is null, the actor is missing, or questN names nothing or a non-quest.
  if (!g) return nullptr;
  models::ItemP actor = g->Get(actorN);
  models::ItemP q = g->Get(questN);
  if (!actor || !q || !q->IsQuest) return nullptr;
  return std::make_shared<QuestAction>(g, actorN, questN, q,
                                       logic::quests::ApplyDescribe(*g, *actor, *q));
}

}  // namespace actions::quest
