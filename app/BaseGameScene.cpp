/*
 * Plays one chosen mini-game as a scene of its own by driving a host object. Init loads the
 * interface layer, hands the host its resources, enters it and then shows the level map over the
 * result. After that Update and RenderMiddle mainly pass each frame to the host, whose state also
 * decides between the background and a veil. Release makes the host leave and clears the global
 * choice of group and entry, so the next scene starts with none.
 */
#include "app/BaseGameScene.h"

#include <cstdint>
#include <cstdio>

#include "app/InitializatorScenes.h"
#include "app/SceneManager.h"
#include "app/SceneSounds.h"
#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/GlobalMapDialog.h"
#include "dialogs/MiniGameGroup.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/ViewTransform.h"
#include "gui/BaseListBox.h"
#include "gui/Button.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/BackScreen.h"
#include "media/GuiEventRegistry.h"
#include "platform/modules/VfsModule.h"
#include "platform/window/PlatWindow.h"
#include "world/LevelList.h"
#include "world/MiniGameListFile.h"
#include "world/controller/MiniGameHost.h"
#include "xml/DescriptionFile.h"

namespace {

constexpr const char* kWorldMap = "Data/Maps/World.xml";
constexpr float kVeilSpeed = 500.0f;

CBaseGui* Control(const char* name) { return g_GuiManager.GetDialog(GL_BASE_GAME, name); }

// A free function can serve here because the handler needs nothing of the scene: the switch goes
// through the global scene manager.
void OnMenuButton(void*, void*) {
  g_SceneManager.SwitchScene(SCENE_MAIN_MENU, false);
  PlayProfileSound("menu_btn_press");
}

void OnMenuButtonHover(void*, void*) { PlayProfileSound("menu_btn_rollover"); }

void OnSettingsButton(void*, void*) {
  if (auto* dialog = dynamic_cast<CXDialog*>(Control("setting_dialog"))) dialog->Show();
}

// The reached level at the level map's last show in this run; -1 before the first.
int s_LevelMapShown = -1;

// The level map at the player's reached level, revealed when the story has
// gone further since its last show.
void ShowLevelMap() {
  auto* map = dynamic_cast<CGlobalMapDialog*>(Control("level_map_dialog"));
  if (!map) return;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  // Without a profile the index is -1, which is not above any earlier value, so nothing is
  // revealed.
  const int reached = profile ? ReachedLevelIndex(profile->StoryLocation(), g_LevelList) : -1;
  map->level_request = reached;
  // If the first show is at level 0, 0 > -1 reveals it; a second show at 0 does not, and a later
  // one at 3 does. The value is stored even when it drops: after 3, a profile at 1 reveals
  // nothing, but its step to 2 does.
  map->reveal = reached > s_LevelMapShown;
  s_LevelMapShown = reached;
  map->Show();
}

}  // namespace

// m_Host is never null after construction: a null argument is replaced by a stand-alone host. The
// other methods rely on this and use it untested.
CBaseGameScene::CBaseGameScene(std::unique_ptr<CMiniGameHost> host)
    : m_Host(host ? std::move(host) : std::make_unique<CMiniGameHost>()) {}

CBaseGameScene::~CBaseGameScene() = default;

// The wait cursor is set only after the base has succeeded, so the early return cannot leave it
// on. The layer has to be loaded before the controls are looked up and before the host binds its
// buttons.
bool CBaseGameScene::Init(const char* resourceScript) {
  if (!CBaseScene::Init(resourceScript)) return false;
  platSetWaitCursor(true);
  g_ViewTransform.Reset(g_ScreenWidth, g_ScreenHeight);
  // Without its interface file the mini-game plays without buttons.
  (void)g_GuiManager.LoadLayer(GL_BASE_GAME);
  SetDefaultSceneBackground(GetResources());
  m_Host->SetResourceManager(GetResources());
  // The world map is only checked: a mini-game needs none of its objects.
  if (!LoadDescriptionDocument(kWorldMap, DescriptionSource::DiskThenVfs))
    g_Engine->System_LogRefusal("Mini-game scene: %s cannot be read", kWorldMap);

  if (auto* pause = dynamic_cast<CButton*>(Control("ButtonPause"))) {
    pause->SetEnabled(false);
    pause->SetButtonState(BS_PRESSED);
  }
  if (auto* list = dynamic_cast<CBaseListBox*>(Control("list_comp"))) list->SetEnabledChain(true);

  Subscribe();
  m_Host->BindButtons();
  m_Host->Enter();
  // Made again after the host's own; the registry keeps one entry each.
  Subscribe();
  ShowLevelMap();
  // Borrowed from the main resources, so it is not freed here. Without them it stays null and
  // RenderMiddle draws no veil.
  if (g_MainResources) m_Veil = g_MainResources->GetSprite("spt_brown");
  g_CursorSet.SetCursor(0);
  platSetWaitCursor(false);
  return true;
}

void CBaseGameScene::Subscribe() {
  if (CBaseGui* menu = Control("ButtonMenu")) {
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, menu, this, OnMenuButton);
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_HOVER, menu, this, OnMenuButtonHover);
  }
  if (CBaseGui* settings = Control("ButtonSettings"))
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, settings, this,
                                 OnSettingsButton);
}

void CBaseGameScene::Update(float dt) {
  // Only the two labels wait for modal dialogs to close; the host is updated either way.
  if (!g_GuiManager.GetTopModalDialog()) {
    CBaseGui* editMode = Control("edit_mode");
    CBaseGui* fps = Control("fps");
    // The edit mode and frame rate labels show only while no resource pack is mounted.
    if (!(g_VfsModule && g_VfsModule->HasPack())) {
      if (editMode) editMode->SetVisible(true);
      if (fps) {
        fps->SetVisible(true);
        fps->SetEnabled(true);
        if (auto* text = dynamic_cast<CText*>(fps)) {
          // Large enough for any int: five characters of text, up to eleven for the number and the
          // closing zero make 17.
          char line[32];
          std::snprintf(line, sizeof line, "FPS: %d", g_Engine->Timer_GetFps());
          text->SetTextA(line);
        }
      }
    } else {
      if (editMode) editMode->SetVisible(false);
      if (fps) fps->SetVisible(false);
    }
  }
  m_Host->Update(dt);
}

void CBaseGameScene::RenderMiddle() {
  // State 1 is the one in which the host is asking for an entry; the background is then left out
  // and the veil rises.
  const bool veiled = m_Host->GetState() == 1;
  if (!veiled) g_BackScreen.Render();
  m_Host->Render();
  // The veil sinks back to 0 after the state changes instead of vanishing, so it can still be
  // drawn over a running game for a while.
  float target = veiled ? m_VeilTarget : 0.0f;
  MoveTowards(&m_VeilAlpha, &target, kVeilSpeed);
  if (m_Veil) {
    // The level is cut to a whole number and moved into the top byte: 76.8 becomes 76, or 0x4C,
    // giving 0x4C000000 over the sprite's own colour bits. A target above 255 would not fit in
    // that byte.
    const auto alpha = static_cast<uint32_t>(static_cast<int>(m_VeilAlpha));
    m_Veil->SetColor((alpha << 24) | (m_Veil->quad.v[0].colour & 0x00FFFFFFu));
    m_Veil->Render(0.0f, 0.0f);
  }
}

void CBaseGameScene::Release() {
  CBaseScene::Release();
  m_Host->Leave();
  // Cleared after Leave, so the choice still stands while the host closes.
  g_MiniGameGroup = -1;
  g_ChosenMiniGameEntry = nullptr;
}
