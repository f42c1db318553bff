// Every include between the source folders follows the table of allowed
// edges in docs/ARCHITECTURE.md, so the layers stay one-way where the map
// says they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = ENGINE_SOURCE_DIR;

// The folders each folder may include, read from the map's table: rows of
// "| `folder` | `a`, `b` | why |" under the header "| Folder | May include |".
std::map<std::string, std::set<std::string>> AllowedEdges() {
  std::ifstream map(kRoot / "docs" / "ARCHITECTURE.md");
  std::map<std::string, std::set<std::string>> allowed;
  std::string line;
  bool inTable = false;
  const std::regex name("`([a-z0-9_]+)`");
  while (std::getline(map, line)) {
    if (line.rfind("| Folder | May include |", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.empty() || line[0] != '|') break;
    if (line.rfind("|---", 0) == 0) continue;
    std::stringstream cells(line.substr(1));
    std::string folderCell, includeCell;
    std::getline(cells, folderCell, '|');
    std::getline(cells, includeCell, '|');
    std::smatch folder;
    if (!std::regex_search(folderCell, folder, name)) continue;
    std::set<std::string>& targets = allowed[folder[1]];
    for (std::sregex_iterator it(includeCell.begin(), includeCell.end(), name), end; it != end;
         ++it)
      targets.insert((*it)[1]);
  }
  return allowed;
}

TEST(IncludeDirection, EveryIncludeFollowsTheTable) {
  const auto allowed = AllowedEdges();
  ASSERT_TRUE(allowed.count("engine")) << "no table of allowed edges in docs/ARCHITECTURE.md";
  const std::regex include(R"(^\s*#\s*include\s*"([a-z0-9_]+)/[^"]*")");
  for (const auto& [folder, targets] : allowed) {
    const fs::path dir = kRoot / folder;
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      std::ifstream file(entry.path());
      std::string line;
      for (int number = 1; std::getline(file, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        const std::string target = match[1];
        if (target == folder || !allowed.count(target)) continue;
        EXPECT_TRUE(targets.count(target))
            << fs::relative(entry.path(), kRoot).string() << ":" << number << ": " << folder
            << " may not include " << target << " (" << line << ")";
      }
    }
  }
}

// The foundation's order is part of the map; the table must not loosen it.
TEST(IncludeDirection, FoundationRunsOneWay) {
  const auto allowed = AllowedEdges();
  EXPECT_EQ(allowed.at("platform"), std::set<std::string>{});
  EXPECT_EQ(allowed.at("engine"), std::set<std::string>{"platform"});
  EXPECT_EQ(allowed.at("xml"), (std::set<std::string>{"engine", "platform"}));
}

}  // namespace
