// Description loading and location folders on the location fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/QuadSprite.h"
#include "platform/files/DataFiles.h"
#include "platform/files/DataRoot.h"
#include "support/GuiTestKit.h"
#include "support/LocationFixture.h"
#include "world/ControllerState.h"
#include "world/LoadProgress.h"
#include "world/LocationFolder.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HOScene.h"

namespace {

std::vector<std::string> g_Asked;
std::string g_CancelAfter;  // asks the loader to stop once this file is read

// Notes the path before reading, so files that do not exist are listed as well. The stop request
// is set before the content is returned, so the loader still gets this file and can stop only
// afterwards.
void* DiskRead(const char* path, std::uint32_t* size) {
  g_Asked.emplace_back(path);
  if (!g_CancelAfter.empty() && g_CancelAfter == path) g_SceneLoadCancel = true;
  return ProgramDataFiles().Read(path, size);
}
// Pairs with the reader above: its buffers are released with std::free, so they must not be
// deleted in another way.
void DiskFree(void* buffer) { std::free(buffer); }
constexpr VfsFileReader kDiskVfs{&DiskRead, &DiskFree};

class LocationLoad : public testing::Test {
 protected:
  void SetUp() override {
    SetDataRoot(fixture.Root());
    for (const auto& [name, text] : fixture.Files()) kit.Engine().files[name] = text;
    // All reads of the registry now pass through DiskRead and are noted in g_Asked.
    registry.SetFileReader(kDiskVfs);
    g_Asked.clear();
    g_CancelAfter.clear();
  }
  void TearDown() override {
    // A stop request left set would break off the loads of the next test.
    g_SceneLoadCancel = false;
    registry.SetFileReader(kModuleVfs);
    // The fields hold objects made from descriptions, so they go before Clear removes those.
    registry.DeleteAllFields();
    registry.Clear();
    registry.global_objects.clear();
    registry.global_object_of_part.clear();
    g_EditorResources.reset();
    SetDataRoot({});
  }
  void LoadForest() {
    registry.LoadLocationObjects("data/Maps/forest/Objects.xml", "data/Maps/forest/Objects.res");
  }
  // Counts the reads whose path contains the text; a file read twice counts twice.
  size_t Asked(const std::string& part) const {
    size_t n = 0;
    for (const auto& name : g_Asked) n += name.find(part) != std::string::npos;
    return n;
  }

  LocationFixture fixture;
  GuiTestKit kit;
  CWorldObjectRegistry& registry = g_WorldObjectRegistry;
};

TEST_F(LocationLoad, DescriptionsOfTheLocation) {
  LoadForest();
  EXPECT_EQ(registry.descriptions_by_name.size(), 5u);
  EXPECT_NE(registry.FindDescription("bird"), nullptr);  // root of any name, an animation
  // "key" is looked up as a type here and as a name below: the type leads to key2, while the name
  // still has its own description.
  EXPECT_EQ(registry.FindObject("key"), registry.FindDescription("key2"));
  EXPECT_NE(registry.FindDescription("key"), nullptr);
  EXPECT_EQ(registry.FindDescription("key")->silhouette_image,
            registry.GetLocationSprite("spt_key"));
  // Without this, a missing sprite on both sides would pass the comparison above.
  EXPECT_NE(registry.GetLocationSprite("spt_key"), nullptr);
  // The same path again reads nothing, whatever the script.
  g_Asked.clear();
  // The path of the object list decides whether to load. It is unchanged, so "other.res" is never
  // opened and the sprites of the first script stay.
  registry.LoadLocationObjects("data/Maps/forest/Objects.xml", "other.res");
  EXPECT_TRUE(g_Asked.empty());
  EXPECT_NE(registry.GetLocationSprite("spt_key"), nullptr);
}

TEST_F(LocationLoad, MissingMiddleFileAndProgress) {
  // Of the four entries one names no existing file and one is empty. Both are passed over and the
  // loading goes on, which leaves lamp and key.
  fixture.Write("data/Maps/forest/Objects.xml",
                "<Objects><Object>data/Maps/forest/objects/lamp.xml</Object>"
                "<Object>data/Maps/forest/objects/none.xml</Object><Object/>"
                "<Object>data/Maps/forest/objects/key.xml</Object></Objects>");
  LoadForest();
  EXPECT_EQ(registry.descriptions_by_name.size(), 2u);
  EXPECT_FLOAT_EQ(g_LoadProgress[1], 40.0f);  // 50 percent read: 40 of the bar's 60
}

TEST_F(LocationLoad, GlobalObjectsAndInstruments) {
  registry.LoadGlobalObjects();
  ASSERT_EQ(registry.global_objects.size(), 1u);  // the "Global_Object" root is skipped
  EXPECT_EQ(registry.global_object_of_part.at("lamp"), "amulet");
  EXPECT_EQ(registry.global_object_of_part.count("bird"), 0u);
  EXPECT_NE(registry.global_descriptions.count("hammer"), 0u);
  EXPECT_EQ(registry.FindDescription("hammer"), nullptr);  // global ones are not searched
  LoadForest();
  TWorldField field;
  field.rect = {0, 0, 10, 10};
  CWorldObject* lamp =
      registry.CreateObject("lamp", 0, registry.AddField(field, nullptr), -1, false);
  ASSERT_NE(lamp, nullptr);
  // The object is found through its part name: "lamp" belongs to "amulet", the one record in the
  // list.
  EXPECT_EQ(registry.FindObjectSceneRecord(lamp), &registry.global_objects[0]);
  registry.DeleteAllFields();

  fixture.Write("Data/Scripts/Objects/Instruments.xml", "<Objects></Objects>");
  registry.Clear();
  // Loads the location again so that there is something to lose. An instruments file without
  // entries then clears the location's descriptions, the global ones and the remembered path, so a
  // later load reads the files anew.
  LoadForest();
  registry.LoadGlobalObjects();  // no instrument: everything goes
  EXPECT_TRUE(registry.descriptions_by_name.empty());
  EXPECT_TRUE(registry.global_descriptions.empty());
  EXPECT_EQ(registry.global_resources, nullptr);
  EXPECT_TRUE(registry.loaded_objects_path.empty());
}

TEST_F(LocationLoad, CancelStopsBetweenFiles) {
  g_CancelAfter = "data/Maps/forest/objects/bird.xml";
  LoadForest();
  // The file during which the stop was asked for is still finished and counts as the second
  // description; the next one is not opened.
  EXPECT_EQ(registry.descriptions_by_name.size(), 2u);
  EXPECT_EQ(Asked("key.xml"), 0u);
  TLocation location;
  // The stop request is still set, so loading the whole folder reports failure too.
  EXPECT_FALSE(LoadLocationFolder(kLocationFolderLoad, "forest", "-1", 0, &location, kDiskVfs));
}

TEST_F(LocationLoad, WholeLocationAndOneGame) {
  TLocation location;
  // Four empty sub-locations that the load must replace with the two of the file, not add to.
  location.Location.resize(4);
  ASSERT_TRUE(LoadLocationFolder(kLocationFolderLoad, "forest", "-1", 0, &location, kDiskVfs));
  EXPECT_EQ(location.TechName, "forest");  // the folder wins
  ASSERT_EQ(location.Location.size(), 2u);
  EXPECT_EQ(location.Location[1].lock_state, 1);
  EXPECT_FALSE(location.Location[1].enable_default);
  EXPECT_EQ(location.Location[0].Games[0].full_path, location.Location[0].Games[0].path);
  ASSERT_EQ(location.Players_Desc_Blocks.size(), 2u);
  EXPECT_EQ(location.Players_Desc_Blocks[0].promts.size(), 1u);
  EXPECT_EQ(registry.descriptions_by_name.size(), 5u);
  // No sub-location 7 exists in the fixture; the null location below is refused as well.
  EXPECT_FALSE(LoadLocationFolder(kLocationFolderLoad, "forest", "7", 0, &location, kDiskVfs));
  EXPECT_FALSE(LoadLocationFolder(kLocationFolderLoad, "forest", "-1", 0, nullptr, kDiskVfs));

  // "0": the editor's load of game 0 of sub-location 0.
  ASSERT_TRUE(LoadLocationFolder(kLocationFolderLoad, "forest", "0", 0, &location, kDiskVfs));
  EXPECT_NE(g_EditorResources, nullptr);
  EXPECT_EQ(location.Resources, "data/Maps/forest/main.res");
  EXPECT_FALSE(LoadLocationFolder(kLocationFolderLoad, "forest", "0", 3, &location, kDiskVfs));
}

// The resource set goes only with the descriptions whose sprites it gave.
TEST_F(LocationLoad, SameLocationReloadKeepsValidSprites) {
  TLocation location;
  ASSERT_TRUE(LoadLocationFolder(kLocationFolderLoad, "forest", "-1", 0, &location, kDiskVfs));
  // Should the reload build a new resource set and keep the old description, this pointer would be
  // left without its sprite.
  engQuadSprite* before = registry.FindDescription("key")->silhouette_image;
  ASSERT_NE(before, nullptr);
  ASSERT_TRUE(LoadLocationFolder(kLocationFolderLoad, "forest", "-1", 0, &location, kDiskVfs));
  engQuadSprite* after = registry.FindDescription("key")->silhouette_image;
  EXPECT_EQ(after, before);
  EXPECT_EQ(after->width, before->width);  // ASan: still a live sprite
  EXPECT_EQ(after, registry.GetLocationSprite("spt_key"));
}

TEST_F(LocationLoad, CreatingALocation) {
  TLocation location;
  // The texts and numbers become the path: location "abc", sub-location "2" and game 5 give
  // Subs/Sub2/game5.xml.
  ASSERT_TRUE(LoadLocationFolder(kLocationFolderCreate, "abc", "2", 5, &location, kDiskVfs));
  const std::filesystem::path root = fixture.Root() / "data/Maps/abc";
  std::vector<std::string> made;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_directory())
      made.push_back(std::filesystem::relative(entry.path(), fixture.Root()).generic_string());
  // The order in which a directory is walked is unspecified, so the list is sorted before it is
  // compared.
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"data/Maps/abc/Dialogs", "data/Maps/abc/Subs",
                                            "data/Maps/abc/Subs/Sub2"}));
  // The folder was made as "Sub2" and is asked for as "sub2": the lookup does not depend on the
  // case of letters.
  EXPECT_TRUE(ProgramDataFiles().Find("data/Maps/abc/Subs/sub2/game5.xml").has_value());
  EXPECT_EQ(location.TechName, "abc");

  // A name becomes a folder, so path parts, blanks and the empty name are refused.
  for (const char* name : {"../x", "a b", "", "a/b"})
    EXPECT_FALSE(LoadLocationFolder(kLocationFolderCreate, name, "1", 0, &location, kDiskVfs))
        << name;
  // The whole text must be a number, so "02x" fails. "-1", which stands for the whole location
  // when loading, names no sub-location that could be created.
  for (const char* sub : {"x", "", "-1", "02x"})
    EXPECT_FALSE(LoadLocationFolder(kLocationFolderCreate, "def", sub, 0, &location, kDiskVfs))
        << sub;
  // A refused call must not leave a half-made folder behind.
  EXPECT_FALSE(std::filesystem::exists(fixture.Root() / "data/Maps/def"));
  EXPECT_FALSE(std::filesystem::exists(fixture.Root() / "x"));

  // A scene that cannot be written: a folder stands where the file goes.
  std::filesystem::create_directories(root / "Subs/Sub3/game1.xml");
  EXPECT_FALSE(LoadLocationFolder(kLocationFolderCreate, "abc", "3", 1, &location, kDiskVfs));
}

}  // namespace
