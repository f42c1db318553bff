// Every include between the source units follows the table of allowed edges
// in docs/ARCHITECTURE.md, the table itself runs one way, and no two units
// include each other, so the layers stay what the map says they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = ENGINE_SOURCE_DIR;

struct TRow {
  std::set<std::string> targets;
  std::string why;
};

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The units and what each may include, read from the map's table: rows of
// "| `unit` | `a`, `b/c` | why |" under the header "| Unit | May include |".
std::map<std::string, TRow> AllowedEdges() {
  std::ifstream map(kRoot / "docs" / "ARCHITECTURE.md");
  std::map<std::string, TRow> allowed;
  std::string line;
  bool inTable = false;
  const std::regex name("`([a-z0-9_/]+)`");
  while (std::getline(map, line)) {
    if (line.rfind("| Unit | May include |", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.empty() || line[0] != '|') break;
    if (line.rfind("|---", 0) == 0) continue;
    std::stringstream cells(line.substr(1));
    std::string unitCell, includeCell, whyCell;
    std::getline(cells, unitCell, '|');
    std::getline(cells, includeCell, '|');
    std::getline(cells, whyCell, '|');
    std::smatch unit;
    if (!std::regex_search(unitCell, unit, name)) continue;
    TRow& row = allowed[unit[1]];
    row.why = Trimmed(whyCell);
    for (std::sregex_iterator it(includeCell.begin(), includeCell.end(), name), end; it != end;
         ++it)
      row.targets.insert((*it)[1]);
  }
  return allowed;
}

// The unit a path in the source tree belongs to: the longest unit that is
// a folder prefix of it; empty for none.
std::string UnitOf(const std::map<std::string, TRow>& units, const std::string& path) {
  std::string best;
  for (const auto& [unit, row] : units)
    if (path.rfind(unit + "/", 0) == 0 && unit.size() > best.size()) best = unit;
  return best;
}

struct TInclude {
  std::string file;
  int line;
  std::string text;
  std::string from, to;
};

// Every include of a project header between two different units.
std::vector<TInclude> CrossUnitIncludes(const std::map<std::string, TRow>& units) {
  std::vector<TInclude> found;
  const std::regex include(R"re(^\s*#\s*include\s*"([a-z0-9_]+/[^"]*)")re");
  std::set<std::string> roots;
  for (const auto& [unit, row] : units) roots.insert(unit.substr(0, unit.find('/')));
  for (const std::string& root : roots) {
    const fs::path dir = kRoot / root;
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      const std::string path = fs::relative(entry.path(), kRoot).generic_string();
      const std::string from = UnitOf(units, path);
      std::ifstream file(entry.path());
      std::string line;
      for (int number = 1; std::getline(file, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        const std::string to = UnitOf(units, match[1]);
        if (to.empty() || to == from) continue;
        found.push_back({path, number, line, from, to});
      }
    }
  }
  return found;
}

TEST(IncludeDirection, EveryIncludeFollowsTheTable) {
  const auto units = AllowedEdges();
  ASSERT_TRUE(units.count("engine")) << "no table of allowed edges in docs/ARCHITECTURE.md";
  for (const TInclude& include : CrossUnitIncludes(units))
    EXPECT_TRUE(units.at(include.from).targets.count(include.to))
        << include.file << ":" << include.line << ": " << include.from << " may not include "
        << include.to << " (" << include.text << ")";
}

// Each row names units of the table and says why; the edges form no cycle,
// so the table describes a one-way house.
TEST(IncludeDirection, TheTableRunsOneWayAndSaysWhy) {
  const auto units = AllowedEdges();
  for (const auto& [unit, row] : units) {
    EXPECT_FALSE(row.why.empty()) << unit << ": the row says not why";
    for (const std::string& target : row.targets)
      EXPECT_TRUE(units.count(target)) << unit << " names " << target << ", no unit";
  }
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::function<bool(const std::string&)> cycleFrom = [&](const std::string& unit) {
    if (state[unit] == 2) return false;
    if (state[unit] == 1) return true;
    state[unit] = 1;
    for (const std::string& target : units.at(unit).targets)
      if (units.count(target) && cycleFrom(target)) return true;
    state[unit] = 2;
    return false;
  };
  for (const auto& [unit, row] : units) EXPECT_FALSE(cycleFrom(unit)) << "a cycle through " << unit;
}

// The foundation's order is part of the map; the table must not loosen it.
TEST(IncludeDirection, FoundationRunsOneWay) {
  const auto units = AllowedEdges();
  EXPECT_EQ(units.at("platform").targets, std::set<std::string>{});
  EXPECT_EQ(units.at("engine").targets, std::set<std::string>{"platform"});
  EXPECT_EQ(units.at("xml").targets, (std::set<std::string>{"engine", "platform"}));
}

// The siblings above the games never include each other.
TEST(IncludeDirection, SiblingsStayApart) {
  const auto units = AllowedEdges();
  const std::vector<std::string> siblings = {"minigames", "match3", "dialogs", "gui/hud"};
  for (const std::string& unit : siblings)
    for (const std::string& other : siblings)
      EXPECT_FALSE(units.at(unit).targets.count(other)) << unit << " may include " << other;
}

// The count of unit pairs that include each other both ways, as the map
// states it ("Unit pairs that include each other both ways: N").
TEST(IncludeDirection, NoTwoUnitsIncludeEachOther) {
  const auto units = AllowedEdges();
  std::set<std::pair<std::string, std::string>> edges;
  for (const TInclude& include : CrossUnitIncludes(units)) edges.insert({include.from, include.to});
  std::vector<std::string> twoWay;
  for (const auto& [from, to] : edges)
    if (from < to && edges.count({to, from})) twoWay.push_back(from + " <-> " + to);

  std::ifstream map(kRoot / "docs" / "ARCHITECTURE.md");
  std::string line;
  int stated = -1;
  const std::regex statement(R"(Unit pairs that include each other both ways: (\d+))");
  while (std::getline(map, line)) {
    std::smatch match;
    if (std::regex_search(line, match, statement)) stated = std::stoi(match[1]);
  }
  std::string list;
  for (const std::string& pair : twoWay) list += " " + pair;
  EXPECT_EQ(int(twoWay.size()), stated) << "both ways:" << list;
  EXPECT_EQ(twoWay.size(), 0u) << list;
}

}  // namespace
