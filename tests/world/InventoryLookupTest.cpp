// What the inventory asks of the registry: descriptions by object type and
// the location's sprites, and the icon lookup installed for the flights of
// found objects.
#include <gtest/gtest.h>

#include <memory>

#include "engine/EngineGlobal.h"
#include "engine/QuadSprite.h"
#include "engine/RecordingEngine.h"
#include "media/InventoryFlight.h"
#include "world/WorldObjectRegistry.h"

namespace {

THidingObjectDesc Desc(const char* name, const char* type, const char* icon = "") {
  THidingObjectDesc desc;
  desc.name = name;
  desc.type = type;
  desc.sprite_icon = icon;
  return desc;
}

class InventoryLookup : public RecordingEngineTest {
 protected:
  void SetUp() override {
    RecordingEngineTest::SetUp();
    // The engine comes from the base fixture, so the base SetUp has to run first.
    g_Engine = engine;
    engine->AddTextureFile("icons.png", 0, {64, 64, 64, 64});
    engine->files["objects.res"] =
        "Texture icons { filename = \"icons.png\" }\n"
        "Sprite key_icon { texture = icons rect = 0, 0, 32, 32 }\n";
  }
  // Undoes SetUp in reverse: the registry lets go of its sprites while the engine is still set,
  // and the base fixture goes last.
  void TearDown() override {
    registry.Clear();
    g_InventoryIconFinder = nullptr;
    g_Engine = nullptr;
    RecordingEngineTest::TearDown();
  }

  // The registry is shared by the whole program, so whatever a test leaves in it would be seen by
  // the next one.
  CWorldObjectRegistry& registry = g_WorldObjectRegistry;
};

TEST_F(InventoryLookup, TheLastDescriptionAddedOfATypeWins) {
  EXPECT_EQ(registry.FindObject("key"), nullptr);
  registry.AddDescription(Desc("key_on_table", "key"));
  // Same type as the first but another name, so both stay registered and the later one answers for
  // "key".
  THidingObjectDesc* second = registry.AddDescription(Desc("key_in_drawer", "key"));
  registry.AddDescription(Desc("lamp", "light"));
  EXPECT_EQ(registry.FindObject("key"), second);
  EXPECT_EQ(registry.FindObject("light")->name, "lamp");
  EXPECT_EQ(registry.FindObject("key_in_drawer"), nullptr) << "names are no types";

  // A description replaced by name takes its new type along; the type it
  // left falls back to the one added before.
  THidingObjectDesc* moved = registry.AddDescription(Desc("key_in_drawer", "coin"));
  EXPECT_EQ(registry.FindObject("coin"), moved);
  EXPECT_EQ(registry.FindObject("key")->name, "key_on_table");
  // The last "key" description changes its type, so that type has none left. It also becomes the
  // latest "coin" and takes over from key_in_drawer.
  registry.AddDescription(Desc("key_on_table", "coin"));
  EXPECT_EQ(registry.FindObject("key"), nullptr);
  EXPECT_EQ(registry.FindObject("coin")->name, "key_on_table");

  registry.Clear();
  EXPECT_EQ(registry.FindObject("coin"), nullptr);
}

TEST_F(InventoryLookup, LocationSpritesComeFromTheLocationsScript) {
  EXPECT_EQ(registry.GetLocationSprite("key_icon"), nullptr) << "no script loaded";
  registry.location_resources = std::make_unique<engResourceSet>("objects.res");
  engQuadSprite* icon = registry.GetLocationSprite("key_icon");
  ASSERT_NE(icon, nullptr);
  // The 32 comes from the sprite's rect in the script, not from the 64-pixel texture.
  EXPECT_EQ(icon->width, 32.0f);
  EXPECT_EQ(registry.GetLocationSprite("none"), nullptr);
  // Clear drops the resource set too; icon came from it and is not used from here on.
  registry.Clear();
  EXPECT_EQ(registry.location_resources, nullptr);
  EXPECT_EQ(registry.GetLocationSprite("key_icon"), nullptr);
}

// The lookup goes from the type to its description, then by sprite_icon to the location's sprites.
// A gap at any step gives null: no finder installed, no script loaded, a sprite the script lacks
// (coin_icon) or an unknown type.
TEST_F(InventoryLookup, TheIconOfATypeIsItsDescriptionsSpriteIcon) {
  EXPECT_EQ(FindInventoryIcon("key"), nullptr) << "nothing installed";
  InstallInventoryIconFinder();
  registry.AddDescription(Desc("key_on_table", "key", "key_icon"));
  registry.AddDescription(Desc("coin_on_floor", "coin", "coin_icon"));
  EXPECT_EQ(FindInventoryIcon("key"), nullptr) << "no script loaded";
  registry.location_resources = std::make_unique<engResourceSet>("objects.res");
  EXPECT_EQ(FindInventoryIcon("key"), registry.GetLocationSprite("key_icon"));
  // Needed beside the comparison above, which two null pointers would also pass.
  EXPECT_NE(FindInventoryIcon("key"), nullptr);
  EXPECT_EQ(FindInventoryIcon("coin"), nullptr);
  EXPECT_EQ(FindInventoryIcon("unknown"), nullptr);
}

}  // namespace
