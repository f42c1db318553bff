// The controller's drawing passes: the parent and current games cross-faded
// with their objects, the shade under mini-game windows, the HUD counters
// and gauges, the notepad animations and particles, the window buttons and
// the off-screen hint arrow.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/player/FrameFlags.h"
#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/SceneState.h"
#include "engine/ScreenSize.h"
#include "engine/ViewTransform.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "gui/hud/InventoryWidget.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "media/ParticleTrail.h"
#include "world/ControllerState.h"
#include "world/SceneRequest.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "world/controller/GameController.h"
#include "world/controller/HudDrawing.h"
#include "xml/GameParams.h"

namespace {

// Draws the scene and HUD in separate passes, where whatever is drawn later covers what came
// before, so the order of calls inside each pass matters. The parent game is drawn under its own
// view offset during a switch, and window games under a zero offset. Drawing is not free of side
// effects: these passes also hide or enable buttons, choose the cursor, copy counter texts and
// advance the skip charge. Shared globals such as g_CrossFade, g_WindowOpenness and g_HintCharge
// carry the state between other code and these passes.
CBaseGui* Layer2(const char* name) { return g_GuiManager.GetDialog(2, name); }
CBaseGui* HudChild(const char* name) {
  return g_HudDialog ? g_HudDialog->FindChild(name) : nullptr;
}

template <class F>
void ForEachWindowGame(F f) {
  // Without a current game record there are no windows to visit; empty records and records without
  // a game are passed over.
  if (!g_CurrentGameDesc) return;
  for (const auto& [number, rec] : g_CurrentGameDesc->open_windows)
    if (rec && rec->window_game) f(rec->window_game);
}

// Draws a HUD child at its position plus the HUD dialog's, then moves it back.
void DrawAtHud(CBaseGui* control) {
  if (!control) return;
  // Positions are relative to the HUD dialog. With the dialog at (100, 50), a control at (10, 5)
  // is drawn at (110, 55) and then put back, otherwise it would drift further on each pass.
  const engVector home = control->GetPos();
  const engVector base = g_HudDialog ? g_HudDialog->GetPos() : engVector();
  control->PlaceAt(home + base);
  control->Render();
  control->PlaceAt(home);
}

// The sprite drawn with its texture rectangle cut to fraction of its width;
// the rectangle is restored after.
void DrawClipped(engQuadSprite* sprite, float x, float y, float fraction) {
  // The rectangle is saved first because SetTextureRect overwrites it. At width 80 and fraction
  // 0.25, the leftmost 20 are drawn.
  const float tx = sprite->texX, ty = sprite->texY, w = sprite->width, h = sprite->height;
  sprite->SetTextureRect(tx, ty, w * std::clamp(fraction, 0.0f, 1.0f), h);
  sprite->Render(x, y);
  sprite->SetTextureRect(tx, ty, w, h);
}

float FrameDelta() { return g_Engine ? g_Engine->Timer_GetFrameDelta() : 0.0f; }

uint32_t WhiteWithAlpha(int alpha) {
  // Alpha fills the top byte, so 128 gives 0x80FFFFFF. The clamp keeps a value such as 300 from
  // spilling out of that byte.
  return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0x00FFFFFFu;
}

// The background scrolls with the world unless a match-3 board is played.
const bool kWorldScrollInstalled = [] {
  // Installed during static initialisation but evaluated on each call, so it follows whichever
  // game is current. With no game the background scrolls.
  g_WorldScrollQuery = [] { return !g_CurrentGame || !g_CurrentGame->IsMatch3Game(); };
  return true;
}();

}  // namespace

void CGameController::RenderCurrentGameOverlay() {
  if (!g_EditingModeActive && g_CurrentGame) g_CurrentGame->RenderTop();
}

void CGameController::RenderWorld() {
  // The fade drives the objects of both games in opposite directions: at 100, the current game's
  // objects get alpha 100 and the parent's get 155.
  const int x = static_cast<int>(g_CrossFade);
  if (g_ParentGame) {
    if (!g_EditingModeActive) g_ParentGame->Render();
    // Taken after the parent's Render, so this offset applies to the parent's objects and ends
    // with the block.
    CViewOffsetHold hold(g_SwitchViewOffset);
    const int alpha = 255 - x;
    g_WorldObjectRegistry.RenderObjects(g_ParentGame, &alpha);
  }
  if (g_CurrentGame) {
    // A match-3 board is drawn after its objects and so lies over them, while other games are
    // drawn beneath theirs. The editing mode suppresses just the latter.
    const bool match3 = g_CurrentGame->IsMatch3Game();
    if (!match3 && !g_EditingModeActive) g_CurrentGame->Render();
    g_WorldObjectRegistry.RenderObjects(g_CurrentGame, &x);
    if (match3) g_CurrentGame->Render();
  }
}

void CGameController::RenderCursorAndShade() {
  // In these two modes the scene is being left, and the dimming has to follow the fader's level.
  if (g_LevelMode == LEVEL_MODE_MAIN_MENU || g_LevelMode == LEVEL_MODE_NEXT_LOCATION)
    g_DimAlpha = fader.GetLevel();
  // Controls stand on the logical screen: in full screen with the system
  // cursor the engine's desktop pixels would miss them.
  const engVector mouse = LogicalMousePos();
  CBaseGui* hit = nullptr;
  const bool overControl =
      g_GuiManager.HitTest(mouse.x, mouse.y, g_GuiManager.GetCurrentLayer(), &hit) && hit;
  if (overControl || g_MouseOverButton) g_CursorSet.SetCursor(0);
  engQuadSprite* blur = nullptr;
  // If several windows bring a blur sprite, the last one visited is used.
  ForEachWindowGame([&blur](CBaseGame* game) {
    if (game->window_blur_sprite) blur = game->window_blur_sprite;
  });
  if (g_WindowOpenness <= 0) return;
  if (!blur) {
    engQuadSprite* black = g_MainResources ? g_MainResources->GetSprite("spt_black") : nullptr;
    if (!black) return;
    // The plain black shade reaches half the window's openness, so an openness of 200 gives alpha
    // 100 and the scene stays visible behind the window.
    black->SetColor(WhiteWithAlpha(g_WindowOpenness / 2));
    black->Render(0.0f, 0.0f);
    return;
  }
  blur->SetColor(WhiteWithAlpha(g_WindowOpenness));
  // The blur picture is scaled and shifted with the scene so that it stays aligned with what it
  // covers. Without a current game the scale is 1.
  const float scale = g_CurrentGame ? g_CurrentGame->game_scale : 1.0f;
  blur->RenderTransformed(-g_ViewTransform.offsetX, g_ViewTransform.offsetY, 0.0f, scale);
}

void CGameController::RenderSceneExtras() {
  if (g_CurrentGame) g_CurrentGame->RenderSceneExtras();
}

void CGameController::RenderBetweenGui() {
  if (g_CurrentGame) g_CurrentGame->RenderEffects();
  if (CInventory* inventory = GetInventoryWidget()) inventory->RenderHeldItem();
  // Here the arrow comes after the held inventory item and so lies above it. Render tests the same
  // three conditions as arrowAbove and then leaves this arrow out, which keeps it from being drawn
  // twice.
  if (g_GameParams.trans_area_ignore_inventory && g_CurrentGame && g_CurrentGame->sub_game_flag)
    g_CurrentGame->RenderTranslateArrow();
}

void CGameController::RenderFader() { fader.Render(); }

void CGameController::SetMatch3ModeButtonsAlpha(int alpha) {
  for (const char* name : {"classic_btn", "group_btn", "gun_btn", "spend_btn", "stretch_btn"})
    if (CBaseGui* control = Layer2(name)) control->SetAlpha(alpha);
}

// Draws the remaining count and mirrors it into the second counter, so the text of amount_obj is
// derived and anything else written there is overwritten.
void CGameController::RenderHudCounters() {
  auto* remaining = dynamic_cast<CText*>(HudChild("remaining_obj"));
  auto* amount = dynamic_cast<CText*>(HudChild("amount_obj"));
  // A missing counter is treated as zero, which empties the second text too.
  const bool zero = !remaining || remaining->GetText() == u"0";
  if (remaining && remaining->IsVisible() && !zero) DrawAtHud(remaining);
  if (amount) {
    if (!zero) {
      amount->SetText(remaining->GetText());
    } else {
      // Both texts are blanked at zero. On the next pass the first is empty rather than "0", the
      // second copies that and still is not drawn, until a new count is set.
      amount->SetText(u"");
      if (remaining) remaining->SetText(u"");
    }
    if (!amount->GetText().empty()) DrawAtHud(amount);
  }
}

void CGameController::RenderHintGauge() {
  if (!g_CurrentGame || g_CurrentGame->IsMiniGame() || !hint_gray_sprite || !hint_green_sprite ||
      !hint_text_sprite || !hint_button || story_step == STEP_GLOBAL_MAP)
    return;
  const float c = g_HintCharge;
  const float full = g_GameParams.hint_charge_time;
  const float first = g_GameParams.first_hint_charge_time;
  // A full charge needs no gauge, unless a hint animation is still playing and has to be drawn.
  if (c >= full && (g_HintAnim == -1 || g_HintAnimIdle)) return;
  const engVector b = hint_button->GetPos();
  if (g_HintAnim == -1) {
    const float x = b.x - 1.0f, y = b.y + 15.0f;
    hint_gray_sprite->Render(x, y);
    // Below first the grey sprite stands alone; from there on the green one grows over it.
    if (c >= first) {
      DrawClipped(hint_green_sprite, x, y, HintGaugeFraction(c, first, full));
    }
    hint_text_sprite->Render(x, y);
    return;
  }
  if (!g_HintAnimIdle) {
    const engVector at = b + g_GameParams.delta_hint_anim;
    g_AnimationLibrary.Render(g_HintAnim, at.x, at.y, 0.0f, nullptr, nullptr);
  }
}

void CGameController::RenderSkipGauge() {
  CBaseGui* skip = Layer2("SkipMiniWindowBtn");
  if (!skip_back_sprite || !skip_line_sprite || !skip || !skip->IsVisible()) return;
  CBaseGui* notepad = Layer2("notepad_dialog");
  // The timer and the charge both stand still while a system dialog or the notepad is open or the
  // game has no focus.
  const bool mayGrow = !IsSystemDialogOpen() && g_HasFocus && !(notepad && notepad->IsVisible());
  if (mayGrow) g_SkipLineTimer -= FrameDelta();
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const bool allowed = profile && profile->options.skip_allowed;
  // With inventory_type 0 the bar disappears once full; with other types it stays. Without
  // permission in the profile it is neither drawn nor charged.
  if ((g_SkipCharge < 100.0f || g_GameParams.inventory_type != 0) && allowed) {
    const engVector at = skip->GetPos();
    skip_back_sprite->SetColor(WhiteWithAlpha(g_WindowOpenness));
    skip_back_sprite->Render(at.x, at.y);
    if (g_SkipLineTimer <= 0.0f && mayGrow) {
      float rate = g_GameParams.procent_line_int;
      if (profile->options.difficulty == 1) rate *= g_GameParams.norm_level_skip_coeff;
      // Growth is scaled by the frame time, so it does not depend on the frame rate. At rate 10
      // and a frame of 0.02 it adds 0.2, and 99.9 becomes exactly 100 through the cap.
      g_SkipCharge = std::min(100.0f, g_SkipCharge + rate * FrameDelta());
    }
    DrawClipped(skip_line_sprite, at.x, at.y, g_SkipCharge / 100.0f);
  }
  // The cap in the growth step lets the charge reach this threshold exactly. The button's state is
  // rewritten on each pass while it is visible, so enabling it elsewhere does not last.
  skip->SetEnabled(g_SkipCharge >= 100.0f && allowed);
}

void CGameController::Render() {
  if (!g_EditingModeActive) {
    if (g_CurrentGame) g_CurrentGame->RenderOverlay();
    if (g_ParentGame) {
      CViewOffsetHold hold(g_SwitchViewOffset);
      g_ParentGame->RenderOverlay();
      g_ParentGame->RenderTranslateArrow();
    }
  }
  // Repeated on each pass, so a hint button shown elsewhere disappears again until the charge is
  // complete.
  if (g_HintCharge < g_GameParams.hint_charge_time && hint_button) hint_button->SetVisible(false);
  RenderMiniGameWindows();
  {
    // Windows do not scroll with the scene, so their overlays are drawn with the view offset held
    // at zero.
    CViewOffsetHold hold(engVector(0.0f, 0.0f));
    ForEachWindowGame([](CBaseGame* game) { game->RenderOverlay(); });
  }
  // The HUD itself, under its counters, gauges and bars; all of it under the
  // dimming the render callback draws after this pass.
  if (g_HudDialog && g_HudDialog->IsVisible()) g_HudDialog->Render();
  RenderHudCounters();
  if (notepad_anim_playing) {
    const TGameParams& p = g_GameParams;
    // The order of this array and of places must match the kinds set by the notepad methods: kind
    // 3 gives index 2, the opening animation at anim_notebook_open_pos.
    const int anims[] = {notepad_add_anim, notepad_add_anim2, notepad_open_anim,
                         notepad_close_anim};
    const engVector places[] = {p.notebook_anim_pos, p.notebook_anim2_pos, p.anim_notebook_open_pos,
                                p.anim_notebook_close_pos};
    // Guards the array index; with a kind outside 1 to 4 nothing is drawn even if the playing flag
    // is set.
    if (notepad_anim_kind >= 1 && notepad_anim_kind <= 4) {
      const size_t i = static_cast<size_t>(notepad_anim_kind - 1);
      g_AnimationLibrary.Render(anims[i], places[i].x, places[i].y, 0.0f, nullptr, nullptr);
    }
  }
  RenderHintGauge();
  if (g_CurrentGame) g_CurrentGame->RenderUpperLayer();
  {
    CViewOffsetHold hold(engVector(0.0f, 0.0f));
    ForEachWindowGame([](CBaseGame* game) { game->RenderUpperLayer(); });
  }
  CBaseGui* conversation = Layer2("dialog_dialogs");
  // The toolbar gives way to a visible conversation, but the HUD buttons below are still passed to
  // DrawAtHud, after the toolbar and so above it.
  if (toolbar && !(conversation && conversation->IsVisible())) toolbar->Render();
  for (const char* name : {"ButtonHint", "NotepadBtn", "NotepadBtnReading", "ButtonMenu",
                           "ButtonPlayer1", "ButtonPlayer2"})
    DrawAtHud(HudChild(name));

  const TGameParams& p = g_GameParams;
  const std::pair<int, engVector> particles[] = {
      {notepad_particle, p.notebook_particle_pos},
      {menu_particle, p.particle_menu_pos},
      {hint_ready_particle, p.particle_get_hint_pos},
      {hint_not_ready_particle, p.particle_get_hint_pos}};
  for (const auto& [id, at] : particles) {
    if (id == -1) continue;
    // The place is set again before each drawing, so the particles follow the parameters. Both
    // hint particles share one position.
    g_ParticleManager.SetPosition(id, &at, false);
    g_ParticleManager.Render(id, nullptr, true);
  }
  g_ParticleManager.RenderGroup(1);

  CBaseGui* skip = Layer2("SkipMiniWindowBtn");
  CBaseGui* close = Layer2("CloseMiniWindowBtn");
  if (skip && skip->IsVisible()) {
    skip->Render();
    // With inventory_type 0 a visible skip button takes the place of the close button, which is
    // therefore hidden before the check that would draw it.
    if (p.inventory_type == 0 && close) {
      close->SetEnabled(false);
      close->SetVisible(false);
    }
  }
  if (close && close->IsVisible()) close->Render();
  // Runs after the skip button is drawn so that the bar lies over it.
  RenderSkipGauge();

  DrawTimeBar();
  RenderCircles();
  if (g_ScaleParticle != -1) {
    // The effect is stopped once the zoom time is used up and the parent game is gone, yet it is
    // still rendered while the handle is set.
    if (zoom_effect_time <= 0.0f && !g_ParentGame) g_ParticleManager.Stop(g_ScaleParticle, false);
    const engVector origin;
    g_ParticleManager.SetPosition(g_ScaleParticle, &origin, false);
    g_ParticleManager.Render(g_ScaleParticle, nullptr, true);
  }
  if (CBaseGui* palette = Layer2("main_palette")) palette->Render();
  if (cursor_trail) cursor_trail->Render();
  RenderGlobalObjectCaptions();
  const bool arrowAbove =
      p.trans_area_ignore_inventory && g_CurrentGame && g_CurrentGame->sub_game_flag;
  // When the arrow belongs above the inventory, RenderBetweenGui draws it, and the window games'
  // arrows are left out here as well.
  if (!g_EditingModeActive && !arrowAbove) {
    if (g_CurrentGame) g_CurrentGame->RenderTranslateArrow();
    CViewOffsetHold hold(engVector(0.0f, 0.0f));
    ForEachWindowGame([](CBaseGame* game) { game->RenderTranslateArrow(); });
  }
}

float HintGaugeFraction(float charge, float first, float full) {
  // Equal charge times leave nothing to charge: the green part is full.
  const float span = full - first;
  // With first 10 and full 30, a charge of 15 gives 5 / 20 = 0.25. Charges outside that range are
  // clamped to an empty or full bar.
  return span > 0.0f ? std::clamp((charge - first) / span, 0.0f, 1.0f) : 1.0f;
}

// Decides whether a world position is far enough off the screen to need an arrow, and where the
// arrow stands. The output is written only on a true result, so callers must test it before using
// the place.
bool HintArrowPlace(const engVector& target, engVector* place) {
  // The logical screen's edges (never the back buffer's, which is the
  // desktop in full screen): the arrow keeps 70 to the sides, 68 to the
  // bottom and 90 to the top.
  const engVector logical = LogicalScreenSize();
  const float w = logical.x, h = logical.y;
  const float bottom = h - 68.0f;
  const engVector s = g_ViewTransform.ToScreen(target);
  // The margin keeps the arrow from appearing for a target just past the edge: at x = -50 the sum
  // is 40, so there is no arrow, while -100 gives -10 and one is shown.
  const bool right = s.x - 90.0f > w, left = s.x + 90.0f < 0.0f;
  // On a screen 768 high, the target must lie below 816 or above -121 before this axis calls for
  // an arrow.
  const bool below = s.y - 116.0f > bottom, above = s.y + 116.0f < -5.0f;
  if (!right && !left && !below && !above) return false;
  // The off-screen axis is pinned to its edge and the other follows the target within limits. On a
  // 1024 by 768 screen, a target at (-200, 400) puts the arrow at (70, 400).
  place->x = right ? w - 70.0f : left ? 70.0f : std::clamp(s.x, 70.0f, w - 70.0f);
  place->y = below ? h - 90.0f : above ? 90.0f : std::clamp(s.y, 90.0f, h - 90.0f);
  return true;
}

void DrawOffscreenHintArrow(const engVector& target) {
  if (g_HintArrowAnim == -1) return;
  engVector place;
  if (!HintArrowPlace(target, &place)) return;
  // The place is in screen coordinates and the target in world coordinates, so the place is
  // converted before subtracting. The result points from the target to the arrow.
  const engVector direction = g_ViewTransform.ToWorld(place) - target;
  // A fixed three-quarter turn is added to the direction's angle before it is used to rotate the
  // animation.
  const float angle = direction.Angle() + std::numbers::pi_v<float> * 1.5f;
  g_AnimationLibrary.Render(g_HintArrowAnim, place.x, place.y, angle, nullptr, nullptr);
}
