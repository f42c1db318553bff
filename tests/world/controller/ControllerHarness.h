// The in-game controller's test bench, shared by the controller's tests:
// the GUI test kit with a layer 2 of the dialogs and controls the
// controller binds (the story dialogs record their calls), the location
// fixture as the data root and the module's files, a player profile in a
// temporary profile folder, and helpers that run Load on a thread while the
// main thread does the loading screen's work, then frames; a recording game
// the factory can make instead of the placeholder.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "app/player/Profile.h"
#include "engine/RenderTargetList.h"
#include "games/PlaceholderGame.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "support/GuiTestKit.h"
#include "support/LocationFixture.h"
#include "support/TempDir.h"
#include "world/controller/GameController.h"

// What the recording games were asked, kept past their deletion.
struct GameLog {
  // "Load <n>", "Restore <n>", "Replay <n>" (a restore with replay),
  // "SetRemainingTime <n> <seconds>", "Deleted <n>" by record number n.
  std::vector<std::string> calls;
  bool restores = true;     // RestoreFromRecord succeeds
  int goal_reached_n = -1;  // the record whose game reports its goal reached
  int32_t remaining = 0;    // what GetRemainingTime answers
  int32_t total_play = 0;   // what GetTotalPlayTime answers
  bool list_scene = false;  // what IsListScene answers
  // The last restore: the record it was given, and the profile's record of
  // the sub-location as it stood then.
  TGameProgress restored_from;
  TGameProgress profile_record;
};

// A game that tells loading from restoring: both build one empty scene
// field through the scene loader (so a pending hand-over of the parent's
// fields shows as no new field), and every call is logged.
class RecordingGame : public CPlaceholderGame {
 public:
  RecordingGame(int gameType, GameLog& log);
  ~RecordingGame() override;
  [[nodiscard]] bool LoadGame(TGame* desc) override;
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* record, bool replay) override;
  bool IsGoalReached() override;
  int32_t GetRemainingTime() const override { return m_Log.remaining; }
  void SetRemainingTime(int32_t seconds) override;
  int32_t GetTotalPlayTime() const override { return m_Log.total_play; }
  bool IsListScene() const override { return m_Log.list_scene; }

 private:
  int Number() const;
  void BuildField();
  GameLog& m_Log;
};

class ControllerHarness {
 public:
  // The location "forest" gets block start times (120 and 90 seconds) and a
  // global map file for player 0; the level list names it alone.
  ControllerHarness();
  ~ControllerHarness();
  ControllerHarness(const ControllerHarness&) = delete;
  ControllerHarness& operator=(const ControllerHarness&) = delete;

  // A layer-2 control by name, as the controller finds it.
  template <class T = CBaseGui>
  T* Layer2(const char* name) const {
    return dynamic_cast<T*>(g_GuiManager.GetDialog(2, name));
  }
  TProfile& Profile() const;
  // The player's .save file.
  std::filesystem::path ProfileFile() const;
  // How many times the .save file was written since the bench began, as far
  // as its change time tells (each call looks once).
  int ProfileWrites();

  // Runs controller.Load on a std::jthread. Until it returns the main thread
  // does the loading regime's work: GUI frames (focus and drawing), the
  // controller's fader, the engine's random draws of the loading animation.
  // beforeEachFrame runs on the main thread before each of those frames
  // with the thread's stop source (a test may cancel through it).
  void LoadOnThread(const std::function<void(std::stop_source&)>& beforeEachFrame = {});
  // Frames after the load: controller.Update and a GUI frame each.
  void RunFrames(int count, float dt = 0.02f);
  // From here on the factory makes recording games writing into gameLog
  // (until the bench ends).
  void RecordGames();

  GuiTestKit kit;
  LocationFixture location;
  TempDir profiles;
  CGameController controller;
  // The switch picture's target: the kit's engine makes targets it cannot
  // draw into.
  TRenderTargetEntry switchTarget;
  GameLog gameLog;

 private:
  std::filesystem::file_time_type m_LastWrite{};
  int m_Writes = 0;
  bool m_Recording = false;
};
