#include "models/models.h"

#include "platform/random.h"

namespace models {

int64_t Get(const IntMap& m, const std::string& key) {
  auto it = m.find(key);
  return it == m.end() ? 0 : it->second;
}

void Item::Init() {
  // Every map is a value member, so each one already exists and keeps what
  // it holds; nothing is replaced.
}

int64_t Item::PathAt() const {
  if (PathN < 0 || PathN >= int64_t(Path.size())) return 0;
  return Path[size_t(PathN)];
}

bool Item::HasVisited(int64_t n) const {
  auto v = Visited.find(n);
  return v != Visited.end() && v->second;
}

ItemP Game::Get(int64_t n) const {
  // 0 stands for "none" wherever an item is named (no owner, no satellite).
  if (n == 0) return nullptr;
  auto it = Items.find(n);
  return it == Items.end() ? nullptr : it->second;
}

int64_t Game::Add(const ItemP& item) {
  if (!item) return 0;
  item->Init();
  // A malformed save can hold items above its AutoN: never overwrite one.
  do {
    ++AutoN;
  } while (Items.count(AutoN));
  item->N = AutoN;
  if (item->Seed == 0) {
    int32_t s = platform::random::Int31();
    item->Seed = s != 0 ? s : int32_t(item->N);
    // An item number past 31 bits would wrap to 0; keep the seed nonzero.
    if (item->Seed == 0) item->Seed = 1;
  }
  Items[item->N] = item;
  return item->N;
}

void Game::Del(int64_t n) { Items.erase(n); }

void Game::AddAction(const ActionP& a) {
  if (a) Actions.push_back(a);
}

void Game::AddScene(const StateP& s) {
  if (s) Scenes.push_back(s);
}

GameP NewGame() { return std::make_shared<Game>(); }

}  // namespace models
