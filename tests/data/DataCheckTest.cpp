// datacheck on the bundled data set, and on a copy with one sprite name
// misspelt and one sound file removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "DataCheck.h"

namespace {

namespace fs = std::filesystem;

std::string Describe(const std::vector<TDataProblem>& problems) {
  std::string text;
  for (const TDataProblem& p : problems) text += p.file + ": " + p.element + ": " + p.message + "\n";
  return text;
}

TEST(DataCheck, TheBundledDataSetPasses) {
  const std::vector<TDataProblem> problems = CheckDataFolder(ENGINE_BUILD_DIR, ENGINE_VFS_MODULE_PATH);
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST(DataCheck, AMisspeltSpriteAndAMissingSoundAreNamedWithTheirFileAndElement) {
  const fs::path copy = fs::temp_directory_path() / ("datacheck-" + std::to_string(::getpid()));
  fs::remove_all(copy);
  fs::create_directories(copy);
  for (const char* top : {"Data", "branding"})
    fs::copy(fs::path(ENGINE_BUILD_DIR) / top, copy / top, fs::copy_options::recursive);
  const fs::path menu = copy / "Data/Gui/Authorize/AuthorizeInterface.xml";
  std::stringstream text;
  text << std::ifstream(menu).rdbuf();
  std::string xml = text.str();
  const std::string good = "<spt>spt_btn_play</spt>";
  const size_t at = xml.find(good);
  ASSERT_NE(at, std::string::npos);
  xml.replace(at, good.size(), "<spt>spt_btn_plya</spt>");
  std::ofstream(menu, std::ios::trunc) << xml;
  fs::remove(copy / "Data/Sounds/button_press.wav");

  const std::vector<TDataProblem> problems = CheckDataFolder(copy, ENGINE_VFS_MODULE_PATH);
  fs::remove_all(copy);
  ASSERT_EQ(problems.size(), 2u) << Describe(problems);
  EXPECT_EQ(problems[0].file, "Data/Scripts/Sounds/SettingsSounds.xml");
  EXPECT_EQ(problems[0].element, "Item \"button_press\"");
  EXPECT_NE(problems[0].message.find("Data/Sounds/button_press.wav"), std::string::npos);
  EXPECT_EQ(problems[1].file, "Data/Gui/Authorize/AuthorizeInterface.xml");
  EXPECT_EQ(problems[1].element, "ctrl \"Play\" <spt>");
  EXPECT_NE(problems[1].message.find("spt_btn_plya"), std::string::npos);
}

}  // namespace
