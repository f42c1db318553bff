/*
 * Runs the main menu from its controls to the scene that follows. Button handlers bound in
 * Subscribe either open a dialog at once or store a pending action and start the fade out; when
 * the fader reports the screen covered, OnFaderCovered carries that action out. A new story may
 * pass through the difficulty offer first, then through the start movie, which Update advances and
 * RenderFront draws and ends. Init must load the interface layer before anything looks a control
 * up by name, and the code copes with absent controls by skipping them. The current profile and
 * the global free play flag decide which way Play goes.
 */
#include "app/AuthorizeScene.h"

#include "app/player/FrameFlags.h"
#include "app/ProfileNoticeDialog.h"
#include "app/RenderCallbacks.h"
#include "app/SceneManager.h"
#include "app/SceneSounds.h"
#include "app/StartupGlobals.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "app/player/ProfileNotice.h"
#include "dialogs/ComicsDialog.h"
#include "dialogs/MiniGameGroup.h"
#include "dialogs/NewProfileDialog.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/TextConvert.h"
#include "engine/ViewTransform.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/PlayerOptions.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/BackScreen.h"
#include "media/GuiEventRegistry.h"
#include "media/LayeredMovie.h"
#include "media/LayeredMovieLibrary.h"
#include "media/Light.h"
#include "media/LightManager.h"
#include "media/LocationMusic.h"
#include "media/SoundManager.h"
#include "media/WindEffect.h"
#include "media/WindManager.h"
#include "world/ControllerState.h"
#include "world/controller/LevelMode.h"
#include "xml/DescriptionFile.h"
#include "xml/GameParams.h"
#include "xml/HistoryCommics.h"

namespace {

constexpr int kLeftButton = 1;

constexpr const char* kMenuButtons[] = {"Play",   "Exit", "Settings", "ch_profile",  "MGames",
                                        "Rating", "Help", "FreePlay", "Achievments", "History"};

// Looks only in the main menu layer. The result can be null, so each caller tests it or passes it
// to a dynamic_cast, which turns null into null.
CBaseGui* Control(const char* name) { return g_GuiManager.GetDialog(GL_MAIN_MENU, name); }

// A control that is absent and one that is not a CXDialog end the same way: nothing is shown.
void ShowDialog(const char* name) {
  if (auto* dialog = dynamic_cast<CXDialog*>(Control(name))) dialog->Show();
}

void SetEnabled(const char* name, bool enabled) {
  if (CBaseGui* control = Control(name)) control->SetEnabled(enabled);
}

// The context is the "this" that Subscribe gives the registry, so the cast back has to name this
// same class.
CAuthorizeScene* Scene(void* context) { return static_cast<CAuthorizeScene*>(context); }

// The current profile with its stored game read in; null without one.
TProfile* ProfileWithSave(bool* stored) {
  // LoadSave runs only with a profile, so "stored" comes back false when there is none. A caller
  // that wants only the loading effect may pass null.
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const bool loaded = profile && profile->LoadSave();
  if (stored) *stored = loaded;
  return profile;
}

}  // namespace

CAuthorizeScene::CAuthorizeScene() = default;

// Covers a scene destroyed while it still holds a movie. Release sets m_Movie to null, so the
// movie is not given back twice.
CAuthorizeScene::~CAuthorizeScene() {
  if (m_Movie) g_LayeredMovieLibrary.Release(m_Movie);
}

// The order matters: the base makes the resource set, the layer is loaded before the first lookup,
// and m_OfferDialog is found before Subscribe, which reaches the difficulty buttons through it. A
// false return from the base leaves the rest of the menu untouched.
bool CAuthorizeScene::Init(const char* resourceScript) {
  if (!CBaseScene::Init(resourceScript)) return false;
  g_SoundManager.StopMusic();
  g_CurrentLocation.MusicArray.clear();
  SetLocationMusicTracks({});
  if (g_MainResources) (void)g_MainResources->GetFont("fnt_test_eng");
  // Before the main resources exist the veil keeps its level.
  (void)m_Fader.Clear();
  // These arguments reveal the menu, as in the fadeIn handler of Subscribe; the fades that cover
  // the screen pass false for the first two.
  m_Fader.Start(true, true, false, nullptr);

  // A storm whose light cannot be made is left out, so m_Lights holds no null and RenderFront
  // draws without a test.
  for (const TThunderStormAuthorize& storm : g_GameParams.ThunderStorm) {
    if (std::unique_ptr<CLight> light = g_LightManager.Create(storm.name.c_str(), &storm.pos))
      m_Lights.push_back(std::move(light));
  }
  if (g_MainResources) {
    g_BackScreen.backLayer.Setup(g_MainResources->GetSprite("spt_default_back"), nullptr, 0,
                                 nullptr);
    g_BackScreen.backLayer.SetTexture(g_MainResources->GetTexture("tex_back_default"));
  }
  g_SoundManager.DefaultMusicActive = 1;
  g_ResumeMusicPending = true;

  // A menu without its interface file keeps its decoration; every control
  // below is then skipped.
  (void)g_GuiManager.LoadLayer(GL_MAIN_MENU);
  // All ten buttons go on first; UpdateProfileInfo and UpdatePlayButtons then narrow FreePlay and
  // Play. Without a profile both stay enabled, but Play returns before doing anything visible.
  SetButtonsEnabled(true);
  m_Leaves = g_WindManager.Create("leafs1");
  m_Ice = g_WindManager.Create("ice1");
  UpdateProfileInfo();
  // Without the history file the history shows no page.
  (void)LoadHistory();
  // Null when the control is missing or of another class; the difficulty buttons are then not
  // bound.
  m_OfferDialog = dynamic_cast<CXDialog*>(Control("offer_dialog"));
  Subscribe();

  m_SkipButton = Control("ButtonSkip");
  m_ContinueButton = Control("ButtonSkipToContinue");
  ShowSkipButtons(false);
  g_LevelMode = 0;
  UpdatePlayButtons();

  // Only the dialog's own class can fill in a default name and open it for editing. Any other
  // CXDialog under that name is simply shown.
  if (g_FirstProfilePending) {
    if (auto* dialog = dynamic_cast<CNewProfileDialog*>(Control("new_profile_dialog"))) {
      dialog->Show();
      dialog->SetDefaultName();
      dialog->EnableNameEdit(true);
    } else {
      ShowDialog("new_profile_dialog");
    }
  }
  PlayProfileSound("GameStart");
  // Counted down in RenderFront, and only while the start movie is on, so time spent in the menu
  // does not use it up.
  m_SkipDelay = g_GameParams.delay_skip;
  return true;
}

// The table is static and shared by every scene object, so its callbacks capture nothing and reach
// the scene through their context argument. Passing "this" as the owner is what lets
// CBaseScene::Release drop all these entries with one call.
void CAuthorizeScene::Subscribe() {
  struct TBinding {
    const char* control;
    int event;
    GuiEventCallback callback;
  };
  static const TBinding kBindings[] = {
      {"Play", GE_ACTIVATE,
       [](void*, void* c) {
         // Set before Play, which reads the flag to decide whether a missing stored game means a
         // new story.
         g_FreePlayMode = false;
         Scene(c)->Play();
       }},
      {"FreePlay", GE_ACTIVATE,
       [](void*, void* c) {
         g_FreePlayMode = true;
         Scene(c)->Play();
       }},
      {"Exit", GE_ACTIVATE,
       [](void*, void*) {
         g_Engine->System_Reserved();
         ShowDialog("exit_dialog");
       }},
      {"Settings", GE_ACTIVATE, [](void*, void*) { ShowDialog("setting_dialog"); }},
      {"ch_profile", GE_ACTIVATE, [](void*, void*) { ShowDialog("profile_dialog"); }},
      {"MGames", GE_ACTIVATE, [](void*, void*) { ShowDialog("mini_games_dialog"); }},
      {"Rating", GE_ACTIVATE, [](void*, void*) { ShowDialog("records"); }},
      {"Help", GE_ACTIVATE,
       [](void*, void* c) {
         // Nothing opens here. The action is only noted and the fade out begun; OnFaderCovered
         // opens the dialog once the menu is hidden. Achievements and history work the same way.
         Scene(c)->m_PendingAction = PA_HELP;
         Scene(c)->m_Fader.Start(false, false, false, nullptr);
       }},
      {"Achievments", GE_ACTIVATE,
       [](void*, void* c) {
         Scene(c)->m_PendingAction = PA_ACHIEVEMENTS;
         Scene(c)->m_Fader.Start(false, false, false, nullptr);
       }},
      {"History", GE_ACTIVATE,
       [](void*, void* c) {
         Scene(c)->m_PendingAction = PA_HISTORY;
         Scene(c)->m_Fader.Start(false, false, false, nullptr);
       }},
      {"screen_resolution", GE_DIALOG_OK, QuitOnDialogOk},
      {"exit_dialog", GE_DIALOG_OK, QuitOnDialogOk},
      {"profile_dialog", GE_DIALOG_OK, [](void*, void* c) { Scene(c)->OnProfileDialogClosed(); }},
      {"profile_dialog", GE_DIALOG_CANCEL,
       [](void*, void* c) { Scene(c)->OnProfileDialogClosed(); }},
      {"new_profile_dialog", GE_DIALOG_OK,
       [](void*, void* c) { Scene(c)->OnProfileDialogClosed(); }},
      {"edit_profile_dialog", GE_DIALOG_OK,
       [](void*, void* c) { Scene(c)->OnProfileDialogClosed(); }},
      {"offer_dialog", GE_DIALOG_CANCEL, [](void*, void* c) { Scene(c)->StartNewGame(false); }},
  };
  for (const TBinding& binding : kBindings) {
    if (CBaseGui* control = Control(binding.control))
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, binding.event, control, this,
                                   binding.callback);
  }

  // Cancelling the offer also starts the story, through the table above, with the difficulty left
  // as the profile has it. These buttons are children of the dialog, so they are found through it
  // and not by a layer lookup.
  if (m_OfferDialog) {
    struct TDifficulty {
      const char* button;
      GuiEventCallback callback;
    };
    static const TDifficulty kDifficulties[] = {
        {"button_easy", [](void*, void* c) { Scene(c)->ChooseDifficulty(0); }},
        {"button_norm", [](void*, void* c) { Scene(c)->ChooseDifficulty(1); }},
        {"button_hard", [](void*, void* c) { Scene(c)->ChooseDifficulty(2); }},
    };
    for (const TDifficulty& difficulty : kDifficulties) {
      if (CBaseGui* button = m_OfferDialog->FindChild(difficulty.button))
        g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, button, this,
                                     difficulty.callback);
    }
  }

  // The screens shown over black fade the menu in again when they close.
  // "comics_dialog" shows the history, so its close fades back too.
  const GuiEventCallback fadeIn = [](void*, void* c) {
    Scene(c)->m_Fader.Start(true, true, false, nullptr);
  };
  // Both OK and cancel are bound, so the menu comes back whichever way the screen is closed.
  for (const char* name : {"help_global", "achievements_dialog", "History", "comics_dialog"}) {
    if (CBaseGui* control = Control(name)) {
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_DIALOG_OK, control, this, fadeIn);
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_DIALOG_CANCEL, control, this, fadeIn);
    }
  }
  // The sender is the address of a member, so this entry may not outlive the scene; the base
  // Release removes it.
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, &m_Fader, this,
                               [](void*, void* c) { Scene(c)->OnFaderCovered(); });

  if (CBaseGui* skip = Control("ButtonSkip"))
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, skip, this,
                                 [](void* sender, void* c) {
                                   // The sender is the control subscribed here, so the cast holds.
                                   // SkipMovie does not touch the buttons, which is why the
                                   // pressed one hides itself.
                                   auto* button = static_cast<CBaseGui*>(sender);
                                   button->SetVisible(false);
                                   button->SetEnabled(false);
                                   Scene(c)->SkipMovie();
                                 });
  if (CBaseGui* next = Control("ButtonSkipToContinue"))
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, next, this,
                                 [](void*, void* c) {
                                   // Null before the movie starts and after SkipMovie, so a press
                                   // at those times does nothing.
                                   CLayeredMovie* movie = Scene(c)->m_Movie;
                                   // False once every video has stopped.
                                   if (g_HasFocus && movie) (void)movie->SkipStage();
                                 });
}

// Options are only cleared here, not switched back on: 0 changes just the difficulty, 1 also
// clears one flag, and 2 clears five fields, among them hints, skipping and the tutorial. Going
// from 2 to 0 on the same profile would therefore leave those five at zero.
void CAuthorizeScene::ChooseDifficulty(int difficulty) {
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    TProfileOptions& options = profile->options;
    options.difficulty = difficulty;
    if (difficulty == 1) options.difficulty_flag_1 = 0;
    if (difficulty == 2) {
      options.difficulty_flag_1 = 0;
      options.difficulty_flag_2 = 0;
      options.hint_allowed = 0;
      options.skip_allowed = 0;
      options.tutorial_enabled = 0;
    }
  }
  // Must follow the option changes, because it writes the profile to disk.
  StartNewGame(false);
  // With OK: a cancel would start the game a second time.
  if (m_OfferDialog) m_OfferDialog->Close(true);
}

// Enabling ignores the profile and turns on Play and FreePlay too, so UpdatePlayButtons has to run
// afterwards, as in Init.
void CAuthorizeScene::SetButtonsEnabled(bool enabled) {
  for (const char* name : kMenuButtons) SetEnabled(name, enabled);
}

bool CAuthorizeScene::FreePlayAllowed() {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (profile &&
      (profile->progress.story_completed != 0 || profile->progress.free_play_unlocked != 0))
    return true;
  // Without a profile, this game-wide setting alone decides.
  return g_GameParams.inventory_type == 2;
}

// The stored game is read before the tests so that both see its progress. With story_completed 1,
// FreePlay is on and Play off; with story_completed 0 and free_play_unlocked 1 both are on; with
// both at 0 and an inventory_type other than 2 only Play is on.
void CAuthorizeScene::UpdatePlayButtons() {
  bool stored = false;
  TProfile* profile = ProfileWithSave(&stored);
  if (!profile) return;
  SetEnabled("FreePlay", FreePlayAllowed());
  SetEnabled("Play", profile->progress.story_completed == 0);
}

// Without a profile the labels are emptied, so a former player's name and rank do not stay on
// screen, and the buttons are left as they are.
void CAuthorizeScene::UpdateProfileInfo() {
  auto* welcome = dynamic_cast<CText*>(Control("name_welcome"));
  auto* rank = dynamic_cast<CText*>(Control("rank_text"));
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) {
    if (welcome) welcome->SetText(u"");
    if (rank) {
      rank->SetTextA("");
      rank->SetText(u"");
    }
    return;
  }
  if (welcome) welcome->SetText(profile->name);
  if (rank) {
    // A label draws its wide text, so the rank is set in both forms.
    rank->SetTextA(profile->rank_name.c_str());
    std::u16string wide;
    static_cast<void>(Utf8ToWide(profile->rank_name, wide));  // a bad byte shows as is
    rank->SetText(wide);
  }
  ApplyProfileOptions(*profile);
  SetEnabled("FreePlay", FreePlayAllowed());
}

// Also runs when "profile_dialog" is cancelled, so the sound and the refresh do not depend on a
// changed profile.
void CAuthorizeScene::OnProfileDialogClosed() {
  PlayProfileSound("change_profile");
  UpdateProfileInfo();
  // The new profile's stored game decides the two buttons.
  UpdatePlayButtons();
}

// Reads into a local record and moves the pages over only on success, which is how a failed read
// leaves m_History intact.
bool CAuthorizeScene::LoadHistory() {
  THistoryCommics history;
  if (!ReadDescriptionFile(kHistoryCommicsFile, kHistoryCommicsRoot, &history)) return false;
  m_History = std::move(history.vector);
  return true;
}

// The pages are handed over before the dialog shows. A plain CXDialog under this name is shown
// without them.
void CAuthorizeScene::ShowHistory() {
  auto* dialog = dynamic_cast<CXDialog*>(Control("comics_dialog"));
  if (!dialog) return;
  if (auto* comics = dynamic_cast<CComicsDialog*>(dialog))
    comics->SetPages(m_History, g_MainResources.get());
  dialog->Show();
}

// A new story goes to the offer or to StartNewGame; a stored game, or free play with or without
// one, goes straight to the fade. The two resets drop any mini-game choice, using the same values
// as CBaseGameScene::Release.
void CAuthorizeScene::Play() {
  g_MiniGameGroup = -1;
  g_ChosenMiniGameEntry = nullptr;
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  // LoadSave stands on the left so that it runs in free play as well; swapped, the && would skip
  // the reading there.
  if (!profile->LoadSave() && !g_FreePlayMode) {
    if (g_GameParams.hard_level_dialog) {
      if (m_OfferDialog) {
        // The offer starts from neutral factors. No fade begins yet: StartNewGame does that once
        // the offer is answered.
        profile->options.factor_1 = 1.0f;
        profile->options.factor_2 = 1.0f;
        m_OfferDialog->Show();
      }
    } else {
      StartNewGame(false);
    }
    return;
  }
  m_Fader.Start(false, false, false, nullptr);
  m_PendingAction = PA_PLAY;
  // With the buttons off, no second choice can replace the pending action during the fade.
  SetButtonsEnabled(false);
}

// Called by Play when no offer is wanted, by a chosen difficulty and by cancelling the offer. The
// profile is written before the fade begins, so the choices are stored before the game scene takes
// over.
void CAuthorizeScene::StartNewGame(bool timed) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  profile->options.relax_mode = timed ? 0 : 1;
  // A failed write is logged by the writer; the game starts all the same.
  (void)profile->WritePrf();
  SetButtonsEnabled(false);
  m_Fader.Start(false, false, false, nullptr);
  m_PendingAction = PA_PLAY;
}

void CAuthorizeScene::OnFaderCovered() {
  switch (m_PendingAction) {
    case PA_PLAY: {
      // The stored game is asked for again here, since the pending action does not tell a new
      // story from a continued one. Only a new story with play_logo set and free play off sees the
      // movie; all others switch scenes at once.
      bool stored = false;
      ProfileWithSave(&stored);
      if (stored || !g_GameParams.play_logo || g_FreePlayMode) {
        g_SceneManager.SwitchScene(SCENE_HIDING_OBJECTS, false);
        break;
      }
      // Set whatever Acquire returns. With no movie, RenderFront still counts the delay down and
      // shows the skip buttons, and "ButtonSkip" then leads on to the game.
      m_MoviePlaying = true;
      m_Movie = g_LayeredMovieLibrary.Acquire(g_GameParams.movie_name.c_str());
      PlayMovieMusic(g_GameParams.music_movie_name);
      // The menu stays loaded behind the movie, so its particle and interface sounds are stopped
      // to leave the movie's own music alone.
      SilenceParticles();
      g_GuiManager.StopLayerSounds();
      break;
    }
    case PA_HELP:
      ShowDialog("help_global");
      break;
    case PA_ACHIEVEMENTS:
      ShowDialog("achievements_dialog");
      break;
    case PA_HISTORY:
      ShowHistory();
      break;
    default:
      break;
  }
}

void CAuthorizeScene::Update(float dt) {
  m_Fader.Update(dt);
  CBaseScene::Update(dt);
  // Only marks the movie as ended; RenderFront sees the mark, gives the movie back and switches
  // the scene. Clearing the key makes one press act once.
  if (g_DevKeyF5 && m_Movie && !m_Movie->ended) {
    m_Movie->ended = true;
    g_SoundManager.StopMusic();
    g_SoundManager.DefaultMusicActive = 1;
    g_DevKeyF5 = false;
  }
  if (m_Movie && g_Engine->Input_KeyWentUp(kLeftButton) && g_GameParams.skip_logo_by_lbm)
    SkipMovie();
  // Tested again because SkipMovie just above may have cleared it. Without focus the movie stands
  // still, while the winds go on.
  if (m_Movie && g_HasFocus) m_Movie->Update(dt);
  if (m_Leaves) m_Leaves->Update(dt);
  if (m_Ice) m_Ice->Update(dt);
  // Repeated each frame while the toggle is on, so it overrides what FreePlayAllowed decided.
  if (g_DevToggleF) SetEnabled("FreePlay", true);
  // What the player must know of their files waits for an idle menu.
  if (!m_MoviePlaying && !m_Leaving && m_PendingAction == PA_NONE)
    ShowPendingPlayerNotice(GL_MAIN_MENU);
  g_ViewTransform.offsetX = 0.0f;
  g_ViewTransform.offsetY = 0.0f;
}

// The back picture goes first, under the base scene's animations, movies and particles; the winds
// go over them.
void CAuthorizeScene::RenderMiddle() {
  if (CBaseGui* back = Control("back-main")) back->Render();
  CBaseScene::RenderMiddle();
  if (m_Leaves) m_Leaves->Render();
  if (m_Ice) m_Ice->Render();
}

void CAuthorizeScene::RenderTop() { m_Fader.Render(); }

void CAuthorizeScene::ShowSkipButtons(bool shown) {
  for (CBaseGui* button : {m_SkipButton, m_ContinueButton}) {
    if (!button) continue;
    button->SetVisible(shown);
    button->SetEnabled(shown);
  }
}

// Besides drawing, this ends the movie and shows the skip buttons, so the menu moves on only while
// it is being rendered.
void CAuthorizeScene::RenderFront() {
  CBaseScene::RenderFront();
  for (const std::unique_ptr<CLight>& light : m_Lights) light->Render();
  // The overlay lies over the lights and under the movie. It stays during m_Leaving, the frames
  // between the movie's end and the scene change.
  if ((m_MoviePlaying || m_Leaving) && g_DimOverlay) {
    g_DimOverlay->SetColor(0xFFFFFFFFu);
    g_DimOverlay->Render(0.0f, 0.0f);
  }
  if (!m_MoviePlaying) return;
  // With a delay of 2.0 and frames of 0.5 the value is 0.0 after four frames, which is not yet
  // below zero; the fifth makes it -0.5 and the buttons appear. The count stops once they are
  // shown.
  if (!m_SkipShown) m_SkipDelay -= g_Engine->Timer_GetFrameDelta();
  if (m_Movie) {
    m_Movie->Render(nullptr, nullptr);
    // The movie is given back and the pointer cleared before the return, so nothing below or in
    // the next Update touches it.
    if (m_Movie->ended) {
      EndMovieMusic();
      m_MoviePlaying = false;
      g_LayeredMovieLibrary.Release(m_Movie);
      m_Movie = nullptr;
      g_SceneManager.SwitchScene(SCENE_HIDING_OBJECTS, false);
      ShowSkipButtons(false);
      m_Leaving = true;
      return;
    }
  }
  if (m_SkipDelay < 0.0f && !m_SkipShown) {
    ShowSkipButtons(true);
    m_SkipShown = true;
  }
  // Drawn after the movie, which would otherwise cover them.
  if (m_SkipShown) {
    for (CBaseGui* button : {m_SkipButton, m_ContinueButton})
      if (button) button->Render();
  }
}

// Takes the same way out as a movie that has ended, but also works with no movie held. Clearing
// m_MoviePlaying stops RenderFront before its movie part, so the end is not handled twice.
void CAuthorizeScene::SkipMovie() {
  m_MoviePlaying = false;
  EndMovieMusic();
  if (m_Movie) g_LayeredMovieLibrary.Release(m_Movie);
  m_Movie = nullptr;
  m_Leaving = true;
  g_SceneManager.SwitchScene(SCENE_HIDING_OBJECTS, false);
}

void CAuthorizeScene::Release() {
  CBaseScene::Release();
  // A movie still playing goes back to the library with the scene.
  if (m_Movie) g_LayeredMovieLibrary.Release(m_Movie);
  m_Movie = nullptr;
  m_MoviePlaying = false;
  // The loop goes over pointers because a unique_ptr cannot be copied into the list.
  for (std::unique_ptr<CWindEffect>* wind : {&m_Leaves, &m_Ice}) {
    if (*wind) (*wind)->Clear();
    wind->reset();
  }
  // Lights go back through the manager that made them before the list is cleared.
  for (std::unique_ptr<CLight>& light : m_Lights) g_LightManager.Destroy(light);
  m_Lights.clear();
}
