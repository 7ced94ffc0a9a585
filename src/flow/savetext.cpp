#include "flow/savetext.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "flow/rowreader.h"

namespace flow {

namespace tsv = util::tsv;
using reading::lineNo;
using reading::quoted;
using reading::rowReader;
using reading::tell;

const tsv::Value& tsvIter::Next() {
  static const tsv::Value empty;
  if (!items || index >= items->size()) return empty;
  return (*items)[index++];
}

namespace {

constexpr size_t kCells = 57;

// Every saved field of an item in the file's order, with the name the
// reading's lines give it: the writer, the reader and those lines all walk
// this one list.
template <typename I, typename V>
void eachField(I& it, V& v) {
  v.Number("N", it.N);  // said with its row, not as a cell
  v.Int("OwnerN", it.OwnerN);
  v.Text("Name", it.Name);
  v.Int("Attack", it.Attack);
  v.Int("Shield", it.Shield);
  v.Int("Damage", it.Damage);
  v.Int("HoldSize", it.HoldSize);
  v.Int("UsedStorage", it.UsedStorage);
  v.Map("Exports", it.Exports);
  v.Map("Imports", it.Imports);
  v.Map("Inventory", it.Inventory);
  v.Map("Limits", it.Limits);
  v.Map("Production", it.Production);
  v.Int("ProductionRate", it.ProductionRate);
  v.Map("Upgrades", it.Upgrades);
  v.Map("QuestRequires", it.QuestRequires);
  v.Map("QuestResults", it.QuestResults);
  v.Text("QuestText", it.QuestText);
  v.Flag("QuestSeen", it.QuestSeen);
  v.Flag("QuestAuto", it.QuestAuto);
  v.Flag("IsQuest", it.IsQuest);
  v.Flag("QuestHidden", it.QuestHidden);
  v.Flag("QuestPrimary", it.QuestPrimary);
  v.Flag("QuestNotifyProgress", it.QuestNotifyProgress);
  v.Text("QuestShortText", it.QuestShortText);
  v.Flag("IsLocked", it.IsLocked);
  v.Text("LockedBy", it.LockedBy);
  v.Int("TeamN", it.TeamN);
  v.Int("Coins", it.Coins);
  v.Text("Klass", it.Klass);
  v.List("Routes", it.Routes);
  v.List("Path", it.Path);
  v.Int("PathN", it.PathN);
  v.Int("AtLocation", it.AtLocation);
  v.List("Consts", it.Consts);
  v.Set("Visited", it.Visited);
  v.Colour("Color", it.Color);
  v.Decimal("X", it.X);
  v.Decimal("Y", it.Y);
  v.Decimal("Radius", it.Radius);
  v.Int("SwarmTo", it.SwarmTo);
  v.Text("LogicFunc", it.LogicFunc);
  v.Flag("HasLogic", it.HasLogic);
  v.Flag("IsConsts", it.IsConsts);
  v.Flag("IsLocation", it.IsLocation);
  v.Flag("IsShip", it.IsShip);
  v.Flag("IsPod", it.IsPod);
  v.Flag("IsPodEquipable", it.IsPodEquipable);
  v.Flag("IsActor", it.IsActor);
  v.Flag("IsSatellite", it.IsSatellite);
  v.Flag("IsPort", it.IsPort);
  v.Flag("IsTeam", it.IsTeam);
  v.Flag("IsWarship", it.IsWarship);
  v.Flag("IsWarzone", it.IsWarzone);
  v.Flag("IsFlying", it.IsFlying);
  v.Flag("IsBuildable", it.IsBuildable);
  v.Int32("Seed", it.Seed);
}

// The cells of an item, as the writer makes them.
struct cellWriter {
  tsv::Row& r;
  void Number(const char*, int64_t v) { r.push_back(tsv::Int(v)); }
  void Int(const char*, int64_t v) { r.push_back(tsv::Int(v)); }
  void Int32(const char*, int32_t v) { r.push_back(tsv::Int(v)); }
  void Text(const char*, const std::string& v) { r.push_back(tsv::String(v)); }
  void Flag(const char*, bool v) { r.push_back(tsv::Bool(v)); }
  void Map(const char*, const models::IntMap& v) { r.push_back(tsv::MapStringInt(v)); }
  void List(const char*, const std::vector<int64_t>& v) { r.push_back(tsv::SliceInt(v)); }
  void Set(const char*, const std::map<int64_t, bool>& v) { r.push_back(tsv::MapKeysIntBool(v)); }
  void Colour(const char*, int64_t v) { r.push_back(tsv::Hex(v)); }
  void Decimal(const char*, double v) { r.push_back(tsv::Float64(v)); }
};

void itemRow(const models::Item& it, tsv::Row& r) {
  r.reserve(kCells);
  cellWriter w{r};
  eachField(it, w);
}

// The fields of an item, each from the row's next cell.
struct cellReader {
  rowReader& c;
  void Number(const char*, int64_t& v) { v = c.Number(); }
  void Int(const char* f, int64_t& v) { v = c.Int(f); }
  void Int32(const char* f, int32_t& v) {
    v = int32_t(c.Int(f, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }
  void Text(const char*, std::string& v) { v = c.Text(); }
  void Flag(const char* f, bool& v) { v = c.Bool(f); }
  void Map(const char* f, models::IntMap& v) { v = c.Map(f); }
  void List(const char* f, std::vector<int64_t>& v) { v = c.List(f); }
  void Set(const char* f, std::map<int64_t, bool>& v) { v = c.Set(f); }
  void Colour(const char* f, int64_t& v) { v = c.Hex(f); }
  void Decimal(const char* f, double& v) { v = c.Float(f); }
};

void readItem(rowReader& c, models::Item& it) {
  cellReader r{c};
  eachField(it, r);
}

}  // namespace

std::string serialize(const models::Game& g) {
  tsv::Table rows;
  rows.reserve(g.Items.size() + 1);
  rows.push_back({tsv::MapStringInt({{"autoN", g.AutoN}, {"turn", g.Turn}, {"player", g.Player}})});
  for (const auto& [n, it] : g.Items) {
    tsv::Row& r = rows.emplace_back();
    if (it) {
      itemRow(*it, r);
    } else {
      // A null entry has nothing to say but its number.
      r.push_back(tsv::Int(n));
    }
  }
  return tsv::Encode(rows);
}

namespace {

// A save a text editor has touched: a byte-order mark before the header
// goes, and so do the CRs and spaces that end a line (CRLF, a CRLF
// converted twice, blanks left by an editor), since the game writes none.
// A CR elsewhere may be a cell's own.
std::string_view asWritten(std::string_view bytes, std::string& buf) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (bytes.substr(0, bom.size()) == bom) bytes.remove_prefix(bom.size());
  buf.clear();
  buf.reserve(bytes.size());
  for (;;) {
    const size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    buf.append(line);
    if (lf == std::string_view::npos) return buf;
    buf.push_back('\n');
    bytes.remove_prefix(lf + 1);
  }
}

// A line of nothing but blanks, the final line feed's empty last row among
// them.
bool blank(const tsv::Row& r) { return std::all_of(r.begin(), r.end(), reading::blankCell); }

bool sameItem(const models::Item& a, const models::Item& b) {
  tsv::Row ra, rb;
  itemRow(a, ra);
  itemRow(b, rb);
  return ra == rb;
}

}  // namespace

models::GameP deserialize(std::string_view bytes, Unread* unread, Places* places) {
  auto g = models::NewGame();
  std::string buf;
  tsv::Table rows = tsv::Decode(asWritten(bytes, buf));
  size_t i = 0;
  while (i < rows.size() && blank(rows[i])) i++;
  if (i < rows.size()) {
    const int64_t line = int64_t(i) + 1;
    rowReader head(rows[i], line, unread);
    // A key alone is one of the three missing, or no counter at all.
    const auto counters = head.Map("the header", false);
    std::vector<std::string> missing;
    for (const char* key : {"autoN", "turn", "player"})
      if (!counters.count(key)) missing.push_back(quoted(key));
    if (!missing.empty())
      tell(unread, [&] {
        std::string keys = missing[0];
        for (size_t k = 1; k < missing.size(); k++) keys += (k + 1 == missing.size() ? " or " : ", ") + missing[k];
        return lineNo(line) + ": the header has no " + keys + ", read as 0";
      });
    g->AutoN = models::Get(counters, "autoN");
    g->Turn = models::Get(counters, "turn");
    g->Player = models::Get(counters, "player");
    if (places) places->player = counters.count("player") > 0;
    i++;
  }
  // The line each stored number was read from.
  std::map<int64_t, int64_t> lineOf;
  for (; i < rows.size(); i++) {
    const tsv::Row& row = rows[i];
    const int64_t line = int64_t(i) + 1;
    if (blank(row)) continue;
    // 0 means "none" all through the game: an item under it would be found
    // wherever nothing is meant. A row without a number is left out whole.
    int64_t n = 0;
    if (!reading::rowNumber(row, kCells, line, unread, &n)) continue;
    auto it = std::make_shared<models::Item>();
    it->Init();
    rowReader c(row, line, unread);
    readItem(c, *it);
    if (row.size() > 1 && row.size() < kCells)
      tell(unread, [&] {
        return lineNo(line) + " ends after " + std::to_string(row.size()) + " of the " + std::to_string(kCells) +
               " cells: the rest read as empty (was the file cut short?)";
      });
    auto found = lineOf.emplace(n, line);
    if (!found.second) {
      const int64_t before = found.first->second;
      // A line copied whole loses nothing.
      if (!sameItem(*g->Items[n], *it))
        tell(unread, [&] { return lineNo(line) + ": " + std::to_string(n) + " again, replacing " + lineNo(before); });
      found.first->second = line;
    }
    g->Items[n] = it;
    if (places && n == g->Player) places->playerRow = row;
  }
  // Game::Add must never hand out a number already loaded.
  if (!g->Items.empty()) g->AutoN = std::max(g->AutoN, g->Items.rbegin()->first);
  if (places) places->lineOf = std::move(lineOf);
  return g;
}

namespace {

// The cell, from 0, of the field named `name`.
size_t cellOf(std::string_view name) {
  struct finder {
    std::string_view name;
    size_t at = 0, found = kCells;
    void see(const char* f) {
      if (found == kCells && name == f) found = at;
      at++;
    }
    void Number(const char* f, int64_t&) { see(f); }
    void Int(const char* f, int64_t&) { see(f); }
    void Int32(const char* f, int32_t&) { see(f); }
    void Text(const char* f, std::string&) { see(f); }
    void Flag(const char* f, bool&) { see(f); }
    void Map(const char* f, models::IntMap&) { see(f); }
    void List(const char* f, std::vector<int64_t>&) { see(f); }
    void Set(const char* f, std::map<int64_t, bool>&) { see(f); }
    void Colour(const char* f, int64_t&) { see(f); }
    void Decimal(const char* f, double&) { see(f); }
  };
  models::Item it;
  finder f{name};
  eachField(it, f);
  return f.found;
}

// The player's cell of `field` as the file holds it: "IsActor is empty",
// "AtLocation is \"999\"". *empty tells which.
std::string playerCell(const Places& where, const char* field, bool* empty) {
  const size_t at = cellOf(field);
  const std::string v = at < where.playerRow.size() ? where.playerRow[at].String() : std::string();
  *empty = reading::trimmed(v).empty();
  return std::string(field) + " is " + (*empty ? std::string("empty") : quoted(v));
}

}  // namespace

std::string Unplayable(const models::Game& g, const Places* where) {
  if (!g.Items.empty() && g.Items.begin()->first < 0) return "an item numbered below 0";
  if (g.AutoN == std::numeric_limits<int64_t>::max()) return "no item number left";
  auto p = g.PlayerItem();
  auto at = p ? g.Get(p->AtLocation) : nullptr;
  const bool noPlayer = !p || !p->IsActor;
  if (!noPlayer && at && at->IsLocation) return "";
  constexpr const char* kNoPlayer = "no player";
  constexpr const char* kNoStar = "the player is at no star";
  // A header without "player" has said so on its own line.
  if (!where || !where->player) return noPlayer ? kNoPlayer : kNoStar;
  if (!p) return "no row holds the header's player " + std::to_string(g.Player);
  auto line = [&](int64_t n) {
    auto found = where->lineOf.find(n);
    return found == where->lineOf.end() ? std::string() : lineNo(found->second);
  };
  const std::string row = line(g.Player);
  if (row.empty()) return noPlayer ? kNoPlayer : kNoStar;
  const std::string place = row + ", the player's row: ";
  bool empty = false;
  if (noPlayer) return place + playerCell(*where, "IsActor", &empty) + ", so there is " + kNoPlayer;
  std::string cause = place + playerCell(*where, "AtLocation", &empty);
  if (at) {
    cause += ", naming the row on " + line(p->AtLocation) + ", which is no location";
  } else if (!empty) {
    cause += ", naming no row";
  }
  return cause + ", so " + kNoStar;
}

}  // namespace flow
