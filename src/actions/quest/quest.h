#pragma once
// The completion of a quest: lists what it gives and takes, line by line,
// then applies it when the animation ends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/game.h"

namespace actions::quest {

class QuestAction : public models::Action {
 public:
  models::Game* game = nullptr;
  int64_t actorN = 0;
  int64_t questN = 0;
  models::ItemP quest;             // kept: Draw reads it after Lerp removed it
  std::vector<std::string> texts;  // what the completion will do, taken before it is applied

  // quest may be null (a quest number naming nothing): then nothing is drawn or applied.
  QuestAction(models::Game* g, int64_t actorN, int64_t questN, models::ItemP quest,
              std::vector<std::string> texts);
  models::About About() override;
  void Draw(double t) override;
  void Lerp(double t) override;
  void Zoom() override;

 private:
  // texts joined by line feeds once, with where each line ends, so Draw
  // shows any prefix as a view of it.
  std::string joined_;
  std::vector<size_t> ends_;
  std::string title_;  // the title with the coins it was made for
  int64_t titleCoins_ = 0;
  bool titleMade_ = false;
};

// The completion of quest questN by actorN, its lines taken now; null when
// either is gone.
std::shared_ptr<QuestAction> NewQuestAction(models::Game* g, int64_t actorN, int64_t questN);

}  // namespace actions::quest
