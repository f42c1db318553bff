/*
 * Plays a scripted run of the real program from its frame observer. On each frame CScript::OnFrame
 * first posts the queued input that has come due; with the queue empty it may turn a story dialog
 * away, and then it asks the current step whether it is ready and runs its action. Actions call
 * Click, Drag and the like, which post a mouse move at once and queue the rest for later frames.
 * The step builders and popup helpers are written on top of these, and the picture functions
 * measure the shots a run leaves behind.
 */
#include "ScenarioScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "app/QuitRequest.h"
#include "app/player/GamePath.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/SceneState.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/Button.h"
#include "gui/GuiContainer.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/ModalDialogs.h"
#include "gui/XDialog.h"
#include "world/ControllerState.h"
#include "world/WorldObject.h"

namespace fs = std::filesystem;

namespace {

// The wheel's event carries its turn, which the plain poster leaves out.
void PostWheel(float x, float y, int delta) {
  platEvent event;
  event.type = platEventType::MouseWheel;
  event.window = platFindWindow(0);
  event.x = static_cast<int>(x);
  event.y = static_cast<int>(y);
  event.wheelDelta = delta;
  platPostEvent(event.window, event);
}

}  // namespace

// While input is queued, nothing below the first block runs: no step, no story dialog, no budget
// check. A step's clicks are thus finished before the next step looks at the screen.
void CScript::OnFrame(int shown) {
  if (!m_Pending.empty()) {
    // Only the front is examined, so events must be queued in rising frame order. All that are due
    // go out in the same call.
    while (!m_Pending.empty() && shown >= m_Pending.front().frame) {
      TTimed event = m_Pending.front();
      // The pointer is read at the moment of posting, not when the drag was queued, because the
      // game may have moved it since.
      if (event.pinned && g_Engine) {
        float x = 0.0f, y = 0.0f;
        g_Engine->Input_GetMousePos(&x, &y);
        event.x += x;
        event.y += y;
      }
      if (event.type == platEventType::MouseWheel)
        PostWheel(event.x, event.y, event.wheel);
      else
        PostWindowEvent(event.type, event.key, event.x, event.y, event.chr);
      m_Pending.erase(m_Pending.begin());
    }
    // Returns even when the queue has just run empty, so the steps resume one frame after the last
    // event.
    return;
  }
  if (m_Next >= m_Steps.size()) return;
  if (m_EndStory && TurnStoryAway(*this, shown)) return;
  // Moving m_Next to the end stops further steps while the program quits; m_Failed keeps
  // Finished() false and the step's name for Stuck().
  if (shown > kFrameBudget) {
    m_Failed = m_Steps[m_Next].name;
    m_Next = m_Steps.size();
    RequestQuit();
    return;
  }
  // ready is called on each frame from m_WaitUntil on until it answers true, so it may do work of
  // its own, as the menu steps do. A step that acts on frame 100 lets the next one be asked from
  // frame 130.
  if (shown < m_WaitUntil || !m_Steps[m_Next].ready()) return;
  if (m_Steps[m_Next].act) m_Steps[m_Next].act();
  ++m_Next;
  // Dialogs slide and fade in: the next step waits a little.
  m_WaitUntil = shown + 30;
}

// Called on frame 50, this moves the mouse at once, presses on 51 and releases on 52.
void CScript::Click(float x, float y, int shown, int button) {
  PostWindowEvent(platEventType::MouseMove, 0, x, y);
  m_Pending.push_back({shown + 1, platEventType::ButtonDown, button, x, y});
  m_Pending.push_back({shown + 2, platEventType::ButtonUp, button, x, y});
}

void CScript::Drag(const engVector& from, const engVector& to, int shown, int frames) {
  // Keeps the division below from dividing by zero. With 10 frames from frame 100 the press comes
  // on 101, the moves on 102 to 111 and the release on 112.
  frames = std::max(1, frames);
  PostWindowEvent(platEventType::MouseMove, 0, from.x, from.y);
  m_Pending.push_back({shown + 1, platEventType::ButtonDown, PLAT_BUTTON_LEFT, from.x, from.y});
  for (int i = 1; i <= frames; ++i) {
    const engVector at = from + (to - from) * (float(i) / float(frames));
    m_Pending.push_back({shown + 1 + i, platEventType::MouseMove, 0, at.x, at.y});
  }
  m_Pending.push_back({shown + 2 + frames, platEventType::ButtonUp, PLAT_BUTTON_LEFT, to.x, to.y});
}

void CScript::Wheel(float x, float y, int notches, int shown) {
  PostWindowEvent(platEventType::MouseMove, 0, x, y);
  m_Pending.push_back(
      {shown + 1, platEventType::MouseWheel, 0, x, y, u'\0', notches * PLAT_WHEEL_DELTA});
}

// On frame 20, moving with the press and releasing at once puts all three events on 20; neither
// option gives press and release on 21; both together give 20 and 21.
void CScript::Tap(float x, float y, int shown, bool moveWithPress, bool releaseNextFrame) {
  PostWindowEvent(platEventType::MouseMove, 0, x, y);
  const int press = moveWithPress ? shown : shown + 1;
  const int release = releaseNextFrame ? press + 1 : press;
  for (const auto& [frame, type] :
       {std::pair{press, platEventType::ButtonDown}, std::pair{release, platEventType::ButtonUp}}) {
    // The queue is not looked at again until the next OnFrame, so an event for this frame has to
    // be posted directly.
    if (frame == shown)
      PostWindowEvent(type, PLAT_BUTTON_LEFT, x, y);
    else
      m_Pending.push_back({frame, type, PLAT_BUTTON_LEFT, x, y});
  }
}

// Leaves a frame free between the events: from frame 100 they fall on 101, 103 and 105.
void CScript::Drag(float fromX, float fromY, float toX, float toY, int shown) {
  PostWindowEvent(platEventType::MouseMove, 0, fromX, fromY);
  m_Pending.push_back({shown + 1, platEventType::ButtonDown, PLAT_BUTTON_LEFT, fromX, fromY});
  m_Pending.push_back({shown + 3, platEventType::MouseMove, 0, toX, toY});
  m_Pending.push_back({shown + 5, platEventType::ButtonUp, PLAT_BUTTON_LEFT, toX, toY});
}

void CScript::DragAlong(const std::vector<engVector>& path, int shown) {
  if (path.empty()) return;
  PostWindowEvent(platEventType::MouseMove, 0, path.front().x, path.front().y);
  m_Pending.push_back(
      {shown + 1, platEventType::ButtonDown, PLAT_BUTTON_LEFT, path.front().x, path.front().y});
  // Three points from frame 10 give a press on 11, moves on 12 and 13 and a release on 14. A
  // single point becomes a press and a release one frame apart.
  int frame = shown + 1;
  for (size_t i = 1; i < path.size(); ++i)
    m_Pending.push_back({++frame, platEventType::MouseMove, 0, path[i].x, path[i].y});
  m_Pending.push_back(
      {frame + 1, platEventType::ButtonUp, PLAT_BUTTON_LEFT, path.back().x, path.back().y});
}

void CScript::PinnedDrag(const engVector& from, const std::vector<engVector>& steps, int shown) {
  PostWindowEvent(platEventType::MouseMove, 0, from.x, from.y);
  m_Pending.push_back({shown + 1, platEventType::ButtonDown, PLAT_BUTTON_LEFT, from.x, from.y});
  int frame = shown + 1;
  for (const engVector& step : steps) {
    // Here x and y are an offset; OnFrame adds the pointer position when the move is due.
    TTimed move{++frame, platEventType::MouseMove, 0, step.x, step.y};
    move.pinned = true;
    m_Pending.push_back(move);
  }
  TTimed release{frame + 1, platEventType::ButtonUp, PLAT_BUTTON_LEFT, 0.0f, 0.0f};
  // With a zero offset the button comes up wherever the engine then reads the pointer.
  release.pinned = true;
  m_Pending.push_back(release);
}

void CScript::Key(int key, int shown) {
  // Other keys are posted with a zero character.
  const bool control = key == 8 || key == 9 || key == 13 || key == kEscape;
  const char16_t typed = control ? char16_t(key) : u'\0';
  PostWindowEvent(platEventType::KeyDown, key, 0, 0, typed);
  m_Pending.push_back({shown + 1, platEventType::KeyUp, key, 0.0f, 0.0f, typed});
}

std::string CScript::Stuck() const {
  // After the budget ran out m_Next stands at the end, so the name can only come from m_Failed. An
  // early end of the run is told from m_Next instead.
  if (!m_Failed.empty()) return m_Failed;
  return m_Next < m_Steps.size() ? m_Steps[m_Next].name : std::string();
}

void SkipToMenu(int shown) {
  const int layer = g_GuiManager.GetCurrentLayer();
  // Both events are posted directly rather than through a script's queue, so this can be called
  // from a step's ready on each frame.
  if ((layer != GL_SPLASH && layer != GL_INTRO) || shown % 60 != 0) return;
  PostWindowEvent(platEventType::KeyDown, kEscape, 0, 0);
  PostWindowEvent(platEventType::KeyUp, kEscape, 0, 0);
}

bool InLayer(int layer) { return g_GuiManager.GetCurrentLayer() == layer && g_SceneReady; }

namespace {

// A shown button of the screen's interface over the point, at any depth of
// its dialogs, takes the click first.
bool UnderAButtonOf(const CGuiContainer* container, const engVector& at) {
  if (!container) return false;
  for (const CBaseGui* control : container->Controls()) {
    // A hidden control hides its whole subtree: a button in a closed dialog does not count even if
    // its own flag says visible.
    if (!control || !control->IsVisible()) continue;
    if (dynamic_cast<const CButton*>(control) && control->Contains(at.x, at.y)) return true;
    if (UnderAButtonOf(control->GetChildContainer(), at)) return true;
  }
  return false;
}

}  // namespace

bool UnderAButton(const engVector& at) {
  return UnderAButtonOf(g_GuiManager.GetLayerContainer(g_GuiManager.GetCurrentLayer()), at);
}

engVector ClickPoint(CWorldObject& object) {
  engQuadSprite* image = object.GetCurrentImage();
  const engVector size = image ? engVector(image->width, image->height) : engVector();
  const engVector middle = object.GetPosition() + size * 0.5f;
  const float reach = std::max(size.x, size.y) * 0.5f;
  // Tries the middle, then points 4 further out each time along the four axis directions. A 40 by
  // 20 picture has a reach of 20, so r runs 0, 4, ... 20. Points beyond the short side are sorted
  // out by the pick, which must return this very object. g_CurrentGame must be set.
  for (float r = 0.0f; r <= reach; r += 4.0f)
    for (const engVector& step :
         {engVector(0, 1), engVector(0, -1), engVector(1, 0), engVector(-1, 0)}) {
      const engVector at = middle + step * r;
      if (g_CurrentGame->GetObjectAtPoint(at.x, at.y, g_CurrentGame) == &object &&
          !UnderAButton(at))
        return at;
    }
  // No point qualified; the caller is not told, and a click here may hit something else.
  return middle;
}

// The steps keep references to script and frame, so the caller's variables must outlive the run.
// The pointer may still be null here; RunScript sets it before a step runs.
std::vector<TStep> StepsIntoTheVillage(CScript* const& script, const int& frame,
                                       std::function<bool()> arrived) {
  auto clickOn = [&script, &frame](const CBaseGui* control) {
    const engVector at = control->GetCenter();
    script->Click(at.x, at.y, frame);
  };
  return {
      {"main menu",
       [&frame] {
         SkipToMenu(frame);
         return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play");
       },
       [] {
         // A failed ASSERT leaves only this lambda: the test is marked failed, but the script goes
         // on to its next step.
         ASSERT_TRUE(g_ProfileManager.AddProfile(u"Tester", ""));
         g_ProfileManager.SetCurrentProfile(u"Tester");
       }},
      {"play", [] { return Shown(GL_MAIN_MENU, "Play"); },
       [clickOn] { clickOn(Control(GL_MAIN_MENU, "Play")); }},
      {"difficulty", [] { return ChildShown(GL_MAIN_MENU, "offer_dialog", "button_norm"); },
       [clickOn] { clickOn(Child(GL_MAIN_MENU, "offer_dialog", "button_norm")); }},
      // The start movie gives way to a click.
      {"village loaded",
       [&script, &frame, arrived = std::move(arrived)] {
         // The click is repeated because one may come too early to count; arrived is asked on
         // these frames too.
         if (g_GuiManager.GetCurrentLayer() == GL_MAIN_MENU && frame % 30 == 0)
           script->Click(8.0f, 8.0f, frame);
         return arrived();
       },
       {}},
  };
}

namespace {

// A game's help before its first play, once it is the dialog on top: closed
// by its "ok". The map's text of a finished spot is left for the steps to
// watch. True when it clicked.
bool CloseGameHelp(CScript& script, int shown) {
  const CBaseGui* help = Control(GL_HIDING, "help_dialog");
  if (!help || GetTopVisibleModalDialog() != help || !ChildShown(GL_HIDING, "help_dialog", "ok") ||
      Shown(GL_HIDING, "global_map_dialog"))
    return false;
  const engVector at = ChildCenter(GL_HIDING, "help_dialog", "ok");
  script.Click(at.x, at.y, shown);
  return true;
}

}  // namespace

bool TurnStoryAway(CScript& script, int shown) {
  // Acts on frames 22, 67, 112 and so on, while TurnPopupsAway acts on 0, 45, 90, so the two do
  // not click on the same frame.
  if (shown % 45 != 22) return false;
  if (CloseGameHelp(script, shown)) return true;
  const auto clickOn = [&](const char* dialog, const char* button) {
    if (!ChildShown(GL_HIDING, dialog, button)) return false;
    const engVector at = ChildCenter(GL_HIDING, dialog, button);
    script.Click(at.x, at.y, shown);
    return true;
  };
  // The first dialog that takes a click ends the chain, so one call clicks at most once.
  if (clickOn("dialog_dialogs", "button_ok") || clickOn("dialog_dialogs_obj", "button_ok") ||
      clickOn("comics_dialog", "ok"))
    return true;
  const CBaseGui* title = Control(GL_HIDING, "title_game_dialog");
  return title && title->IsVisible() && g_GuiManager.GetTopModalDialog() == title &&
         clickOn("title_game_dialog", "button_close");
}

void TurnPopupsAway(CScript& script, int shown) {
  // The frame test comes first, so CloseGameHelp is not tried on the frames between.
  if (shown % 45 != 0 || CloseGameHelp(script, shown)) return;
  const auto clickAt = [&](const engVector& at) { script.Click(at.x, at.y, shown); };
  // The welcome takes no click while a modal dialog (the title card) is
  // open; a click then would land on the scene once both are gone.
  if (ChildShown(GL_HIDING, "hint_splash", "button_no")) {
    // While a modal dialog is open this branch still runs and does nothing, which also holds back
    // the clicks on prompts and tutorial pages.
    if (!HasModalDialogs()) clickAt(ChildCenter(GL_HIDING, "hint_splash", "button_no"));
  } else if (Shown(GL_HIDING, "promt_dialog")) {
    clickAt(ChildCenter(GL_HIDING, "promt_dialog", "ok"));
  } else {
    // A page under another dialog (the in-game menu opened over it) waits:
    // the click would land on that dialog.
    const CXDialog* top = GetTopVisibleModalDialog();
    for (const char* page : {"tutorial_splash", "tutorial_hint_splash"})
      if (ChildShown(GL_HIDING, page, "ok") && top && top->GetName() == page)
        clickAt(ChildCenter(GL_HIDING, page, "ok"));
  }
}

std::vector<TStep> StepsIntoSubLocation(CScript* const& script, const int& frame, bool makeProfile,
                                        int subLocation, const std::string& name,
                                        std::function<bool()> arrived) {
  const auto clickAt = [&script, &frame](const engVector& at) { script->Click(at.x, at.y, frame); };
  return {
      {"main menu",
       [&frame] {
         SkipToMenu(frame);
         return InLayer(GL_MAIN_MENU) && Shown(GL_MAIN_MENU, "Play");
       },
       [makeProfile, subLocation] {
         // Without makeProfile the step merely waits for the menu and leaves the profiles as they
         // are.
         if (!makeProfile) return;
         ASSERT_TRUE(g_ProfileManager.AddProfile(u"Tester", ""));
         g_ProfileManager.SetCurrentProfile(u"Tester");
         TProfile* profile = g_ProfileManager.GetCurrentProfile();
         ASSERT_NE(profile, nullptr);
         // The place is saved before the next step presses Play.
         profile->progress.location_name = "village";
         profile->progress.GetLocationState(0).sub_location = subLocation;
         profile->Save();
       }},
      {"play", [] { return Shown(GL_MAIN_MENU, "Play"); },
       [clickAt] { clickAt(Control(GL_MAIN_MENU, "Play")->GetCenter()); }},
      {"the map",
       [] { return InLayer(GL_HIDING) && ChildShown(GL_HIDING, "global_map_dialog", "enter"); },
       [clickAt] { clickAt(ChildCenter(GL_HIDING, "global_map_dialog", "enter")); }},
      // The map takes the press once it has faded in.
      {name,
       [clickAt, &frame, arrived = std::move(arrived)] {
         // Presses again on each 60th frame until a game exists, since an early press may be lost
         // during the fade.
         if (!g_CurrentGame && ChildShown(GL_HIDING, "global_map_dialog", "enter") &&
             frame % 60 == 0)
           clickAt(ChildCenter(GL_HIDING, "global_map_dialog", "enter"));
         return arrived();
       },
       [subLocation] { EXPECT_EQ(g_CurrentSubLocation, subLocation); }},
  };
}

// The rectangle is clipped to the picture, and one wholly outside gives 0. Alpha is ignored: pure
// red counts as 255 / 3 = 85.
double Brightness(const imgImage& picture, int left, int top, int right, int bottom) {
  double sum = 0.0;
  int count = 0;
  for (int y = std::max(0, top); y < bottom && y < picture.height; ++y)
    for (int x = std::max(0, left); x < right && x < picture.width; ++x, ++count) {
      const uint32_t pixel = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
      sum += double(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3.0;
    }
  return sum / double(std::max(1, count));
}

// Compares only the area both pictures have. Differences are taken per channel without sign, so a
// gain in red cannot cancel a loss in blue.
double MeanDifference(const imgImage& a, const imgImage& b, int left, int top, int right,
                      int bottom) {
  double sum = 0.0;
  int count = 0;
  for (int y = std::max(0, top); y < bottom && y < a.height && y < b.height; ++y)
    for (int x = std::max(0, left); x < right && x < a.width && x < b.width; ++x, ++count) {
      const uint32_t p = a.pixels[size_t(y) * size_t(a.width) + size_t(x)];
      const uint32_t q = b.pixels[size_t(y) * size_t(b.width) + size_t(x)];
      for (int shift = 0; shift <= 16; shift += 8)
        sum += std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) / 3.0;
    }
  return sum / double(std::max(1, count));
}

std::vector<double> CellMeans(const imgImage& picture) {
  constexpr int kColumns = 16, kRows = 12;
  std::vector<double> sums(kColumns * kRows * 3, 0.0), counts(kColumns * kRows, 0.0);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t pixel = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
      // Evaluated left to right, so the row is truncated before it is multiplied. In a 1024 by 768
      // picture, pixel (100, 700) has row 10 and column 1, which makes cell 161.
      const int cell = y * kRows / picture.height * kColumns + x * kColumns / picture.width;
      for (int channel = 0; channel < 3; ++channel)
        sums[size_t(cell) * 3 + size_t(channel)] += double((pixel >> (16 - 8 * channel)) & 0xFF);
      counts[size_t(cell)] += 1.0;
    }
  // Three sums share one count: entry 485 is the blue of cell 161. A picture smaller than the grid
  // leaves cells without pixels, which stay 0.
  for (size_t i = 0; i < sums.size(); ++i) sums[i] /= std::max(1.0, counts[i / 3]);
  return sums;
}

bool ReadPicture(const fs::path& path, imgImage& picture) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  // A missing or empty file gives no bytes and answers false without decoding.
  return !bytes.empty() && imgDecode(bytes, picture);
}

void KeepShots(std::initializer_list<fs::path> taken) {
  const char* folder = std::getenv("WHOLE_GAME_SHOTS");
  if (!folder || !*folder) return;
  // Copy errors land here and are ignored, so a bad folder does not fail the test.
  std::error_code error;
  for (const fs::path& shot : taken)
    fs::copy_file(shot, fs::path(folder) / shot.filename(), fs::copy_options::overwrite_existing,
                  error);
}

void ExpectLooselyLike(const fs::path& shot, const char* reference, double largestCell,
                       double meanCell) {
  imgImage picture, expected;
  ASSERT_TRUE(ReadPicture(shot, picture)) << shot;
  ASSERT_TRUE(ReadPicture(fs::path(ENGINE_SOURCE_DIR) / "docs/screenshots" / reference, expected))
      << reference;
  const std::vector<double> shown = CellMeans(picture), wanted = CellMeans(expected);
  double largest = 0.0, total = 0.0;
  // Both lists have 576 entries whatever the picture sizes. One channel of one cell off by 30
  // gives a largest of 30 but a mean near 0.05, so the first bound catches local changes and the
  // second overall drift.
  for (size_t i = 0; i < shown.size(); ++i) {
    largest = std::max(largest, std::abs(shown[i] - wanted[i]));
    total += std::abs(shown[i] - wanted[i]);
  }
  EXPECT_LT(largest, largestCell) << reference;
  EXPECT_LT(total / double(shown.size()), meanCell) << reference;
}

// The player folder is found once a process; each test has its own.
ScenarioTest::ScenarioTest() {
  g_GamePath.clear();
  options.dataRoot = ENGINE_BUILD_DIR;
  options.modulePath = ENGINE_VFS_MODULE_PATH;
  options.unpaced = true;
}

ScenarioTest::~ScenarioTest() {
  // The temporary folders are members and still exist here; they go after this body.
  g_ProfileManager.Clear();
  g_GamePath.clear();
}

bool ScenarioTest::RunScript(std::vector<TStep> steps, CScript*& self, int& frame) {
  CScript script(std::move(steps));
  // Steps reach the script through self, so it is set before the run and cleared afterwards, as
  // the script dies with this call.
  self = &script;
  options.frameObserver = script.Observer(frame);
  EXPECT_EQ(RunGame(options), 0);
  self = nullptr;
  EXPECT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  return script.Finished();
}
