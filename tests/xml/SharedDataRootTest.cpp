// The engine, the file system module and the description readers read the
// same files below the one data root, whatever the working folder is.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DataRootFolder.h"
#include "engine/Engine_Impl.h"
#include "platform/modules/VfsModule.h"
#include "support/ScopedDataRoot.h"
#include "support/TempDir.h"
#include "xml/GameParams.h"

namespace {

constexpr const char* kFixtureText = "<Game_Params><publisher>Fixture</publisher></Game_Params>";

std::string EngineRead(Engine_Impl& engine, const char* name) {
  uint32_t size = 0;
  void* data = engine.Resource_Load(name, &size);
  if (!data) return "<null>";
  std::string text(static_cast<const char*>(data), size);
  engine.Resource_Free(data);
  return text;
}

std::string ModuleRead(const char* name) {
  uint32_t size = 0;
  void* data = VfsReadFile(name, &size);
  if (!data) return "<null>";
  std::string text(static_cast<const char*>(data), size);
  VfsFreeFile(data);
  return text;
}

TEST(OneDataRoot, EngineModuleAndDescriptionsReadTheFixtureNotTheWorkingFolder) {
  TempDir fixture;
  fixture.Write("Data/Game_Param.xml", kFixtureText);
  // The working folder holds a file of the same name that nobody may read.
  DataRootFolder working;
  working.Write("Data/Game_Param.xml", "<Game_Params><publisher>Working</publisher></Game_Params>");
  ScopedDataRoot root(fixture.Path());

  // The module is told the program's root when it loads.
  ASSERT_TRUE(LoadVfsModule(ENGINE_VFS_MODULE_PATH));
  Engine_Impl* engine = GetEngineInterface(ENGINE_VERSION);
  ASSERT_NE(engine, nullptr);

  EXPECT_EQ(EngineRead(*engine, "data\\GAME_PARAM.xml"), kFixtureText);
  EXPECT_EQ(ModuleRead("DATA/game_param.XML"), kFixtureText);
  g_GameParams = TGameParams{};
  EXPECT_TRUE(LoadGameParams("Data/Game_Param.xml"));
  EXPECT_EQ(g_GameParams.publisher, "Fixture");

  // As the program runs: the engine reads through the module's hooks.
  engine->System_SetLoadHook(STATE_RESOURCE_LOAD_FUNC, VfsReadFile);
  engine->System_SetFreeHook(STATE_RESOURCE_FREE_FUNC, VfsFreeFile);
  EXPECT_EQ(EngineRead(*engine, "Data/Game_Param.xml"), kFixtureText);

  engine->Interface_Release();
  UnloadVfsModule();
  g_GameParams = TGameParams{};
}

}  // namespace
