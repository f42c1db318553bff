// Scenario tests drive the real program headless on the bundled data: a
// script of steps, each waiting for a screen state before it acts, input
// posted to the window as a player gives it, and picture measures of shots.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/RunGame.h"
#include "engine/Vector.h"
#include "platform/image/Image.h"
#include "platform/window/PlatEvent.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedInput.h"
#include "support/TempDir.h"

class CWorldObject;

// Frames a run may take before the script gives up (quits and fails).
inline constexpr int kFrameBudget = 12000;

// One step of the script: when ready answers true, act runs and the next
// step waits from the following frame on.
struct TStep {
  std::string name;
  std::function<bool()> ready;
  std::function<void()> act;
};

class CScript {
 public:
  explicit CScript(std::vector<TStep> steps) : m_Steps(std::move(steps)) {}

  // Called after every frame shown (RunGameOptions::frameObserver).
  void OnFrame(int shown);
  // A frame observer that keeps `frame` at the frames shown and runs the
  // script.
  std::function<void(int)> Observer(int& frame) {
    return [this, &frame](int shown) {
      frame = shown;
      OnFrame(shown);
    };
  }
  // The mouse comes over the point, presses and releases the button, a
  // frame apart.
  void Click(float x, float y, int shown, int button = PLAT_BUTTON_LEFT);
  // The mouse comes over `from`, presses the left button on the next frame,
  // moves to `to` in even steps over `frames` frames and releases there a
  // frame later.
  void Drag(const engVector& from, const engVector& to, int shown, int frames = 10);
  // The wheel turned by notches (positive: away from the player) with the
  // mouse over the point.
  void Wheel(float x, float y, int notches, int shown);
  // A quick tap at the point: the mouse comes there with the press or a
  // frame before it; the release comes with the press (a press and release
  // within one frame) or a frame after it.
  void Tap(float x, float y, int shown, bool moveWithPress, bool releaseNextFrame);
  // The mouse comes to the start, presses, moves to the end while held and
  // releases there, a frame or two apart.
  void Drag(float fromX, float fromY, float toX, float toY, int shown);
  // The mouse comes to the first point, presses the left button on the next
  // frame, passes the other points a frame apart and releases at the last a
  // frame later.
  void DragAlong(const std::vector<engVector>& path, int shown);
  // For the games that pin the pointer to the piece they drag: the mouse
  // comes over `from`, presses the left button on the next frame, then on
  // each following frame comes to where the engine reads the pointer (where
  // the game pinned it) plus the step; the release comes a frame after the
  // last step. A step (0, 0) holds still.
  void PinnedDrag(const engVector& from, const std::vector<engVector>& steps, int shown);
  // A key pressed and released a frame apart; Enter, Escape, Tab and
  // Backspace type their control character as the window layer gives it.
  void Key(int key, int shown);

  // The script ends the story's dialogs as they come (TurnStoryAway) unless
  // told to let them play for the steps to watch.
  void LetTheStoryPlay() { m_EndStory = false; }

  bool Finished() const { return m_Next >= m_Steps.size() && m_Failed.empty(); }
  // The step that was still waiting when the budget ran out, or the first
  // one not reached.
  std::string Stuck() const;

 private:
  struct TTimed {
    int frame;
    platEventType type;
    int key;
    float x, y;
    char16_t chr = 0;
    int wheel = 0;        // MouseWheel: the signed delta
    bool pinned = false;  // x, y: a step from where the engine reads the pointer
  };

  std::vector<TStep> m_Steps;
  size_t m_Next = 0;
  int m_WaitUntil = 0;
  std::vector<TTimed> m_Pending;
  std::string m_Failed;
  bool m_EndStory = true;
};

// Escape skips the logos and the intro; the switch it asks for takes a while,
// so it is pressed now and then.
void SkipToMenu(int shown);
// The layer is current and its scene is ready.
bool InLayer(int layer);
// Whether a shown button of the current layer's interface, at any depth of
// its dialogs, covers the point: it takes a click there first.
bool UnderAButton(const engVector& at);
// Where a player clicks a scene object: the middle of its picture, or where
// the middle is see-through, the nearest point of the picture that the
// scene's pick gives to the object and no interface button covers.
engVector ClickPoint(CWorldObject& object);

// The way from the start to the village as a new player takes it: the logos
// and the intro skipped, a profile "Tester" made and chosen, Play, the
// difficulty "Normal", the start movie clicked away; the last step waits for
// `arrived`. `script` and `frame` are read when the steps run.
std::vector<TStep> StepsIntoTheVillage(CScript* const& script, const int& frame,
                                       std::function<bool()> arrived);

// Every 45th frame, ends what the story shows over the play as a player
// does: a game's help before its first play by its "ok" once it is on top
// (not a finished spot's text over the map), a conversation by its end
// button once that shows, a comic by its skip, the title card by its close
// button once nothing stands over it. True when it clicked.
bool TurnStoryAway(CScript& script, int shown);
// Every 45th frame, turns away what stands over the play as a player does:
// a game's help on top, the guide's welcome ("No"), a prompt, a tutorial
// page (their "ok").
void TurnPopupsAway(CScript& script, int shown);

// From the main menu into a sub-location of the village through the map's
// "enter"; with `makeProfile` a profile "Tester" is made first and its save
// put in that sub-location through the profile code. The last step, named
// `name`, waits for `arrived` and finds the sub-location current.
std::vector<TStep> StepsIntoSubLocation(CScript* const& script, const int& frame, bool makeProfile,
                                        int subLocation, const std::string& name,
                                        std::function<bool()> arrived);

// Mean brightness of a rectangle (right and bottom excluded), 0..255.
double Brightness(const imgImage& picture, int left, int top, int right, int bottom);
// Mean difference of two pictures' channels over a rectangle, 0..255.
double MeanDifference(const imgImage& a, const imgImage& b, int left, int top, int right,
                      int bottom);
// The mean red, green and blue of each cell of a 16 by 12 grid laid over the
// picture, whatever its size.
std::vector<double> CellMeans(const imgImage& picture);
[[nodiscard]] bool ReadPicture(const std::filesystem::path& path, imgImage& picture);
// With $WHOLE_GAME_SHOTS naming a folder the run's shots are copied there,
// to look at them or to renew the reference after an art change.
void KeepShots(std::initializer_list<std::filesystem::path> taken);

// The shot is like the reference picture of docs/screenshots, within loose
// bounds: no cell of the 16 by 12 grid differs by largestCell or more in
// its mean colour, nor all of them by meanCell on average.
void ExpectLooselyLike(const std::filesystem::path& shot, const char* reference, double largestCell,
                       double meanCell);

// A run on the bundled data with the player's folders in fresh temporary
// folders.
class ScenarioTest : public testing::Test {
 protected:
  ScenarioTest();
  ~ScenarioTest() override;

  // Runs the script from start-up on, `self` pointing at it meanwhile and
  // `frame` kept at the frames shown; true when every step came true.
  bool RunScript(std::vector<TStep> steps, CScript*& self, int& frame);

  TempDir home, runtime, shots;
  ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().c_str()};
  ScopedEnv runtimeDir{"XDG_RUNTIME_DIR", runtime.Path().c_str()};
  RunGameOptions options;
};
