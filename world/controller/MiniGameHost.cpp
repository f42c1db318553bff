/*
 * Hosts the mini-games of the list: it loads an entry's scene, fills the widgets, found by name in
 * GUI layer 0, and answers the Go, Stop, Refresh and help buttons. Every load goes through
 * StartEntry. OnGo writes the scene to a copy, OnStop sets phase to 1, and the next Update or OnGo
 * then reloads from that copy. The started flag tells whether a run is going, and Leave stores the
 * state only when none is.
 */
#include "world/controller/MiniGameHost.h"

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/MiniGameGroup.h"
#include "engine/NumberFormat.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/TextConvert.h"
#include "engine/TextureHandle.h"
#include "engine/TranslationTable.h"
#include "gui/BaseListBox.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/AnimationLibrary.h"
#include "media/BackScreen.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleHolder.h"
#include "world/MiniGameList.h"
#include "world/UserSceneFile.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/MiniGameSave.h"

namespace {

CBaseGui* Layer0(const char* name) { return g_GuiManager.GetDialog(0, name); }
CBaseGui* HelpChild(const char* name) {
  CBaseGui* help = Layer0("help_dialog");
  return help ? help->FindChild(name) : nullptr;
}
void Show(CBaseGui* control, bool on) {
  if (!control) return;
  control->SetVisible(on);
  control->SetEnabled(on);
}
// A missing widget, or one of another kind, is skipped: dynamic_cast gives null for both.
void SetButtonState(const char* name, int state) {
  if (auto* button = dynamic_cast<CButton*>(Layer0(name))) button->SetButtonState(state);
}
void SetListEnabled(bool on) {
  CBaseGui* list = Layer0("list_comp");
  if (!list) return;
  list->SetEnabled(on);
  if (auto* box = dynamic_cast<CBaseListBox*>(list)) box->SetEnabledChain(on);
}
void SetText(CBaseGui* control, const std::u16string& text) {
  if (auto* t = dynamic_cast<CText*>(control)) t->SetText(text);
}
std::u16string Wide(const std::string& utf8) {
  std::u16string wide;
  static_cast<void>(Utf8ToWide(utf8, wide));  // a broken text shows what converted
  return wide;
}
// The cast drops the fraction, so 59.9 seconds is shown as 59.
std::u16string TimeText(float seconds) {
  return g_Translations.Translate("Time") + u" " + FormatHms(static_cast<int>(seconds));
}

// The context is the host pointer BindButtons passed to Subscribe, so the cast back is valid only
// for subscriptions made with a CMiniGameHost.
void OnGoEvent(void*, void* context) { static_cast<CMiniGameHost*>(context)->OnGo(); }
void OnStopEvent(void*, void* context) { static_cast<CMiniGameHost*>(context)->OnStop(); }
void OnRefreshEvent(void*, void* context) { static_cast<CMiniGameHost*>(context)->OnRefresh(); }
void OnHelpEvent(void*, void* context) { static_cast<CMiniGameHost*>(context)->OnHelp(); }
void OnHelpCloseEvent(void*, void* context) { static_cast<CMiniGameHost*>(context)->OnHelpClose(); }

void Subscribe(CBaseGui* sender, void* context, GuiEventCallback callback) {
  if (sender) g_GuiEventRegistry.Subscribe(0, GE_ACTIVATE, sender, context, callback);
}

}  // namespace

// The registry was given this host as a raw context pointer; a subscription left behind would call
// into a destroyed object.
CMiniGameHost::~CMiniGameHost() { g_GuiEventRegistry.UnsubscribeAll(this); }

void CMiniGameHost::BindButtons() {
  if (CBaseGui* close = HelpChild("button_promting")) {
    Show(close, false);
    Subscribe(close, this, &OnHelpCloseEvent);
  }
  Subscribe(Layer0("ButtonHelp"), this, &OnHelpEvent);
  Subscribe(Layer0("ButtonRefresh"), this, &OnRefreshEvent);
  Subscribe(Layer0("ButtonGo"), this, &OnGoEvent);
  Subscribe(Layer0("ButtonStop"), this, &OnStopEvent);
}

// The widgets are looked up before StartEntry, which already writes the time and level texts. The
// first list entry is only a default that the dialog's choice may replace.
void CMiniGameHost::Enter() {
  score_widget = Layer0("score");
  time_widget = Layer0("left_time");
  level_widget = Layer0("level");
  StartEntry(g_MiniGameList.GetFirst(), true, false, true);
}

// useChosen is passed as true by Enter alone: it lets the dialog's choice stand in for the entry,
// or else stores the default entry in the profile. fromSavedCopy loads the copy OnGo wrote instead
// of the entry's own scene. A null entry changes nothing.
void CMiniGameHost::StartEntry(TMiniGameEntry* entry, bool showHelp, bool fromSavedCopy,
                               bool useChosen) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  bool replaced = false;
  if (useChosen && profile && g_MiniGameGroup != -1 && g_ChosenMiniGameEntry) {
    // The dialog names an entry of g_MiniGameList, which the host may load.
    entry = const_cast<TMiniGameEntry*>(g_ChosenMiniGameEntry);
    replaced = true;
  }
  if (!entry) return;
  phase = 0;
  // The current entry may be the one about to load again, as in a refresh, so its resources are
  // released before the load and not after.
  if (!(useChosen && profile) && g_CurrentMiniGameEntry) g_CurrentMiniGameEntry->ReleaseResources();

  // The previous load's fields go first; their ids are not handed out again.
  g_WorldObjectRegistry.DeleteFields(m_EntryFields);
  m_EntryFields.clear();
  // The loaded fields are found by comparing ids: with 1 and 2 before and 1, 2 and 7 after, only 7
  // belongs to the entry and is deleted by the next load.
  std::set<int> before;
  for (const auto& [id, field] : g_WorldObjectRegistry.fields) before.insert(id);

  // The path is swapped only for the load; left on the copy, a later refresh would no longer read
  // the original scene.
  const std::string scenePath = entry->scene_path;
  if (fromSavedCopy) entry->scene_path = kMiniGameSceneCopy;
  static_cast<void>(g_MiniGameList.LoadEntry(entry, true));  // a missing scene shows no objects
  entry->scene_path = scenePath;
  for (const auto& [id, field] : g_WorldObjectRegistry.fields)
    if (!before.contains(id)) m_EntryFields.insert(id);

  if (!replaced && useChosen && profile) static_cast<void>(SaveMiniGameState(*profile, entry));

  // Nothing of an entry released above stays drawn: the layer is cleared,
  // then shows the entry's own background, else the scene's default.
  g_BackScreen.backLayer.Setup(nullptr, nullptr, 0, nullptr);
  g_BackScreen.backLayer.SetTexture(engTextureHandle());
  if (engQuadSprite* own = entry->GetBackgroundSprite())
    g_BackScreen.backLayer.Setup(own, nullptr, 0, nullptr);
  else
    SetDefaultSceneBackground(resources);

  SetText(HelpChild("rich_text"), Wide(entry->help_text));
  SetText(HelpChild("rich_text_level"), Wide(entry->level_text));
  if (auto* picture = HelpChild("BackHelp")) {
    if (engQuadSprite* sprite = entry->GetHelpSprite())
      picture->SetSprite(sprite);  // one state of it, the rectangle taken from it
    else
      picture->Release();
  }
  if (showHelp) {
    if (auto* help = dynamic_cast<CXDialog*>(Layer0("help_dialog"))) help->Show();
    Show(HelpChild("button_promting"), false);
    ShowHelpTexts(true);
  }
  if (time_widget) SetText(time_widget, TimeText(entry->time_left));
  // Set only now because the release above needs the previous entry.
  g_CurrentMiniGameEntry = entry;
  Show(Layer0("ButtonGo"), true);
  started = 0;
  SetButtonState("ButtonGo", BS_NORMAL);
  SetListEnabled(true);
  Show(Layer0("ButtonStop"), false);
  if (level_widget) SetText(level_widget, Wide(entry->level_text));
  last_started_entry = entry;
}

// The texts and the picture exclude each other: true shows the texts and hides the picture, false
// does the reverse.
void CMiniGameHost::ShowHelpTexts(bool show) {
  if (CBaseGui* text = HelpChild("rich_text")) text->SetVisible(show);
  if (CBaseGui* text = HelpChild("rich_text_level")) text->SetVisible(show);
  auto* picture = HelpChild("BackHelp");
  if (!picture) return;
  const int index = show ? 1 : 0;
  // A picture with a single state keeps it, since index 1 is out of range.
  if (static_cast<size_t>(index) < picture->GetStateCount()) picture->SetState(index);
  if (engQuadSprite* sprite = picture->GetCurrentSprite())
    picture->SetTextureRect(sprite->texX, sprite->texY, sprite->width, sprite->height);
  picture->SetVisible(!show);
}

void CMiniGameHost::Update(float /*dt*/) {
  if (time_widget) time_widget->SetVisible(true);
  // The reload that OnStop asked for; phase is cleared so that it happens once.
  if (phase == 1) {
    phase = 0;
    g_ParticleHolder.DeleteAll();
    StartEntry(g_CurrentMiniGameEntry, false, true, false);
  }
  if (!time_widget) return;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (profile && profile->options.relax_mode)
    SetText(time_widget, g_Translations.Translate("Relax Mode"));
  else if (g_CurrentMiniGameEntry)
    SetText(time_widget, TimeText(g_CurrentMiniGameEntry->time_left));
}

void CMiniGameHost::Render() {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!score_widget || !profile) return;
  SetText(score_widget,
          g_Translations.Translate("Score") + u": " + FormatThousands(profile->score));
}

void CMiniGameHost::Leave() {
  if (!g_CurrentMiniGameEntry || started) return;
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
    static_cast<void>(SaveMiniGameState(*profile, g_CurrentMiniGameEntry));  // logged when refused
}

void CMiniGameHost::OnGo() {
  // A run is started whether or not the scene has a pause button.
  started = 1;
  if (CBaseGui* pause = Layer0("ButtonPause")) {
    pause->SetEnabled(true);
    SetButtonState("ButtonPause", BS_NORMAL);
  }
  // Read before StartEntry, which sets phase to 0.
  const bool restart = phase == 1;
  if (restart) {
    StartEntry(g_CurrentMiniGameEntry, false, true, false);
  } else {
    Show(Layer0("ButtonGo"), false);
    Show(Layer0("ButtonStop"), true);
  }
  phase = 0;
  SetListEnabled(false);
  // This copy is what the reload after a Stop reads, so it must hold the scene as it stands at Go.
  static_cast<void>(SaveUserSceneFile(kMiniGameSceneCopy));  // logged when refused
  // After a restart StartEntry has set started back to 0 and shown Go again, so the list is opened
  // for the wait.
  if (restart) SetListEnabled(true);
}

void CMiniGameHost::OnStop() {
  started = 0;
  if (CBaseGui* pause = Layer0("ButtonPause")) pause->SetEnabled(false);
  SetButtonState("ButtonPause", BS_PRESSED);
  SetListEnabled(true);
  if (g_CurrentMiniGameEntry) phase = 1;
  g_AnimationLibrary.ClearAutoPlay();
  Show(Layer0("ButtonGo"), true);
  Show(Layer0("ButtonStop"), false);
}

// Loads the entry's own scene, not the copy, so what was arranged before the last Go is dropped
// too.
void CMiniGameHost::OnRefresh() {
  StartEntry(g_CurrentMiniGameEntry, false, false, false);
  if (CBaseGui* pause = Layer0("ButtonPause")) pause->SetEnabled(false);
  SetButtonState("ButtonPause", BS_PRESSED);
}

void CMiniGameHost::OnHelp() {
  if (auto* help = dynamic_cast<CXDialog*>(Layer0("help_dialog"))) help->Show();
  Show(HelpChild("button_promting"), true);
  ShowHelpTexts(true);
}

// Closing brings the picture back in place of the texts; the dialog itself is not hidden here.
void CMiniGameHost::OnHelpClose() {
  if (CBaseGui* close = HelpChild("button_promting")) {
    Show(close, false);
    Subscribe(close, this, &OnHelpCloseEvent);
  }
  ShowHelpTexts(false);
}
