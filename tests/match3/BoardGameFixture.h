// The fixture of the board-game tests: the match-3 bench with a layer 2 of
// the board's controls (the mode check boxes, rotate buttons, clicks texts,
// splashes, tutorial pages, the static inventory), a game record of type 14
// over a 4 x 4 board of plain colours, and the board game made through the
// game maker table. Frames run at 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/player/LevelScore.h"
#include "engine/ViewTransform.h"
#include "games/CurrentGame.h"
#include "games/GameBench.h"
#include "games/GameRegistry.h"
#include "games/GameType.h"
#include "games/InventoryStrip.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "match3/Match3Bench.h"
#include "match3/Match3Game.h"
#include "match3/Match3WorldObject.h"
#include "media/AnimationLibrary.h"
#include "media/GuiEventRegistry.h"
#include "world/ControllerState.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"

// A strip standing in layer 2 whose current item, carried item, slot count
// and scroll the test chooses; it answers nothing else.
class LayerStrip final : public IInventoryStrip {
 public:
  // The finder is a lambda without a capture and reaches the strip through the static pointer, so
  // one strip can stand at a time: a second would take the first one's place, and the end of
  // either clears both globals.
  LayerStrip() {
    s_Current = this;
    g_InventoryStripFinder = [] { return static_cast<IInventoryStrip*>(s_Current); };
  }
  ~LayerStrip() {
    s_Current = nullptr;
    g_InventoryStripFinder = nullptr;
  }
  // The destructor of a copy would unhook the original too.
  LayerStrip(const LayerStrip&) = delete;
  LayerStrip& operator=(const LayerStrip&) = delete;

  std::string current;
  bool in_layer = true;
  int hold = 0;
  std::string dragged;
  int total = 0;
  // SetFirstVisible writes here, so a test can choose the scroll and also read where the tested
  // code moved it.
  int first_visible = 0;
  // Screen points of slots by index; any other slot stands at the origin.
  std::map<int, engVector> slot_pos;

  std::string CurrentName() const override { return current; }
  bool InLayer() const override { return in_layer; }
  IInventoryCells* Cells() override { return nullptr; }
  engVector Position() const override { return {}; }
  int TotalCount() const override { return total; }
  int SlotIndex(const std::string&) const override { return -1; }
  int FirstVisible() const override { return first_visible; }
  int MaxVisible() const override { return 0; }
  int SlotCount() const override { return 0; }
  std::string SlotName(int) const override { return {}; }
  engVector SlotPos(int index, bool) const override {
    const auto it = slot_pos.find(index);
    return it == slot_pos.end() ? engVector() : it->second;
  }
  engVector SlotPosByName(const std::string&, bool) override { return {}; }
  void ReservePlace(const std::string&, int) override {}
  void OpenForArrival() override {}
  void AddObject(const std::string&, int, int) override {}
  void UpdateObject(const std::string&, int) override {}
  void Rebuild() override { ++rebuilds; }
  int rebuilds = 0;
  void SetEnabled(bool) override {}
  void SetShowIterateEffect(bool) override {}
  int HoldState() const override { return hold; }
  int DraggedIndex() const override { return -1; }
  std::string DraggedSlotName() const override { return dragged; }
  engQuadSprite* DraggedSprite() const override { return nullptr; }
  engVector DragPosition() const override { return {}; }
  int HitTestSlots() const override { return -1; }
  void StoreSlotAlpha(int) override {}
  void SetCombineTarget(const std::string&, int) override {}
  void CancelDrag(bool) override {}
  void StartHint(float, int, int) override {}
  void SetUsedUp() override {}
  void SetFirstVisible(int index) override { first_visible = index; }
  // The name is only noted down; total and slot_pos keep what the test gave them.
  void RemoveSlot(const std::string& name) override { removed_slots.push_back(name); }

  std::vector<std::string> removed_slots;

 private:
  static inline LayerStrip* s_Current = nullptr;
};

// A test calls LoadHud for the controls, then Start for the board, then PopIn when the opening
// bounce must be over. The constructor prepares the animations, sounds and globals before the
// first of these calls.
class BoardGameFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  BoardGameFixture() {
    // The names lead to one fixture file, so a test needs no picture of its own for each. Init
    // reads this list, so the file must be in place before that call.
    std::string list = "<Animations>";
    for (const char* name : {"anim_test", "translate_arrow", "hint_arrow", "arrow_spend", "m3_rest",
                             "m3_burst", "m3_glint", "m3_squash", "m3_idle", "m3_lvl0", "m3_lvl1",
                             "m3_lvl2", "m3_hint", "m3_gate", "m3_sling", "m3_snare"})
      list += std::string("<Animation><name>") + name +
              "</name><path>Fixtures/anim_test.xml</path></Animation>";
    m3.bench.kit.AddFile("data/Scripts/Animations/Animations.xml", list + "</Animations>");
    g_AnimationLibrary.Init();
    for (const char* sound : {"level_start", "change_game_type", "end_level_artefact"})
      m3.bench.kit.AddManagerSound(sound);
    m3.bench.kit.Engine().frameDelta = kFrame;
    g_LevelScore = 0;
    g_LevelEndShown = false;
    g_HintEvents = THintEvents();
    record.n = 0;
    record.game_type = GAME_MATCH3;
  }
  ~BoardGameFixture() override {
    // Ends the game while the globals, the record, the strip and the bench are still there for it.
    game.reset();
    g_CurrentGame = nullptr;
    g_LevelEndShown = false;
    g_LevelScore = 0;
    g_ViewTransform.offsetX = g_ViewTransform.offsetY = 0.0f;
  }

  // The cast keeps x a whole number in the text: 70 and not 70.000000. A box is 64 wide, and
  // LoadHud sets them 70 apart so that they do not overlap.
  static std::string Check(const char* name, float x) {
    return std::string("<ctrl><type>CheckBox</type><name>") + name + "</name><pos x=\"" +
           std::to_string(int(x)) +
           "\" y=\"700\"/><width>64</width><height>32</height><subtype>box</subtype>"
           "<sprites><spt>spt_64x32</spt></sprites></ctrl>";
  }

  // Layer 2; without mode buttons when modes is false.
  void LoadHud(bool modes = true) {
    std::string controls = m3.bench.RightMenu(GameBench::Button("ButtonHint"));
    if (modes)
      controls += Check("classic_btn", 0) + Check("group_btn", 70) + Check("spend_btn", 140) +
                  Check("stretch_btn", 210) + Check("gun_btn", 280);
    controls += GameBench::Button("left_rotate_btn", 400, 700) +
                GameBench::Button("right_rotate_btn", 470, 700) + GameBench::Text("clicks_text") +
                GameBench::Text("clicks_text2") + GameBench::Dialog("restart_splash", nullptr) +
                GameBench::Dialog("hint_splash", nullptr) +
                GameBench::Dialog("tutorial_splash", "CTutorialDialog") +
                GameBench::Dialog("tutorial_hint_splash", "CTutorialDialog") +
                GameBench::Dialog("inventory", nullptr);
    // A failed ASSERT leaves LoadHud but not the calling test. It also keeps the lookup below from
    // running on a layer that did not load.
    ASSERT_TRUE(m3.bench.LoadHud(controls));
    // Only a shown hint pop-up is enabled.
    Control("hint_splash")->SetEnabled(false);
  }

  // The text holds one digit for each cell, w times h of them in reading order; the board refuses
  // another count.
  static TWordsDesc Desc(int w = 4, int h = 4, const std::string& words = "1111111111111111") {
    TWordsDesc desc = Match3Bench::Board(w, h, words, {"red", "green", "blue", "gold"});
    // The move search stays out of the way.
    desc.prompt_time_min_limit = desc.prompt_time_max_limit = 1000.0f;
    return desc;
  }

  // Makes the board of the record's type through the maker table, loads and
  // starts it.
  CMatch3* Start(const std::vector<std::string>& params, const TWordsDesc& desc = Desc()) {
    record.path = m3.WriteBoard(desc);
    record.game_params = params;
    std::unique_ptr<CBaseGame> made = MakeGame(record.game_type);
    // The cast is tried while made still owns the object, so a game of another class is deleted on
    // return and the caller gets null. Once game owns it, made must let go, or the object would be
    // deleted twice.
    game.reset(dynamic_cast<CMatch3*>(made.get()));
    if (!game) return nullptr;
    (void)made.release();
    // The game is given the record's address, so the record has to live at least as long as the
    // game does.
    game->SetGameDesc(&record);
    game->game_params = params;
    // On a failed load the caller gets null, but game holds the object until the next Start or the
    // destructor.
    if (!game->LoadGame(&record)) return nullptr;
    (void)game->Init();
    return game.get();
  }

  // The same input goes into each frame, so a held button stays down for the whole count.
  void Frames(int count, const TFrameInput& input = {}) {
    for (int i = 0; i < count; ++i) m3.bench.Frame(*game, input, kFrame);
  }
  // Frames until the opening bounce is over.
  void PopIn() {
    // Stops after 200 frames, about 3.3 seconds of game time, so a bounce that does not end cannot
    // hang the test.
    for (int i = 0; i < 200 && game->pop_in; ++i) Frames(1);
  }

  TLocationState& Location() { return m3.bench.Profile().progress.GetLocationState(0); }

  CBaseGui* Control(const char* name) { return g_GuiManager.GetDialog(2, name); }

  // Members are destroyed from last to first, so the bench outlives the strip, the record and the
  // game.
  Match3Bench m3;
  LayerStrip strip;
  TGame record;
  std::unique_ptr<CMatch3> game;
};
