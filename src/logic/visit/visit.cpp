/*
 * Runs the first visit of an actor to the star where it stands. The star is marked visited and one
 * intertitle scene is added to the game. Star 1 always shows the welcome text; other stars show
 * one of three cards drawn with equal weights.
 */
#include "logic/visit/visit.h"

#include <map>
#include <string>

#include "states/intertitle/intertitle.h"
#include "util/pick.h"

namespace logic::visit {

void Visit(models::Game& g, int64_t actorN) {
  models::ItemP actor = g.Get(actorN);
  if (!actor) return;
  models::ItemP star = g.Get(actor->AtLocation);
  // Returns before marking, so a second visit to the same star adds no scene.
  if (!star || actor->HasVisited(star->N)) return;
  actor->Visited[star->N] = true;

  static const std::map<std::string, int64_t> weights{{"fight", 5}, {"love", 5}, {"party", 5}};
  // Draws for star 1 too, so every visit takes one draw from the random source.
  std::string card = util::PickWeightedKey(weights);

  states::intertitle::Options o;
  o.AtLocation = star->N;
  o.Color = 0xFFFFFF;
  if (star->N == 1) {
    o.Text =
        "welcome to starport\nit's super nice here\n\nyou are the Tessilor\nyour job is to "
        "review\ntourist traps\nall across\nthe infinite galaxy\n\nworkin' for the\ngalactic "
        "omnibus atlas\n(G.O.AT)";
  } else if (card == "fight") {
    o.Text = "on the planets surface\nyou fight a rubber monster\nfor eight hours";
  } else if (card == "love") {
    o.Color = 0xFFAAAA;
    // The love card names the star it is shown at.
    o.Text = "While exploring " + star->Name +
             "\nYou teach the\nInhabitants about {#ff5555}love{/}.";
  } else {
    o.Text = "shore leave was pleasurable";
  }
  g.AddScene(states::intertitle::NewScene(&g, std::move(o)));
}

}  // namespace logic::visit
