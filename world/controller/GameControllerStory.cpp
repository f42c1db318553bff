// The story steps around the play of a game, and the per-game progress
// states of the current sub-location.
#include <algorithm>

#include "app/player/ControllerFlags.h"
#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/ComicsDialog.h"
#include "dialogs/DialogsDialog.h"
#include "dialogs/GlobalMapHidingDialog.h"
#include "dialogs/GlobalMapLocations.h"
#include "engine/Localization.h"
#include "engine/TextConvert.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/hud/ToolbarPanel.h"
#include "world/ControllerState.h"
#include "world/LevelList.h"
#include "world/SceneRequest.h"
#include "world/WindowState.h"
#include "world/controller/GameController.h"
#include "xml/GlobalMapDesc.h"

namespace {

// Plays the story around a game as a queue of steps. BuildStorySteps fills story_steps from the
// game's record, NextStoryStep takes the front one, and RunStoryStep either opens a dialog and
// returns or moves straight on when the step has nothing to show. The static end handlers resume
// the story or start play when a dialog closes, so a step that opened one must not advance by
// itself. The two functions at the end read and raise the per-game progress states by which the
// window games are driven.
template <class T>
T* Layer2(const char* name) {
  return dynamic_cast<T*>(g_GuiManager.GetDialog(2, name));
}

// Gives the story's fade-ins the same arguments; the null pointer passes no speed.
void StartFadeIn(CBlackBlender& fader) { fader.Start(true, false, true, nullptr); }

}  // namespace

// The position of a text in g_StoryStepNames is used as the EStoryStep value, so that table and
// the enum must keep the same order. Texts not in the table are skipped. Free play gets the game
// step alone, and without a record the queue stays empty.
void CGameController::BuildStorySteps(const TGame* record) {
  story_steps.clear();
  if (g_FreePlayMode) {
    story_steps.push_back(STEP_GAME);
    return;
  }
  if (!record) return;
  bool gameSeen = false;
  for (const std::string& text : record->game_behavior) {
    const auto it = std::find(g_StoryStepNames.begin(), g_StoryStepNames.end(), text);
    if (it == g_StoryStepNames.end()) continue;
    const auto step = static_cast<EStoryStep>(it - g_StoryStepNames.begin());
    // A restart drops the map in front of the game but keeps one after it: map, game, map becomes
    // game, map.
    if (step == STEP_GLOBAL_MAP && restarting && !gameSeen) continue;
    if (step == STEP_GAME) gameSeen = true;
    story_steps.push_back(step);
  }
}

// A return leaves the story waiting, usually for a dialog to end; a break means that the step
// showed nothing, and the next one runs at once.
void CGameController::RunStoryStep() {
  const TGame* level = g_CurrentLevelDesc;
  switch (story_step) {
    case STEP_DIALOG_BEFORE:
    case STEP_DIALOG_AFTER: {
      auto* dialog = Layer2<CDialogsDialog>("dialog_dialogs");
      if (!dialog || !level) break;
      dialog->SetDialogFile(story_step == STEP_DIALOG_BEFORE ? level->dialog_before
                                                             : level->dialog_after);
      dialog->LoadConversation(story_step == STEP_DIALOG_BEFORE);
      return;
    }
    case STEP_COMICS: {
      // OnComicsEnded does not advance the story while this flag is set, so it is cleared before
      // the step's own comics open.
      g_MapComicsShown = false;
      auto* dialog = Layer2<CComicsDialog>("comics_dialog");
      if (!dialog || !level) break;
      dialog->SetPages(level->comics, g_LocationResources.get());
      dialog->Show();
      return;
    }
    case STEP_COMICS_GLOBAL: {
      auto* dialog = Layer2<CComicsDialog>("comics_dialog");
      if (!dialog) break;
      const TPlayerBlockDesc* block = g_CurrentLocation.FindPlayerBlock(g_CurrentPlayer);
      // A player without a block gets an empty page list, which also replaces the pages of an
      // earlier showing.
      dialog->SetPages(block ? block->comics : std::vector<std::string>{},
                       g_LocationResources.get());
      g_MapComicsShown = false;
      dialog->Show();
      return;
    }
    case STEP_GLOBAL_MAP: {
      CGlobalMapHidingDialog* dialog = nullptr;
      // Free play uses another map dialog, filled from the level list and the main resources
      // instead of the current location's.
      if (g_FreePlayMode) {
        dialog = Layer2<CGlobalMapLocations>("global_map_dialog_locations");
        if (dialog) dialog->ShowRoom(g_LevelList.GetGlobalMapDesc(), g_MainResources.get());
      } else {
        dialog = Layer2<CGlobalMapHidingDialog>("global_map_dialog");
        if (dialog) dialog->ShowLocation(g_CurrentLocation, g_LocationResources.get());
      }
      if (!dialog) break;
      dialog->SetHud(g_HudDialog);
      dialog->Show();
      // The flag comes from STEP_DIALOG_AFTER_GLOBAL. It starts the countdown of the player's
      // display value that Update runs while player_value_fading is set, and it is used up by one
      // map showing.
      if (global_map_fade_pending) {
        player_value_fading = true;
        dialog->ResetFader();
      }
      global_map_fade_pending = false;
      return;
    }
    case STEP_GAME: {
      if (fade_in_at_game) StartFadeIn(fader);
      TProfile* profile = g_ProfileManager.GetCurrentProfile();
      if (!profile) return;
      std::string key;
      // The key joins block name, sub-location and game number: block \"Hero\", sub-location 2 and
      // game 1 give \"Hero21\". It is stored in the profile, so another format would bring back
      // help that was already seen. A player without a block borrows the first block's name.
      if (const TPlayerBlockDesc* block = g_CurrentLocation.FindPlayerBlock(g_CurrentPlayer);
          block || !g_CurrentLocation.Players_Desc_Blocks.empty()) {
        const std::string& blockName =
            block ? block->Name : g_CurrentLocation.Players_Desc_Blocks.front().Name;
        key =
            blockName + std::to_string(g_CurrentSubLocation) + std::to_string(g_CurrentGameNumber);
      }
      // The insert succeeds only the first time, so help is offered once for a key. The key is
      // recorded even when no help can be shown.
      if (profile->progress.story_names.insert(key).second) {
        auto* help = Layer2<CXDialog>("help_dialog");
        if (help && g_CurrentGame && level &&
            (!level->game_desc.empty() || !level->game_capiton.empty())) {
          if (auto* text = dynamic_cast<CText*>(help->FindChild("rich_text")))
            text->SetText(g_Localization.GetText(level->game_desc.c_str()));
          if (auto* caption = dynamic_cast<CText*>(help->FindChild("rich_text_level"))) {
            std::u16string wide;
            static_cast<void>(Utf8ToWide(level->game_capiton, wide));  // a bad byte shows as is
            caption->SetText(wide);
          }
          help->Show();
          // Play starts later, from OnHelpEnded.
          return;
        }
      }
      StartPlay();
      NextStoryStep();
      return;
    }
    case STEP_DIALOG_AFTER_GLOBAL:
      // Shows nothing itself; it only asks the next map step to run the value countdown.
      global_map_fade_pending = true;
      break;
    default:
      return;
  }
  NextStoryStep();
}

// The step leaves the queue before it runs, because RunStoryStep may call back into this method
// and would otherwise meet the same step again without end. With the queue empty, a finished game
// moves to phase 6, where UpdateAfterStory takes over; phase 3 is left alone.
void CGameController::NextStoryStep() {
  if (!story_steps.empty()) {
    story_step = story_steps.front();
    story_steps.erase(story_steps.begin());
    RunStoryStep();
    return;
  }
  if (g_CurrentGame && (g_CurrentGame->IsCompleted() || developer_finish) && phase != 3) {
    phase = 6;
    developer_finish = false;
  }
}

void CGameController::RunNextStoryStep() {
  // StartPlay looks at story_step, so a step left over from an emptied queue must not stay in it.
  if (story_steps.empty()) story_step = STEP_NONE;
  NextStoryStep();
}

// Only steps before the first game step are dropped; the global comics and the map stay. Dialog
// before, map, game, dialog after becomes map, game, dialog after. Without a game step the whole
// queue is filtered, since find then gives its end.
void CGameController::DropIntroductionSteps() {
  const auto game = std::find(story_steps.begin(), story_steps.end(), STEP_GAME);
  const auto end = std::remove_if(story_steps.begin(), game, [](EStoryStep step) {
    return step == STEP_DIALOG_BEFORE || step == STEP_COMICS || step == STEP_DIALOG_AFTER;
  });
  story_steps.erase(end, game);
}

// After the global conversation step there is no game to start, so the story goes on instead.
// Phase 3 survives the start; other phases become 2.
void CGameController::StartPlay() {
  if (story_step == STEP_DIALOG_AFTER_GLOBAL) {
    NextStoryStep();
    return;
  }
  g_PlayHeld = false;
  if (phase != 3) phase = 2;
}

// A null record stands for the current game, found by its number. The current sub-location must
// exist even when a record is passed in.
void CGameController::PlayAfterLevelConversation(TGame* record) {
  TSubLocation* sub = nullptr;
  for (TSubLocation& s : g_CurrentLocation.Location)
    if (s.n == g_CurrentSubLocation) sub = &s;
  if (!sub) return;
  if (!record) {
    for (TGame& game : sub->Games)
      if (game.n == g_CurrentGameNumber) record = &game;
    if (!record) return;
  }
  if (record->dialog_after.empty()) return;
  if (auto* dialog = Layer2<CDialogsDialog>("dialog_dialogs")) {
    dialog->SetDialogFile(record->dialog_after);
    dialog->LoadConversation(false);
  }
}

// The context must be the controller itself, as the cast is unchecked.
void CGameController::OnConversationEnded(void* /*sender*/, void* context) {
  auto* self = static_cast<CGameController*>(context);
  StartFadeIn(self->fader);
  self->NextStoryStep();
}

void CGameController::OnComicsEnded(void* /*sender*/, void* context) {
  auto* self = static_cast<CGameController*>(context);
  // Phase 16 is set by UpdateLeavingLocation for the comics that close the whole story, so their
  // end marks the story completed, saves and leaves for the main menu instead of running another
  // step.
  if (self->phase == 16) {
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
      profile->progress.story_completed = 1;
      profile->Save();
    }
    g_LevelMode = LEVEL_MODE_LOCATION_FINISHED;
    RequestSceneSwitch(kSceneMainMenu, false);
    static_cast<void>(self->StoreGlobalObjectCounts());  // always true
    return;
  }
  if (g_MapComicsShown) return;
  StartFadeIn(self->fader);
  self->NextStoryStep();
}

void CGameController::OnHelpEnded(void* /*sender*/, void* context) {
  static_cast<CGameController*>(context)->StartPlay();
}

// Gives -1 when there is no profile, no record of the sub-location or no entry for the game, so a
// caller can tell an unknown game from one in state 0.
int GetGameProgressState(int n) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const TGameProgress* record =
      profile ? profile->progress.FindGameProgress(g_CurrentSubLocation) : nullptr;
  if (!record) return -1;
  const auto it = record->game_states.find(n);
  return it == record->game_states.end() ? -1 : it->second;
}

// Raises a state that exists and does not create one; an unknown game stays unknown.
void AdvanceGameProgressState(int n) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  TGameProgress* record =
      profile ? profile->progress.FindGameProgress(g_CurrentSubLocation) : nullptr;
  if (!record) return;
  const auto it = record->game_states.find(n);
  if (it == record->game_states.end()) return;
  ++it->second;
  // The window game's view changed: the toolbar shows what goes with it.
  if (g_GameController)
    if (auto* toolbar = dynamic_cast<CToolbarPanel*>(g_GameController->toolbar))
      toolbar->SetupForGame(g_CurrentMiniGame);
}
