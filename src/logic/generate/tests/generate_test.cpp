#include "logic/generate/generate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <sstream>

#include "data/data.h"
#include "platform/random.h"

namespace {

using models::Item;
using models::ItemP;
namespace gen = logic::generate;

bool hasRoute(const Item& a, int64_t b) {
  return std::find(a.Routes.begin(), a.Routes.end(), b) != a.Routes.end();
}

void checkGalaxy(const models::Game& g, const std::string& out) {
  // Items 1 to 73 are the locations, the constellations follow.
  ASSERT_GE(g.Items.size(), 73u);
  EXPECT_EQ(g.AutoN, static_cast<int64_t>(g.Items.size()));
  auto port = g.Get(1);
  ASSERT_TRUE(port);
  EXPECT_TRUE(port->IsPort && port->IsLocation && !port->IsWarzone);
  EXPECT_EQ(port->Name, "starport");
  EXPECT_EQ(port->Klass, "starPort");
  EXPECT_EQ(port->Radius, 100);
  EXPECT_EQ(port->Color, 0x55ffff);

  std::regex name("[bdfgjklmnprstvxzaeiou][a-z]{4,8}-([0-9]+)");
  int buildable = 0;
  for (int64_t n = 2; n <= 73; n++) {
    auto s = g.Get(n);
    ASSERT_TRUE(s) << n;
    EXPECT_TRUE(s->IsLocation && s->IsWarzone && !s->IsPort);
    EXPECT_EQ(s->Klass, "star");
    EXPECT_EQ(s->Color, 0x555555);
    EXPECT_NE(s->Seed, 0);
    EXPECT_GE(s->Radius, 50);
    EXPECT_LT(s->Radius, 100);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(s->Name, m, name)) << s->Name;
    EXPECT_EQ(m[1].str(), std::to_string(n));
    if (s->IsBuildable) {
      buildable++;
      EXPECT_TRUE(s->Imports.empty() && s->Exports.empty());
      continue;
    }
    EXPECT_EQ(s->Imports.size(), 3u);
    EXPECT_EQ(s->Exports.size(), 3u);
    for (const auto& [k, v] : s->Imports) {
      EXPECT_EQ(v, 1);
      ASSERT_TRUE(data::FindGood(k));
      EXPECT_FALSE(data::FindGood(k)->Special);
      EXPECT_FALSE(s->Exports.count(k)) << k;
    }
    for (const auto& [k, v] : s->Exports) {
      EXPECT_EQ(v, 1);
      ASSERT_TRUE(data::FindGood(k));
      EXPECT_FALSE(data::FindGood(k)->Special || data::FindGood(k)->Product) << k;
    }
  }
  EXPECT_EQ(buildable, 24);

  // Routes: symmetric, between locations, never longer than the hard limit;
  // every location reachable from the port.
  for (int64_t n = 1; n <= 73; n++) {
    auto a = g.Get(n);
    for (int64_t r : a->Routes) {
      auto b = g.Get(r);
      ASSERT_TRUE(b && b->IsLocation);
      EXPECT_NE(r, n);
      EXPECT_TRUE(hasRoute(*b, n));
      EXPECT_LE(std::hypot(a->X - b->X, a->Y - b->Y), 2133);
    }
  }
  std::set<int64_t> seen{1}, todo{1};
  while (!todo.empty()) {
    int64_t n = *todo.begin();
    todo.erase(todo.begin());
    for (int64_t r : g.Get(n)->Routes)
      if (seen.insert(r).second) todo.insert(r);
  }
  EXPECT_EQ(seen.size(), 73u);

  // Constellations: 7 to 12 linked stars each, apart from each other and
  // from the port's surroundings.
  std::set<int64_t> taken;
  int count = 0;
  for (const auto& [n, c] : g.Items) {
    if (n <= 73) continue;
    count++;
    EXPECT_TRUE(c->IsConsts && c->IsLocked);
    ASSERT_EQ(c->Consts.size() % 2, 0u);
    std::set<int64_t> members;
    for (size_t i = 0; i < c->Consts.size(); i += 2) {
      int64_t a = c->Consts[i], b = c->Consts[i + 1];
      EXPECT_LT(a, b);
      EXPECT_TRUE(hasRoute(*g.Get(a), b));
      members.insert(a);
      members.insert(b);
    }
    EXPECT_GE(members.size(), 7u);
    EXPECT_LE(members.size(), 12u);
    // The shared side of two triangles is left out, so no kept line has two
    // common neighbours among the kept lines.
    std::map<int64_t, std::set<int64_t>> adj;
    for (size_t i = 0; i < c->Consts.size(); i += 2) {
      adj[c->Consts[i]].insert(c->Consts[i + 1]);
      adj[c->Consts[i + 1]].insert(c->Consts[i]);
    }
    for (size_t i = 0; i < c->Consts.size(); i += 2) {
      int common = 0;
      for (int64_t v : adj[c->Consts[i]]) common += adj[c->Consts[i + 1]].count(v) > 0;
      EXPECT_LT(common, 2) << c->Consts[i] << "-" << c->Consts[i + 1];
    }
    for (int64_t m : members) {
      auto loc = g.Get(m);
      EXPECT_GE(std::hypot(loc->X, loc->Y), 32);
      EXPECT_FALSE(taken.count(m)) << "shared " << m;
      for (int64_t r : loc->Routes) EXPECT_FALSE(taken.count(r)) << "touches " << r;
    }
    taken.insert(members.begin(), members.end());
  }
  EXPECT_LE(count, 5);

  // Progress lines 1 to 6, with lines 1 to 4 again for every retry.
  std::istringstream in(out);
  std::string line;
  std::vector<std::string> labels;
  while (std::getline(in, line)) {
    if (line == "unreachable locations, retry" || line == "adjoining ports, retry") {
      labels.push_back("retry");
      continue;
    }
    ASSERT_TRUE(std::regex_match(line, std::regex(">>>>[1-6] [0-9]+"))) << line;
    labels.push_back(line.substr(0, 5));
  }
  int retries = gen::LastAttempts() - 1;
  std::vector<std::string> want;
  for (int i = 0; i < retries; i++)
    for (const char* l : {">>>>1", ">>>>2", ">>>>3", ">>>>4", "retry"}) want.push_back(l);
  for (const char* l : {">>>>1", ">>>>2", ">>>>3", ">>>>4", ">>>>5", ">>>>6"}) want.push_back(l);
  EXPECT_EQ(labels, want);
}

TEST(BuildGalaxy, TwentySeedsMakeWholeGalaxies) {
  int attempts = 0;
  std::set<std::string> names;
  // Seed 70 needs a second attempt, so the retry lines are checked too.
  for (uint64_t seed = 61; seed <= 80; seed++) {
    SCOPED_TRACE(seed);
    platform::random::Seed(seed);
    testing::internal::CaptureStdout();
    auto g = gen::BuildGalaxy();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(g);
    checkGalaxy(*g, out);
    attempts += gen::LastAttempts();
    names.insert(g->Get(2)->Name);
  }
  EXPECT_GT(names.size(), 15u);  // galaxies differ with the seed
  EXPECT_GT(attempts, 20);
}

TEST(BuildGalaxy, SameSeedSameGalaxy) {
  auto build = [](uint64_t seed) {
    platform::random::Seed(seed);
    testing::internal::CaptureStdout();
    auto g = gen::BuildGalaxy();
    testing::internal::GetCapturedStdout();
    return g;
  };
  auto a = build(77), b = build(77);
  ASSERT_EQ(a->Items.size(), b->Items.size());
  for (const auto& [n, it] : a->Items) {
    EXPECT_EQ(it->Name, b->Get(n)->Name);
    EXPECT_EQ(it->X, b->Get(n)->X);
    EXPECT_EQ(it->Routes, b->Get(n)->Routes);
  }
}

TEST(BuildGalaxy, DrawsInOrder) {
  // The port's seed; then for the first star its name, x, y and size, its
  // seed, its kind and its first import, one draw after another.
  const char* first = "bdfgjklmnprstvxzaeiou";
  auto vowel = [](char ch) { return std::string("aeiou").find(ch) != std::string::npos; };
  platform::random::Seed(14);
  int32_t portSeed = platform::random::Int31();
  std::string name(1, first[platform::random::Intn(21)]);
  int64_t c = platform::random::Intn(5);
  for (int64_t i = 0; i < c + 4; i++)
    name += vowel(name.back()) ? "bdfgjklmnprstvxz"[platform::random::Intn(16)]
                               : "aeiou"[platform::random::Intn(5)];
  platform::random::Float64();
  platform::random::Float64();
  double s = platform::random::Float64();
  int32_t starSeed = platform::random::Int31();
  int64_t kind = platform::random::Intn(3);  // of "1", "2", "build"
  std::string import;
  if (kind != 2) {
    std::vector<std::string> goods;
    for (const auto& [k, g] : data::GOODS())
      if (!g.Special) goods.push_back(k);
    import = goods[static_cast<size_t>(platform::random::Intn(static_cast<int64_t>(goods.size())))];
  }

  platform::random::Seed(14);
  testing::internal::CaptureStdout();
  auto g = gen::BuildGalaxy();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(g->Get(1)->Seed, portSeed);
  auto star = g->Get(2);
  EXPECT_EQ(star->Name, name + "-2");
  EXPECT_NEAR(star->Radius, 50 * s + 50, 1e-12);
  EXPECT_EQ(star->Seed, starSeed);
  EXPECT_EQ(star->IsBuildable, kind == 2);
  EXPECT_NE(kind, 2) << "pick a seed whose first star trades";
  EXPECT_EQ(star->Imports.count(import), kind == 2 ? 0u : 1u) << import;
}

TEST(BuildGalaxy, KindsAndGoodsAreSpreadEvenly) {
  platform::random::Seed(5);
  testing::internal::CaptureStdout();
  auto g = gen::BuildGalaxy();
  testing::internal::GetCapturedStdout();
  // Each run of three stars takes each kind once.
  for (int64_t n = 2; n <= 73; n += 3) {
    int build = 0;
    for (int64_t k = n; k < n + 3; k++) build += g->Get(k)->IsBuildable;
    EXPECT_EQ(build, 1) << n;
  }
  // Least-used picks share the 144 imports and exports out evenly.
  std::map<std::string, int> imp, exp;
  for (int64_t n = 2; n <= 73; n++) {
    for (const auto& [k, v] : g->Get(n)->Imports) imp[k]++;
    for (const auto& [k, v] : g->Get(n)->Exports) exp[k]++;
  }
  EXPECT_EQ(imp.size(), 8u);
  EXPECT_EQ(exp.size(), 6u);
  for (const auto& [k, c] : imp) EXPECT_TRUE(c == 18) << k << " " << c;
  // Exports avoid the star's own imports, so they spread a little less evenly.
  for (const auto& [k, c] : exp) EXPECT_NEAR(c, 24, 2) << k;
}

struct Net {
  models::GameP g = models::NewGame();
  int64_t at(double x, double y) {
    auto it = std::make_shared<Item>();
    it->IsLocation = true;
    it->X = x;
    it->Y = y;
    return g->Add(it);
  }
  bool linked(int64_t a, int64_t b) { return hasRoute(*g->Get(a), b) && hasRoute(*g->Get(b), a); }
};

TEST(NetworkItems, GabrielLuneAndHardLimit) {
  Net net;
  int64_t a = net.at(0, 0), b = net.at(100, 0), c = net.at(200, 0);
  int64_t d = net.at(1000, 1500), e = net.at(-1100, 0), f = net.at(5000, 5000);
  gen::_network_items(*net.g, 1066, 2133);
  EXPECT_TRUE(net.linked(a, b));
  EXPECT_TRUE(net.linked(b, c));
  EXPECT_FALSE(net.linked(a, c));  // b sits on the midpoint
  EXPECT_TRUE(net.linked(a, e));   // 1100: the lune is empty
  EXPECT_FALSE(net.linked(c, e));  // 1300: a and b lie in its lune
  EXPECT_TRUE(net.linked(c, d));   // 1700, nothing in its lune
  EXPECT_FALSE(net.linked(b, d));  // 1749, c lies in its lune
  EXPECT_FALSE(net.linked(e, d));  // 2581, past the hard limit
  EXPECT_TRUE(net.g->Get(f)->Routes.empty());  // too far from all
  EXPECT_FALSE(gen::allReachable(*net.g));
}

TEST(AllReachable, HandMadeGraphs) {
  Net net;
  int64_t p = net.at(0, 0), s1 = net.at(1, 0), s2 = net.at(2, 0), s3 = net.at(3, 0);
  auto link = [&](int64_t x, int64_t y) {
    net.g->Get(x)->Routes.push_back(y);
    net.g->Get(y)->Routes.push_back(x);
  };
  link(p, s1);
  link(s2, s3);
  EXPECT_FALSE(gen::allReachable(*net.g));  // two islands
  link(s1, s2);
  EXPECT_TRUE(gen::allReachable(*net.g));
  // A route to a number that names nothing counts for nothing.
  net.g->Get(s3)->Routes.push_back(999);
  EXPECT_TRUE(gen::allReachable(*net.g));

  Net alone;
  alone.at(0, 0);
  EXPECT_FALSE(gen::allReachable(*alone.g));  // the port needs a route back to itself
}

TEST(PickLeastKey, OnlyLeastKeysAndEvery) {
  platform::random::Seed(2);
  std::map<std::string, int64_t> m{{"a", 3}, {"b", 1}, {"c", 1}, {"d", 2}};
  std::set<std::string> got;
  for (int i = 0; i < 100; i++) got.insert(gen::pickLeastKey(m));
  EXPECT_EQ(got, (std::set<std::string>{"b", "c"}));
  EXPECT_EQ(gen::pickLeastKey({}), "");

  std::vector<ItemP> list;
  for (int i = 0; i < 5; i++) {
    list.push_back(std::make_shared<Item>());
    list.back()->N = i;
  }
  auto popped = gen::pickPopItem(list);
  ASSERT_TRUE(popped);
  EXPECT_EQ(list.size(), 4u);
  for (size_t i = 1; i < list.size(); i++) EXPECT_LT(list[i - 1]->N, list[i]->N);
  std::vector<ItemP> none;
  EXPECT_EQ(gen::pickPopItem(none), nullptr);
}

}  // namespace
