// The hidden-object game on the games bench with a recording strip, for the
// object action and item tests: box objects whose descriptions get the
// states a test gives, presses at a point, and pictures with a chosen alpha.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FakeStrip.h"
#include "GameBench.h"
#include "app/player/FrameFlags.h"
#include "engine/ResourceSet.h"
#include "games/FindObject.h"
#include "world/ControllerState.h"
#include "world/DraggedObject.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"
#include "xml/InventoryEntryList.h"

// A scene object hit over a 20 x 20 box from its position; counts its
// sprite-state swaps.
class ActionObject : public CWorldObject {
 public:
  void Render() override {}
  // The box is half-open: an object at (100, 100) is hit at (100, 100) and (119.5, 100) but not at
  // (120, 100), so boxes set 20 apart never share a point.
  bool HitTest(float x, float y) override {
    return x >= position.x && x < position.x + 20 && y >= position.y && y < position.y + 20;
  }
  // Replaces the base behaviour, so a swap in these tests changes nothing but the count.
  void PutIntoNotebook() override { ++swaps; }
  int swaps = 0;
};

// Leaves the action field as constructed; a test whose state needs an action sets it on the
// returned copy.
inline TStateHidingObjDesc State(const char* mode, const char* param = "",
                                 const char* param2 = "") {
  TStateHidingObjDesc state;
  state.mode = mode;
  state.mode_param = param;
  state.mode_param2 = param2;
  return state;
}

class ActionBench : public testing::Test {
 public:
  void SetUp() override {
    // Taken before anything can change the parameters, so a test may edit g_GameParams freely and
    // TearDown puts the copy back.
    saved_params = g_GameParams;
    g_CameraScrollAllowed = true;
    g_PlayHeld = false;
    g_FlyingObjectCount = 0;
    g_DraggedInventoryItem.clear();
    g_DraggedSpriteObject = nullptr;
    // Runs from SetUp and not the constructor, so a derived fixture's ExtraHud is the one called.
    ASSERT_TRUE(bench.LoadHud(bench.RightMenu(GameBench::Text("remaining_obj")) +
                              bench.ToolbarPanel() + ExtraHud()));
    for (const char* sound : {"to_inventory_obj", "active_obj_click_dialog", "combine_inv_objs",
                              "WrongCombineInvObjs", "find_object"})
      bench.kit.AddManagerSound(sound);
    // Pictures of 8 x 8: nearly clear (alpha 0x30) and solid.
    for (const auto& [name, alpha] : {std::pair{"soft", 0x30u}, {"solid", 0xFFu}})
      bench.kit.Engine().AddPixelTexture(std::string("Fixtures/") + name + ".png", 8, 8,
                                         std::vector<uint32_t>(64, (alpha << 24) | 0xFFFFFFu));
    // The file must be registered before the resource set below is built from it.
    bench.kit.Engine().files["Fixtures/alpha.res"] =
        "Sprite soft { texture = \"Fixtures/soft.png\" rect = 0,0,8,8 }\n"
        "Sprite solid { texture = \"Fixtures/solid.png\" rect = 0,0,8,8 }\n";
    pictures = std::make_unique<engResourceSet>("Fixtures/alpha.res");
    strip = std::make_unique<FakeStrip>();
    game = std::make_unique<CFindObject>();
    game->SetGameDesc(&desc);
    // The scene has one empty field, index 0; Place relies on it being there.
    ASSERT_TRUE(bench.LoadScene(
        "<?xml version=\"1.0\" ?><Scene><fields><field><index>0</index><rect><left>0</left>"
        "<top>0</top><right>1024</right><bottom>768</bottom></rect><objects></objects></field>"
        "</fields></Scene>",
        game.get()));
  }
  void TearDown() override {
    // The game goes first, while the strip, the pictures and the globals it ran with still exist.
    game.reset();
    strip.reset();
    pictures.reset();
    g_GameParams = saved_params;
    g_DraggedSpriteObject = nullptr;
    g_DraggedInventoryItem.clear();
    g_FlyingObjectCount = 0;
  }
  // Layer-2 controls a test adds to the HUD.
  virtual std::string ExtraHud() { return {}; }
  engQuadSprite* Picture(const char* name) { return pictures->GetSprite(name); }
  // An object of the description at (x, y) with those states.
  ActionObject* Place(const char* descName, float x, float y,
                      const std::vector<TStateHidingObjDesc>& states) {
    // States are written to the shared description, not to the object: placing a second object of
    // the same name replaces the states of the first as well. The name must already be registered.
    THidingObjectDesc* d = g_WorldObjectRegistry.FindDescription(descName);
    d->states = states;
    auto object = std::make_unique<ActionObject>();
    object->description = d;
    object->position = engVector(x, y);
    object->layer = 2;
    // Taken before the move empties the unique_ptr; the registry's field owns the object from then
    // on.
    ActionObject* placed = object.get();
    g_WorldObjectRegistry.fields.begin()->second.objects.insert(std::move(object));
    return placed;
  }
  // Kept out of SetUp so that a test can place objects and set parameters before Init sees them.
  void Start() { ASSERT_TRUE(game->Init()); }
  void Frame(const TFrameInput& input = {}, float dt = 0.02f) {
    bench.Frame(*game, input, dt);
    game->RenderEffects();
    g_WorldObjectRegistry.Update(dt);
  }
  // Two frames, because the button has to change between them; dt is 0, so a press takes no game
  // time.
  void Press(float x, float y) {
    Frame({x, y, {1}, {}, {1}}, 0.0f);
    Frame({x, y, {}, {1}, {}}, 0.0f);
  }
  TInventoryEntryList& Items() { return bench.Profile().progress.GetLocationState(0).items; }
  int ItemCount(const char* type) {
    const TInventoryItemState* entry = FindInventoryEntry(Items(), type);
    return entry ? entry->count : 0;
  }
  // Whether the sound played since the last MarkSounds.
  bool Played(const std::string& sound) const {
    const std::vector<std::string> sounds = bench.Sounds();
    // If the log is now shorter than the mark, say 2 sounds against a mark of 5, the search starts
    // at its end and finds nothing instead of running past it.
    return std::find(sounds.begin() + std::min(sound_mark, sounds.size()), sounds.end(), sound) !=
           sounds.end();
  }
  void MarkSounds() { sound_mark = bench.Sounds().size(); }
  size_t sound_mark = 0;

  TGameParams saved_params;
  GameBench bench;
  TGame desc;
  std::unique_ptr<engResourceSet> pictures;
  std::unique_ptr<FakeStrip> strip;
  std::unique_ptr<CFindObject> game;
};
