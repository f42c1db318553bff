/*
 * Shows the logo pictures one after another, then asks the scene manager for the intro or the main
 * menu. Init loads the logos, Update moves a small state machine (phase, step, alpha, index), and
 * the render methods only read that state. The fade is made twice over: the logo is drawn with
 * m_Alpha while the dimming overlay covers it with the remainder up to 255. Release frees the
 * logos, and the destructor repeats this for a scene that was not released.
 */
#include "app/SplashScene.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/SceneManager.h"
#include "app/StartupGlobals.h"
#include "app/player/MainResources.h"
#include "engine/EngineGlobal.h"
#include "engine/EngineTypes.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "gui/BaseGui.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "media/GuiEventRegistry.h"
#include "platform/files/DataRoot.h"
#include "xml/GameParams.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kFadeSpeed = 500.0f;
constexpr float kHoldTime = 3.0f;
constexpr const char* kLogoFolder = "branding";

uint32_t WhiteWithAlpha(float alpha) {
  // The fraction is cut off before clamping: 127.9 gives alpha 127, and -3 gives 0.
  const auto a = static_cast<uint32_t>(std::clamp(static_cast<int>(alpha), 0, 255));
  return (a << 24) | 0x00FFFFFFu;
}

}  // namespace

void OnSkipButtonDisabled(void* sender, void* context) {
  // The context must be the CSplashScene itself, as Init subscribes it; a cast from void* checks
  // nothing.
  if (auto* scene = static_cast<CSplashScene*>(context)) scene->RequestSkip();
  if (auto* button = static_cast<CBaseGui*>(sender)) button->SetEnabled(false);
}

CSplashScene::~CSplashScene() { FreeLogos(); }

bool CSplashScene::Init(const char* resourceScript) {
  if (!CBaseScene::Init(resourceScript) || !g_MainResources) return false;
  // A splash without its interface file still shows its logos.
  (void)g_GuiManager.LoadLayer(GL_SPLASH);
  // May be null when the layer or the button is missing, so each use tests it.
  m_SkipButton = g_GuiManager.GetDialog(GL_SPLASH, "ButtonSkip");
  if (m_SkipButton)
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, m_SkipButton, this,
                                 OnSkipButtonDisabled);
  // Requested so that they load with the scene; the splash does not draw them.
  (void)GetResources()->GetSprite("spt_qv");
  (void)GetResources()->GetSprite("spt_zx");
  LoadLogos();
  return true;
}

void CSplashScene::LoadLogos() {
  // Only "." and ".." are left out by name (the iterator never lists them);
  // every regular file is a logo, whatever its name.
  std::error_code error;
  std::vector<std::string> names;
  // A missing folder sets error, the loop does not run, and the empty list later sends phase 0
  // straight to phase 4.
  for (std::filesystem::directory_iterator it(DataRoot() / kLogoFolder, error), end;
       !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) names.push_back(it->path().filename().string());
  }
  // Directory order is unspecified, so sorting fixes the sequence. It compares bytes: "10.png"
  // comes before "2.png".
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = std::string(kLogoFolder) + "/" + name;
    engTextureHandle texture = g_Engine->Texture_Load(path.c_str());
    if (!texture) {
      g_Engine->System_LogRefusal("Splash logo %s cannot be loaded", path.c_str());
      // A failed picture takes no slot, so m_Index counts loaded logos only.
      continue;
    }
    const auto width = static_cast<float>(g_Engine->Texture_GetWidth(&texture, true));
    const auto height = static_cast<float>(g_Engine->Texture_GetHeight(&texture, true));
    // The sprite is built from the texture before the handle is moved into the list.
    auto sprite = std::make_unique<engQuadSprite>(texture, 0.0f, 0.0f, width, height);
    m_Logos.push_back({std::move(texture), std::move(sprite)});
  }
}

void CSplashScene::Update(float /*dt*/) {
  g_CursorSet.SetCursor(-1);
  if (m_SkipButton) {
    m_SkipButton->SetVisible(false);
    m_SkipButton->SetEnabled(false);
  }
  // Tested before the switch, so a click acts in the same update. The fade-out starts from the
  // current alpha: a click at 120 fades from 120, not from 255.
  if (g_Engine->Input_KeyWentDown(kLeftButton)) m_Step = 1;

  switch (m_Phase) {
    case 0:
      // This also drops a click made in the very first update.
      m_Step = 0;
      m_Alpha = 0.0f;
      m_Phase = m_Logos.empty() ? 4 : 1;
      break;
    case 1:
      if (m_Step == 0) {
        float target = 255.0f;
        // A false result from MoveTowards is taken as arrival, here and in the other two steps,
        // and moves the logo on: 0 to 2, 2 to 1, then to the next logo.
        if (!MoveTowards(&m_Alpha, &target, kFadeSpeed)) {
          m_Hold = kHoldTime;
          m_Step = 2;
        }
      } else if (m_Step == 2) {
        float target = 0.0f;
        if (!MoveTowards(&m_Hold, &target, 1.0f)) m_Step = 1;
      } else if (m_Step == 1) {
        float target = 0.0f;
        if (!MoveTowards(&m_Alpha, &target, kFadeSpeed)) {
          ++m_Index;
          m_Step = 0;
          if (m_Index >= static_cast<int>(m_Logos.size())) m_Phase = 4;
        }
      }
      break;
    case 4:
      // The phase stays 4, so the request is repeated for as long as this scene is updated.
      g_SceneManager.SwitchScene(
          g_GameParams.movie_name_first.empty() ? SCENE_MAIN_MENU : SCENE_INTRO, false);
      break;
    default:
      break;
  }
}

void CSplashScene::RenderMiddle() {
  if (m_Phase != 1 || m_Index < 0 || m_Index >= static_cast<int>(m_Logos.size())) return;
  engQuadSprite& sprite = *m_Logos[static_cast<size_t>(m_Index)].sprite;
  // The width is the divisor of the scale below, so an empty sprite is not drawn.
  if (sprite.width <= 0.0f) return;
  const float screenWidth =
      g_GameParams.default_window_width != 0 ? float(g_GameParams.default_window_width) : 1024.0f;
  sprite.SetColor(WhiteWithAlpha(m_Alpha));
  // Scaled by width alone: a logo 2048 wide on a 1024 screen is drawn at 0.5.
  sprite.RenderTransformed(0.0f, 0.0f, 0.0f, screenWidth / sprite.width);
}

void CSplashScene::RenderFront() {
  if (!g_DimOverlay) return;
  // m_Alpha is truncated as in WhiteWithAlpha, so both alphas add up to 255: 100.7 gives the logo
  // 100 and the overlay 155.
  g_DimOverlay->SetColor(WhiteWithAlpha(255.0f - float(static_cast<int>(m_Alpha))));
  g_DimOverlay->Render(0.0f, 0.0f);
}

void CSplashScene::Release() {
  CBaseScene::Release();
  FreeLogos();
  // Leaves the mouse in the middle of the screen for the next scene, at 512, 384 on 1024 x 768.
  float x = float(g_Engine->System_GetStateInt(STATE_SCREEN_WIDTH)) / 2.0f;
  float y = float(g_Engine->System_GetStateInt(STATE_SCREEN_HEIGHT)) / 2.0f;
  SetMousePos(&x, &y);
}

void CSplashScene::FreeLogos() {
  for (TLogo& logo : m_Logos) {
    // The sprite goes before the texture it was built on. g_Engine is tested because the
    // destructor may run when the engine is gone.
    logo.sprite.reset();
    if (g_Engine && logo.texture) g_Engine->Texture_Free(logo.texture);
  }
  m_Logos.clear();
}
