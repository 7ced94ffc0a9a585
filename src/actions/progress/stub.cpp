// Placeholder until the progress action lands.
#include "actions/progress/progress.h"
namespace actions::progress {
// The arguments are stored, but every method below ignores them: About returns a default About,
// Draw, Lerp and Zoom do nothing, and a callback given here never runs.
ProgressAction::ProgressAction(models::Game* game, int64_t actorN, std::string text, util::Fn callback)
    : actorN_(actorN), game_(game), text_(std::move(text)), callback_(std::move(callback)) {}
models::About ProgressAction::About() { return {}; }
void ProgressAction::Draw(double) {}
void ProgressAction::Lerp(double) {}
void ProgressAction::Zoom() {}
std::shared_ptr<ProgressAction> NewAction(models::Game* g, int64_t actorN, std::string text, util::Fn callback) {
  return std::make_shared<ProgressAction>(g, actorN, std::move(text), std::move(callback));
}
}  // namespace actions::progress
