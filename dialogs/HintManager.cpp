/*
 * Runs scripted hints: Load reads blocks of steps, Resolve turns their names into event kinds and
 * sprites, and Update moves each block through its steps. A step first waits for its show event,
 * is laid out on "hint_splash" by ShowStep, then waits for its close event, after which the
 * block's index moves on. HandleEvent serves both waits and picks its parameters by step.shown.
 * What happened in the game is read from the shared g_HintEvents, which Update resets at its end.
 * The splash buttons move the index from callbacks, outside Update, and the first block's index is
 * kept in g_CurrentGame->hint_position for the next Load.
 */
#include "dialogs/HintManager.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include "app/player/ControllerFlags.h"
#include "app/player/FrameFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/HintDialog.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/LeadingNumber.h"
#include "engine/Mutex.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/TranslationTable.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/HintPosts.h"
#include "gui/InterfaceSound.h"
#include "media/GuiEventRegistry.h"
#include "media/MutexGuard.h"
#include "world/ControllerState.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/DataPath.h"
#include "xml/DescriptionFile.h"
#include "xml/Game.h"
#include "xml/InventoryEntryList.h"

CHintManager g_HintManager;

namespace {

constexpr int kLeftButton = 1;

CBaseGui* Layer2(const char* name) { return g_GuiManager.GetDialog(GL_HIDING, name); }

// Looked up anew on each call, so no pointer to the dialog is held; null when it is absent or of
// another type.
CHintDialog* Splash() { return dynamic_cast<CHintDialog*>(Layer2("hint_splash")); }

bool Shown(const char* name) {
  const CBaseGui* dialog = Layer2(name);
  return dialog && dialog->IsVisible();
}

CBaseGui* NotepadButton() {
  CBaseGui* menu = Layer2("right_menu");
  return menu ? menu->FindChild("NotepadBtn") : nullptr;
}

void EnableNotepadButton(bool on) {
  if (CBaseGui* notepad = NotepadButton()) notepad->SetEnabled(on);
}

// Without an engine the time is zero, so the step timers stand still.
float FrameTime() { return g_Engine ? g_Engine->Timer_GetFrameDelta() : 0.0f; }

int Number(const std::string& text) { return LeadingInt(text.c_str()); }

// A posted text names the step's text; nothing posted names nothing.
bool Names(const std::string& text, const std::string& posted) {
  return !posted.empty() && text == posted;
}

// An optional sign and digits, nothing else.
bool IsDecimal(const std::string& text) {
  size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  // Refuses the empty text and a lone sign: "-12" passes, "-" and "12a" do not.
  if (at >= text.size()) return false;
  // isdigit is undefined for negative values, which a plain char above 127 may become; hence the
  // cast.
  for (; at < text.size(); ++at)
    if (!std::isdigit(static_cast<unsigned char>(text[at]))) return false;
  return true;
}

// No object of that type still waits in the scene (found ones have left
// their fields); false for an empty type.
bool ObjectsOfTypeFound(const std::string& type) {
  if (type.empty()) return false;
  std::vector<CWorldObject*> objects;
  return !g_WorldObjectRegistry.CollectByType(type, objects);
}

CWorldObject* FirstNamed(const std::string& name) {
  std::vector<CWorldObject*> objects;
  return g_WorldObjectRegistry.CollectByName(name, objects) ? objects.front() : nullptr;
}

// An absent object counts as past. The comparison is strict: for state 2 an object in state 2 is
// not past, one in state 3 is.
bool StatePast(const std::string& name, const std::string& state) {
  const CWorldObject* object = FirstNamed(name);
  return !object || object->current_state > Number(state);
}

// Both ends of the change must match, so from 1 to 2 is not met by an object that came to 2 from
// 0. An absent object counts as changed.
bool InStates(const std::string& name, const std::string& from, const std::string& to) {
  const CWorldObject* object = FirstNamed(name);
  return !object || (object->previous_state == Number(from) && object->current_state == Number(to));
}

// A sub-game of the game played whose object has moved past the state.
bool SubGameReached(const std::string& game, const std::string& state) {
  if (!g_CurrentGameDesc) return false;
  const int number = Number(game);
  const int past = Number(state);
  for (const TSubGameDesc& sub : g_CurrentGameDesc->subgames) {
    // Sub-games described for a later state are passed over. With state 2, an entry for state 1 or
    // 2 counts once its object is in state 3 or more; an entry for state 3 is not looked at.
    // Unlike in StatePast, an absent object proves nothing here.
    if (sub.game != number || sub.state > past) continue;
    const CWorldObject* object = FirstNamed(sub.clk_object);
    if (object && past < object->current_state) return true;
  }
  return false;
}

bool InInventory(const std::string& name) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return false;
  return FindInventoryEntry(profile->progress.GetLocationState(g_CurrentPlayer).items, name) !=
         nullptr;
}

// The button may stand in the layer by itself or as a child of "toolbar_panel"; the first place is
// tried before the second.
void EnableSearchListButton() {
  CBaseGui* search = Layer2("SearchListBtn");
  if (!search)
    if (CBaseGui* panel = Layer2("toolbar_panel")) search = panel->FindChild("SearchListBtn");
  if (search) search->SetEnabled(true);
}

// The player's hints flag; nothing without a profile.
void SetHintsFlag(bool on) {
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
    profile->progress.hints_enabled = on ? 1 : 0;
}

void PostHintClosed(CHintManager* manager) {
  g_GuiEventRegistry.Dispatch(GUI_CHANNEL_GAME, GME_HINT_CLOSED, manager);
}

// The index moves here, so the next Update already looks at the following step and does not close
// this one; the splash therefore has to be closed here as well.
void AdvanceAndClose(CHintManager* manager) {
  // Without blocks there is nothing to move on; the pop-up closes anyway.
  static_cast<void>(manager->AdvanceShownBlock());
  if (auto* splash = dynamic_cast<CXDialog*>(Layer2("hint_splash"))) splash->Close(true);
}

// "button_ok" and "button_yes": the player keeps the hints.
void OnSplashAccept(void* /*sender*/, void* context) {
  // Set before the close, because CHintDialog::Close clears the flag again when "ch_kill_tutorial"
  // is checked; the other order would undo the player's tick.
  SetHintsFlag(true);
  AdvanceAndClose(static_cast<CHintManager*>(context));
}

// "button_no": hints off, and the notepad button the step held back is free.
void OnSplashRefuse(void* /*sender*/, void* context) {
  auto* manager = static_cast<CHintManager*>(context);
  SetHintsFlag(false);
  PostHintClosed(manager);
  EnableNotepadButton(true);
  AdvanceAndClose(manager);
}

// "button_skip": hints off.
void OnSplashSkip(void* /*sender*/, void* context) {
  auto* manager = static_cast<CHintManager*>(context);
  SetHintsFlag(false);
  PostHintClosed(manager);
  AdvanceAndClose(manager);
}

void LogRefused(const std::string& path, const char* reason) {
  if (g_Engine) g_Engine->System_LogRefusal("Hint script \"%s\" refused: %s", path.c_str(), reason);
}

// The engine waits while the player cannot follow a hint.
bool Paused() {
  if (g_FreePlayMode) return true;
  if (Shown("tutorial_splash") || Shown("tutorial_hint_splash")) return true;
  // A running game update holds the hints back except under "exit_splash", where HandleEvent still
  // lets ET_ACCEPT_LEVEL through.
  if (g_GameUpdateRunning && !Shown("exit_splash")) return true;
  if (Shown("comics_dialog") || Shown("dialog_dialogs") || Shown("dialog_dialogs_obj")) return true;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile || !profile->options.tutorial_enabled || !profile->progress.hints_enabled)
    return true;
  // Update uses the profile and g_CurrentGame without testing them again, so it relies on this
  // function returning true when either is null.
  return g_CurrentGame == nullptr;
}

}  // namespace

CHintManager::CHintManager() = default;
// Defined where engResourceSet is a complete type, which deleting it through m_Resources needs.
CHintManager::~CHintManager() = default;

void CHintManager::Release() {
  // The sprites of the steps go with their resource set.
  m_Blocks.clear();
  m_Running.clear();
  // A move left pending by the old script must not skip a step of the next one.
  m_AdvancePending = false;
  CMutexGuard guard(*g_GraphicsLock);
  m_Resources.reset();
}

// Everything old is released first, so a refused script leaves the manager without blocks instead
// of with the previous scene's hints.
bool CHintManager::Load(const std::string& hintPath, const std::string& resourcePath) {
  Release();

  CHintDialog* splash = Splash();
  if (!splash) return false;
  splash->SetBackground(nullptr);
  splash->SetPicture(nullptr);
  splash->Close(true);

  if (hintPath.empty() || resourcePath.empty()) return false;
  // Used only for the check that each path lies below the data root; the loaders below get the
  // paths as they were passed in.
  std::string resolved;
  if (!ResolveDataPath(hintPath, resolved)) {
    LogRefused(hintPath, "not a name below the data root");
    return false;
  }
  if (!ResolveDataPath(resourcePath, resolved)) {
    LogRefused(resourcePath, "its resource script is not a name below the data root");
    return false;
  }
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(hintPath.c_str(), DescriptionSource::DiskThenVfs);
  if (!document) {
    LogRefused(hintPath, "missing or unreadable");
    return false;
  }
  const TiXmlElement* root = DescriptionRoot(*document, kHintBehaviorRoot);
  if (!root) {
    LogRefused(hintPath, "the root is not hint_behavior");
    return false;
  }
  // Read into a local and moved to m_Blocks only when the whole script was accepted, so a broken
  // script leaves no half-read steps to run.
  THintBehavior behavior;
  if (!ReadFromElement(*root, &behavior)) {
    LogRefused(hintPath, "a step or block does not read whole");
    return false;
  }
  m_Blocks = std::move(behavior.Blocks);
  // The level start loads on the scene loader's thread too.
  CMutexGuard guard(*g_GraphicsLock);
  // The guard lasts until Load returns, so the sprite lookups in Resolve run under the lock too.
  m_Resources = std::make_unique<engResourceSet>(resourcePath.c_str());

  if (!m_Blocks.empty() && g_ProfileManager.GetCurrentProfile()) {
    if (!g_CurrentGame) {
      // Steps without a game would never be resolved nor run.
      m_Blocks.clear();
      return false;
    }
    // Only the first block resumes where the game left off; the others keep the index they were
    // read with.
    m_Blocks.front().current_step = g_CurrentGame->hint_position;
  }
  Resolve();
  return true;
}

// Rebuilds m_Running with one entry per block, in the same order. An entry is true while steps
// remain: of 3 steps, index 2 gives true and index 3 gives false, so a block resumed at its end
// does not report its finish again.
void CHintManager::Resolve() {
  m_Running.clear();
  for (TBlockHint& block : m_Blocks) {
    for (TStepHint& step : block.steps) {
      step.show_event = HintEventKind(step.type_action);
      step.close_event = HintEventKind(step.close_type);
      THintDesc& desc = step.hint_desc;
      // An empty name gives a null sprite, which CHintDialog::Render passes over.
      desc.back_sprite = desc.back_spt.empty() ? nullptr : m_Resources->GetSprite(desc.back_spt);
      desc.image_sprite = desc.image_spt.empty() ? nullptr : m_Resources->GetSprite(desc.image_spt);
      desc.arrow_sprite = desc.array_spt.empty() ? nullptr : m_Resources->GetSprite(desc.array_spt);
    }
    m_Running.push_back(block.current_step < static_cast<int>(block.steps.size()));
  }
}

// Update calls this on every running frame while a block's index is at its end; the flag lets the
// event out once. It is cleared before the dispatch, so a subscriber that comes back here finds
// the block already finished.
void CHintManager::FinishBlock(size_t index) {
  if (index >= m_Running.size() || !m_Running[index]) return;
  m_Running[index] = false;
  g_GuiEventRegistry.Dispatch(GUI_CHANNEL_GAME, GME_HINT_STEPS_DONE, this);
}

void CHintManager::Update(float /*dt*/) {
  // Done ahead of the pause test, so it happens on paused frames too; ResetFrame at the end does
  // not.
  g_HintEvents.ClearPublished();
  if (Paused()) return;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();

  for (size_t i = 0; i < m_Blocks.size(); ++i) {
    TBlockHint& block = m_Blocks[i];
    if (block.current_step < 0) block.current_step = 0;
    const int count = static_cast<int>(block.steps.size());
    if (block.current_step < count) {
      TStepHint& step = block.steps[static_cast<size_t>(block.current_step)];
      if (!step.shown) {
        // What the hint would ask for has just happened, for example the object to find was found
        // before the hint came up, so the step is passed without being shown.
        if (IsClosePosted(step)) {
          ++block.current_step;
        } else if (HandleEvent(step)) {
          // From here on HandleEvent reads the closing half of the step's parameters, and the
          // automatic close counts from zero.
          step.shown = true;
          step.hint_desc.close_timer = 0.0f;
          ShowStep(step, true);
        }
      } else {
        const bool choice = step.close_event == ET_CHOICE_BTNS;
        bool close = false;
        // HandleEvent stands first because it must run for choice steps too: it publishes the
        // awaited event. Its true result, which for a choice can come only from time_close, is
        // then dropped.
        if (HandleEvent(step) && !choice) {
          g_HintEvents.current_kind = -1;
          close = true;
        } else if (step.show_event == ET_TIME_MOD && profile->options.relax_mode) {
          // With hiding_policy 1 the left button held off the note's opaque shape closes the hint,
          // while a press on the note leaves it to the buttons. A missing splash counts as a press
          // outside.
          close = true;
        } else if (step.hint_desc.hiding_policy == 1 && g_Engine->Input_IsKeyHeld(kLeftButton)) {
          float x = 0.0f, y = 0.0f;
          GetMousePos(&x, &y);
          const CHintDialog* splash = Splash();
          if (!splash || !splash->ContainsPoint(x, y)) {
            if (!choice) g_HintEvents.current_kind = -1;
            close = true;
          }
        }
        // A block moves at most one step in this loop per Update; the show event of the next step
        // is first tested on a later frame.
        if (close) {
          ShowStep(step, false);
          ++block.current_step;
        }
      }
    }
    // Stands outside the step handling, so it also catches an index that a button callback or a
    // pending move has taken to the end.
    if (block.current_step >= count && count > 0) FinishBlock(i);
  }
  // A load starts the first block at the game's index, so that one is kept.
  if (!m_Blocks.empty()) g_CurrentGame->hint_position = m_Blocks.front().current_step;

  g_HintEvents.ResetFrame();
  // Applied after the loop, so no block's index jumps while its step is being handled. When a
  // DRAG_COMBI_OBJ step closes at index 2 of the first block, the loop makes it 3 and this makes
  // it 4, which skips the step in between.
  if (m_AdvancePending) {
    static_cast<void>(AdvanceFirstBlock());
    m_AdvancePending = false;
  }
}

// Gives the step of the first block that still has one, shown or not; null when all have run out.
// The pointer leads into m_Blocks, so it must not be kept across Load or Release.
const TStepHint* CHintManager::GetCurrentStep() const {
  for (const TBlockHint& block : m_Blocks) {
    const int index = block.current_step < 0 ? 0 : block.current_step;
    if (index < static_cast<int>(block.steps.size()))
      return &block.steps[static_cast<size_t>(index)];
  }
  return nullptr;
}

// The splash must already exist, or nothing is subscribed; a button it lacks is passed over. The
// callbacks cast their context to CHintManager, so it has to be this object.
void CHintManager::BindSplashButtons() {
  CBaseGui* splash = Layer2("hint_splash");
  if (!splash) return;
  struct TBinding {
    const char* button;
    GuiEventCallback callback;
  };
  static constexpr TBinding kBindings[] = {{"button_ok", OnSplashAccept},
                                           {"button_yes", OnSplashAccept},
                                           {"button_no", OnSplashRefuse},
                                           {"button_skip", OnSplashSkip}};
  for (const TBinding& binding : kBindings)
    if (CBaseGui* button = splash->FindChild(binding.button))
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, button, this,
                                   binding.callback);
}

// The index has no upper limit here. Readers compare it with the step count, so 4 in a block of 3
// steps means finished just as 3 does.
bool CHintManager::AdvanceFirstBlock() {
  if (m_Blocks.empty()) return false;
  ++m_Blocks.front().current_step;
  return true;
}

// A button press belongs to the block whose hint is on screen. If the first block still waits at
// step 1 and the second shows its step 0, the second goes to 1 and the first stays. With no step
// shown, the first block moves.
bool CHintManager::AdvanceShownBlock() {
  if (m_Blocks.empty()) return false;
  for (TBlockHint& block : m_Blocks) {
    const int index = block.current_step;
    if (index >= 0 && index < static_cast<int>(block.steps.size()) &&
        block.steps[static_cast<size_t>(index)].shown) {
      ++block.current_step;
      return true;
    }
  }
  return AdvanceFirstBlock();
}

void CHintManager::ShowStep(const TStepHint& step, bool show) {
  CHintDialog* splash = Splash();
  if (!splash) return;
  const THintDesc& d = step.hint_desc;
  if (!show) {
    // The toolbar is put back only by a step that had asked for it to open.
    if (step.open_toolbar && g_HintToolbarHook) g_HintToolbarHook(false);
    splash->Close(true);
    EnableNotepadButton(true);
    return;
  }
  splash->SetGlobal(d.global);
  splash->SetBackground(d.back_sprite);
  splash->SetBackgroundPosition(d.back_positions);
  splash->SetCheckPosition(d.check_positions);
  splash->SetPicture(d.image_sprite);
  splash->SetPictureOffset(d.image_local_pos);
  splash->SetText(g_Translations.Translate(d.text));
  splash->SetTextPosition(d.text_local_pos);
  splash->SetTextWidth(d.text_width);
  splash->SetTextHeight(d.text_height);
  splash->SetTextFont(d.font);
  struct TButton {
    const char* name;
    bool on;
    const engVector& position;
  };
  for (const TButton& button : {TButton{"button_no", d.no_button, d.no_button_pos},
                                TButton{"button_yes", d.yes_button, d.yes_button_pos},
                                TButton{"button_ok", d.ok_button, d.ok_button_pos},
                                TButton{"button_skip", d.skip_button, d.skip_button_pos}}) {
    // Set for all four buttons on each showing, so none stays visible from the step before.
    splash->SetButtonShown(button.name, button.on);
    splash->SetButtonPosition(button.name, button.position);
  }
  splash->SetArrowSwing(d.range_arrow_modulations, d.coeff_speed_arrow_modulations);
  splash->SetUpperGui(d.upper_gui);
  splash->SetChoice(step.close_event == ET_CHOICE_BTNS);
  if (step.open_toolbar && g_HintToolbarHook) g_HintToolbarHook(true);
  splash->Show();
  PlayInterfaceSound("hint_activate");
  // Puts the arrow at its rest point, so the swing starts afresh with each step.
  splash->SetArrow(d.arrow_sprite, d.array_pos, d.array_rotate);
  // While a hint is up the notepad button is held back, unless clicking it is what closes the
  // step; hiding the step frees it again.
  EnableNotepadButton(step.close_event == ET_BUTTON_CLICK && step.param2 == "NotepadBtn");
}

// Waits out a delay that starts once the flag is up. The time is tested before it is added to: for
// "1" and frames of 0.5 the third call returns true, for "0" the first does. Success lowers the
// caller's flag, so the event is used up, and zeroes event_time, which the show and close waits of
// a step share.
bool CHintManager::DelayElapsed(TStepHint& step, const std::string& text, bool& flag, float dt) {
  if (!flag) return false;
  if (LeadingFloat(text.c_str()) <= step.event_time) {
    step.event_time = 0.0f;
    flag = false;
    return true;
  }
  step.event_time += dt;
  return false;
}

bool CHintManager::HandleEvent(TStepHint& step) {
  const bool shown = step.shown;
  // Showing reads param1, param3 and param6, closing reads param2, param4 and param7; param5 is
  // published for both. Publishing comes before the early returns below, so g_HintEvents names the
  // awaited event even while a dialog blocks it.
  const int kind = shown ? step.close_event : step.show_event;
  const std::string& a = shown ? step.param2 : step.param1;
  const std::string& b = shown ? step.param4 : step.param3;
  const std::string& c = shown ? step.param7 : step.param6;
  THintEvents& e = g_HintEvents;
  e.current_kind = kind;
  e.current_text_a = a;
  e.current_text_b = b;
  e.current_text_5 = step.param5;

  // Under "exit_splash" only the level's acceptance counts; under "laboratory_dialog" only steps
  // marked upper_gui go on. The returns also stop the timers below, so blocked time does not
  // count.
  if (Shown("exit_splash")) {
    if (kind != ET_ACCEPT_LEVEL) return false;
  } else if (Shown("laboratory_dialog") && !step.hint_desc.upper_gui) {
    return false;
  }
  const float dt = FrameTime();
  // Any shown step with a positive time_close can time out, whatever event it waits for. The limit
  // must be exceeded: 2 seconds in frames of 0.5 end on the fifth call, at 2.5.
  if (shown && step.hint_desc.time_close > 0.0f) {
    step.hint_desc.close_timer += dt;
    if (step.hint_desc.time_close < step.hint_desc.close_timer) return true;
  }

  switch (kind) {
    case ET_ACTIVE_DLG:
      return e.shown_dialogs.count(a) > 0;
    case ET_CLOSE_DIALOG:
      return e.closed_dialogs.count(a) > 0;
    case ET_TIME:
      // Counts from when the step becomes current, with no flag to start it; zeroing lets a timed
      // close follow a timed show.
      if (LeadingFloat(a.c_str()) <= step.event_time) {
        step.event_time = 0.0f;
        return true;
      }
      step.event_time += dt;
      return false;
    case ET_BUTTON_CLICK:
      // A click may be recorded in either set, so both are searched.
      return e.clicked_buttons.count(a) > 0 || g_ClickedButtons.count(a) > 0;
    case ET_ACCEPT_LEVEL:
      return e.level_accepted;
    case ET_OBJ_ROTATE:
      return e.object_rotated;
    case ET_OK:
      // Can close a step but not open one, since the test asks for shown first.
      return shown && ObjectsOfTypeFound(step.param13);
    case ET_TIME_MOD:
      return true;
    case DRAG_COMBI_OBJ:
      if (Names(a, e.drag_combi_object)) return true;
      // The combination is already made, or no object of the type is left, so the step that
      // follows is passed over as well. A mere drag, tested above, moves on by one step only.
      if (Names(b, e.created_combi_object) || (shown && ObjectsOfTypeFound(step.param13))) {
        m_AdvancePending = true;
        return true;
      }
      return false;
    case CREATE_COMBI_OBJ:
      return Names(a, e.created_combi_object);
    case FIND_OBJ:
      return Names(a, e.found_object) || (shown && ObjectsOfTypeFound(step.param13));
    case ET_FIRST_PLAY_PAIR_GAME:
      return DelayElapsed(step, a, e.first_pair_game, dt);
    case ET_FIRST_PLAY_FALLEN_GAME:
      return DelayElapsed(step, a, e.first_fallen_game, dt);
    case ET_COMBINE_INVENTORY_OBJ:
      return Names(a, e.combined_inventory_object);
    case ET_TEST_INVENTORY_OBJECT:
      return InInventory(a);
    case ET_NOTEBOOK_FIRST_WRITE:
      return DelayElapsed(step, a, e.notebook_first_write, dt);
    case ET_FIRST_HIDDEN_ACCEPT:
      return e.first_hidden_accept;
    case ET_GIVE_INVENTORY_OBJECT:
      if (!Names(a, e.given_inventory_object)) return false;
      // The match has a side effect: the search list button is enabled along with it.
      EnableSearchListButton();
      return true;
    case ET_INVENTORY_OPEN:
      return e.inventory_opened;
    case ET_CLICK_ACTIVE_OBJ:
      return Names(a, e.clicked_active_object);
    case ET_START_GAME:
      // Counts either progress already visible in the scene or a start posted now. The -1 test
      // keeps a step whose number reads as -1 from matching when started_game holds -1.
      return SubGameReached(a, b) || (e.started_game != -1 && e.started_game == Number(a));
    case ET_ITERATE_OBJECT:
      return StatePast(a, b) || Names(a, e.iterated_object);
    case ET_CREATE_PALETTE:
      return e.palette_created;
    case ET_COMBINE_DRAG_OBJ:
      return Names(a, e.combine_drag_object);
    case ET_OBJ_STATE_CHANGED:
      return InStates(a, b, c);
    case ET_ON_PALETTE_BRUSH_PAINTED:
      return e.palette_brush_painted;
    case ET_ON_PALETTE_FIRST_PAINT:
      return e.palette_first_paint;
    case ET_TEST_INVENTORY_OBJECT_ICON:
      if (!Names(a, e.inventory_icon_object)) return false;
      // Cleared on a match, so one posting serves one step; a second block waiting for the same
      // name does not get it.
      e.inventory_icon_object.clear();
      return true;
    case ET_ON_MINIGAME_CLOSED:
      return Number(a) == e.closed_mini_game;
    case ET_ON_NOTEBOOK_CLOSED:
      return e.notebook_closed;
    case ET_ON_CLICK_DRAG_OBJ:
      // A name that is no number never stands for a game played.
      return Names(a, e.click_drag_object) || (IsDecimal(a) && Number(a) == e.played_game);
    case ET_ON_PLAY_GAME:
      return Number(a) == e.played_game;
    default:  // ET_CHOICE_BTNS, ET_CREATE_OBJ, ET_OBJ_IN_RADIUS and names not in the table
      return false;
  }
}

// Asked only for steps not yet shown, for which HandleEvent would read the showing half; hence
// param2 is taken directly. It changes nothing and publishes nothing, and kinds outside these
// three are not looked ahead for.
bool CHintManager::IsClosePosted(const TStepHint& step) const {
  const THintEvents& e = g_HintEvents;
  switch (step.close_event) {
    case FIND_OBJ:
      return Names(step.param2, e.found_object);
    case ET_GIVE_INVENTORY_OBJECT:
      return Names(step.param2, e.given_inventory_object);
    case ET_START_GAME:
      return Number(step.param2) == e.played_game;
    default:
      return false;
  }
}

void InstallHintStepQuery() {
  // The lambda captures nothing and asks the global manager on each call, so the answer follows
  // whichever script is loaded; callers have to expect null.
  g_HintStepQuery = [] { return g_HintManager.GetCurrentStep(); };
}
