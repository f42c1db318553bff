/*
 * Gives the shared behaviour of a game: binding HUD controls, counting play time, drawing the
 * window's layer pictures and answering mouse tests. Init reads its numbers from game_params, so
 * those strings must be filled in before it runs, and it caches control pointers that may be null
 * and are tested for it later. Update advances the clocks and shows queued prompts, while
 * UpdateEffects moves the flights, emitters and arrow animation. Drawing and hit testing share
 * window_back_pos and the same fallback from inner to outer pictures. The destructor gives back
 * the emitters, animation and skin sprites the game holds.
 */
#include "games/BaseGame.h"

#include <algorithm>
#include <cstdlib>
#include <numbers>

#include "app/player/FrameFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/EngineTypes.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/ViewDrawing.h"
#include "games/FlyingObjects.h"
#include "games/GameHudQueries.h"
#include "games/GameType.h"
#include "games/ParticleHint.h"
#include "gui/BaseListBox.h"
#include "gui/Button.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/ModalDialogs.h"
#include "gui/XDialog.h"
#include "media/AnimationLibrary.h"
#include "media/ParticleManager.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"

namespace {

constexpr int kHudLayer = 2;
constexpr const char* kHintEffect = "Get_Hint";
// Control kinds of the layer test of IsMouseOverInterface.
constexpr int kPlainControlKind = 0;
constexpr int kPanelControlKind = 2;

// Takes alpha on the 0 to 255 scale, not 0 to 1: the fraction is dropped and the rest becomes the
// top byte, so 128.0f gives 0x80FFFFFF.
uint32_t White(float alpha) {
  return (static_cast<uint32_t>(static_cast<int>(alpha)) << 24) | 0x00FFFFFFu;
}

// Opacity comes from the window's openness rather than game_alpha, so the layer pictures fade with
// the window. A null sprite draws nothing, which lets callers pass a skin picture that was not
// set.
void DrawLayerSprite(engQuadSprite* sprite, const engVector& pos, float scale) {
  if (!sprite) return;
  const uint32_t colour = White(static_cast<float>(g_WindowOpenness));
  DrawSpriteEx(sprite, pos.x, pos.y, 0.0f, scale, 0.0f, &colour, nullptr);
}

// The border itself is outside: a sprite 100 wide at x = 50 takes points above 50 and below 150. A
// null sprite contains nothing.
bool StrictlyInside(const engQuadSprite* sprite, const engVector& pos, const engVector& point) {
  return sprite && point.x > pos.x && point.x < pos.x + sprite->width && point.y > pos.y &&
         point.y < pos.y + sprite->height;
}

// A null parent and a missing child both answer false, so callers need not test right_menu first.
bool ChildContains(const CBaseGui* parent, const char* name, const engVector& point) {
  const CBaseGui* child = parent ? parent->FindChild(name) : nullptr;
  return child && child->Contains(point.x, point.y);
}

// The cast gives null for a missing control as well as for one that is not a CButton; both count
// as a miss.
bool ButtonHit(const CBaseGui* control, const engVector& point) {
  const auto* button = dynamic_cast<const CButton*>(control);
  return button && button->HitTestAt(point.x, point.y, true);
}

}  // namespace

int g_GlobalObjectReward = 0;

// The name may match inside a longer one: asking for "count" stops at "find_count:7" and gives
// "7".
std::string LookUpGameParam(const std::vector<std::string>& params, const char* name) {
  if (!name) return {};
  for (const std::string& entry : params) {
    const size_t match = entry.find(name);
    if (match == std::string::npos) continue;
    // The search for ':' starts at the match, so a colon before the name is passed over:
    // "a:money:5" gives "5" for "money".
    const size_t colon = entry.find(':', match);
    return colon == std::string::npos ? std::string() : entry.substr(colon + 1);
  }
  return {};
}

CBaseGame::CBaseGame()
    : hint_effect(std::make_unique<CParticleHint>(this)),
      hint_effect2(std::make_unique<CParticleHint>(this)),
      skip_line_time(g_GameParams.wait_time_skip_line),
      skip_line_charge(g_GameParams.procent_line_int) {
  hint_effect->CreateEmitters();
  hint_effect2->CreateEmitters();
  hint_emitter = g_ParticleManager.Create(kHintEffect);
  hint_emitter2 = g_ParticleManager.Create(kHintEffect);
}

CBaseGame::~CBaseGame() {
  // Flights that never landed leave the count with the game.
  ClearFlyingObjects();
  // FreeEmitters needs the hint object alive, so it comes before the reset.
  for (auto* effect : {&hint_effect, &hint_effect2}) {
    if (*effect) (*effect)->FreeEmitters();
    effect->reset();
  }
  // Each emitter made here goes with the game.
  g_ParticleManager.Delete(hint_emitter);
  g_ParticleManager.Delete(hint_emitter2);
  // Two skin names may give one sprite: each is freed once.
  std::vector<engQuadSprite*> freed;
  for (engQuadSprite** sprite : {&window_back_sprite, &window_upper_sprite,
                                 &window_inner_upper_sprite, &window_inner_back_sprite}) {
    // The sprites belong to the location's resource set; once that set is gone there is nothing to
    // free them through, and the pointers are just cleared.
    if (*sprite && g_LocationResources &&
        std::find(freed.begin(), freed.end(), *sprite) == freed.end()) {
      g_LocationResources->FreeSprite(*sprite);
      freed.push_back(*sprite);
    }
    *sprite = nullptr;
  }
  if (translate_arrow_anim != -1)
    static_cast<void>(g_AnimationLibrary.Release(translate_arrow_anim, true));  // -1 either way
}

std::string CBaseGame::GetParam(const char* name) const {
  return LookUpGameParam(game_params, name);
}

// A missing parameter or text without a leading number reads as 0.
int CBaseGame::GetIntParam(const char* name) const { return std::atoi(GetParam(name).c_str()); }

bool CBaseGame::Init() {
  // The -1 test keeps a second Init from creating another animation and losing the first one's id.
  if (translate_arrow_anim == -1) {
    translate_arrow_anim = g_AnimationLibrary.Create("translate_arrow");
    // A missing animation is no failure of the game.
    static_cast<void>(g_AnimationLibrary.Play(translate_arrow_anim, true, false, false));
  }
  // Replaces the member's default of 100 even when the parameter is absent; find_count is then 0.
  find_count = GetIntParam("find_count");
  money = GetIntParam("money");
  ParsePromptTriggers(GetParam("promts"));
  ParseAchievementTriggers(GetParam("achievements"));
  right_menu = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(kHudLayer, "right_menu"));
  remaining_obj = right_menu ? right_menu->FindChild("remaining_obj") : nullptr;
  CBaseGui* panel = g_GuiManager.GetDialog(kHudLayer, "toolbar_panel");
  list_game = panel ? dynamic_cast<CBaseListBox*>(panel->FindChild("list_game")) : nullptr;
  // The rotation buttons start hidden and disabled, so a game that uses them has to switch them on
  // after this call.
  for (const char* name : {"left_rotate_btn", "right_rotate_btn"}) {
    if (CBaseGui* button = g_GuiManager.GetDialog(kHudLayer, name)) {
      button->SetVisible(false);
      button->SetEnabled(false);
    }
  }
  return true;
}

void CBaseGame::Update(float dt) {
  // Without a profile no clock advances, so the countdown of GetRemainingTime, which is based on
  // elapsed_time, stands still too.
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    elapsed_time += dt;
    play_time += dt;
    profile->progress.play_time += dt;
  }
  if (!HasModalDialogs() && !prompt_queue.empty()) {
    // The token is copied because the erase would invalidate a reference to the front.
    const std::string token = prompt_queue.front();
    prompt_queue.erase(prompt_queue.begin());
    ShowPrompt(token);
  }
  if (remaining_obj) remaining_obj->SetVisible(game_type == 3 || game_type == 4);
  const int cursor = game_desc ? g_CursorSet.FindCursor(game_desc->game_cursor) : -1;
  if (cursor != -1) g_CursorSet.SetCursor(cursor);
}

void CBaseGame::UpdateEffects(float dt) {
  static_cast<void>(UpdateFlyingObjects(dt));
  g_ParticleManager.UpdateEmitter(dt, hint_emitter);
  g_ParticleManager.UpdateEmitter(dt, hint_emitter2);
  g_AnimationLibrary.Update(translate_arrow_anim, dt);
}

// Both values lose their fraction before the subtraction: a limit of 90 with 30.7 seconds played
// leaves 60. With neither limit set the result is 0, the same as when time has run out.
int32_t CBaseGame::GetRemainingTime() const {
  const int32_t played = static_cast<int32_t>(elapsed_time);
  const int32_t left =
      alt_time_limit > 0.0f ? static_cast<int32_t>(alt_time_limit) - played : time_limit - played;
  return left < 0 ? 0 : left;
}

void CBaseGame::Render() {
  DrawLayerSprite(window_back_sprite, window_back_pos, game_scale);
  if (scene_sprites.empty() || !g_Engine) return;
  const float s = game_scale;
  const engVector centre = LogicalScreenSize() * 0.5f;
  // Scales about the screen centre: the result equals centre + s * (pos - centre). With centre
  // 512, position 100 and scale 0.5 this is 50 - (256 - 512) = 306; at scale 1 the position is
  // unchanged.
  const float x = window_back_pos.x * s - (s * centre.x - centre.x);
  const float y = window_back_pos.y * s - (s * centre.y - centre.y);
  const uint32_t colour = White(game_alpha);
  // Filtering must be on again for whatever draws next; the early return stands above this switch,
  // so no path leaves it off.
  g_Engine->System_SetStateBool(STATE_TEXTURE_FILTER, false);
  for (engQuadSprite* sprite : scene_sprites)
    if (sprite) DrawSpriteEx(sprite, x, y, 0.0f, s, 0.0f, &colour, nullptr);
  g_Engine->System_SetStateBool(STATE_TEXTURE_FILTER, true);
}

void CBaseGame::RenderLowerLayer() {
  if (!QueryHasInnerView(this)) return;
  // A skin without an inner back picture uses the outer one. IsMouseOverGame makes the same
  // choice, and the two must stay in step.
  DrawLayerSprite(window_inner_back_sprite ? window_inner_back_sprite : window_back_sprite,
                  window_back_pos, game_scale);
}

void CBaseGame::RenderUpperLayer() {
  engQuadSprite* sprite = QueryHasInnerView(this) && window_inner_upper_sprite
                              ? window_inner_upper_sprite
                              : window_upper_sprite;
  DrawLayerSprite(sprite, window_back_pos, game_scale);
}

void CBaseGame::RenderTranslateArrow() {
  const int alpha = static_cast<int>(translate_arrow_alpha);
  g_AnimationLibrary.Render(translate_arrow_anim, translate_arrow_pos.x, translate_arrow_pos.y,
                            translate_arrow_angle, nullptr, &alpha);
}

// Passing true hides the arrow. The position is taken from the mouse at the moment of the call, so
// the arrow follows the mouse only while this is called again.
void CBaseGame::ShowTranslateArrow(bool hide) {
  translate_arrow_alpha = hide ? 0.0f : 255.0f;
  translate_arrow_angle = hide ? 0.0f : std::numbers::pi_v<float>;
  translate_arrow_pos = LogicalMousePos();
  if (!hide) g_ShowCursor = false;
}

bool CBaseGame::IsMouseOverInterface() {
  const engVector mouse = LogicalMousePos();
  if (QueryPointOverToolbar(mouse)) return true;
  if (right_menu) {
    for (const char* name : {"ButtonPlayer1", "ButtonPlayer2", "ButtonMenu"})
      if (ChildContains(right_menu, name, mouse)) return true;
    if (right_menu->HitTest(mouse)) return true;
  }
  // A plain control counts only when no panel control lies under the same point. A panel there
  // does not settle the answer; the tests below still decide.
  CBaseGui* hit = nullptr;
  if (g_GuiManager.HitTestLayerControls(mouse.x, mouse.y, kHudLayer, kPlainControlKind, &hit) &&
      !g_GuiManager.HitTestLayerControls(mouse.x, mouse.y, kHudLayer, kPanelControlKind, &hit))
    return true;
  if (ChildContains(right_menu, "ButtonHint", mouse)) return true;
  if (ButtonHit(right_menu ? right_menu->FindChild("NotepadBtn") : nullptr, mouse) ||
      ButtonHit(right_menu ? right_menu->FindChild("NotepadBtnReading") : nullptr, mouse))
    return true;
  const CBaseGui* palette = g_GuiManager.GetDialog(kHudLayer, "main_palette");
  return palette && palette->IsVisible() && palette->Contains(mouse.x, mouse.y);
}

bool CBaseGame::IsMouseOverGame() {
  if (IsMouseOverInterface()) return true;
  const engVector mouse = LogicalMousePos();
  // Picks the pictures as RenderLowerLayer and RenderUpperLayer do, so the clickable area matches
  // what is drawn.
  const bool inner = QueryHasInnerView(this);
  const engQuadSprite* lower =
      inner && window_inner_back_sprite ? window_inner_back_sprite : window_back_sprite;
  const engQuadSprite* upper =
      inner && window_inner_upper_sprite ? window_inner_upper_sprite : window_upper_sprite;
  return StrictlyInside(lower, window_back_pos, mouse) ||
         StrictlyInside(upper, window_back_pos, mouse);
}

CWorldObject* CBaseGame::GetObjectAt(float x, float y, CBaseGame* owner, bool preferTrigger) {
  return g_WorldObjectRegistry.PickObjectAt(x, y, owner, preferTrigger);
}

// Goes through the virtual GetObjectAt, so a game that overrides that one changes this lookup as
// well.
CWorldObject* CBaseGame::GetObjectAtPoint(float x, float y, CBaseGame* owner) {
  return GetObjectAt(x, y, owner, false);
}

int CBaseGame::GetOwnerGameKind() const {
  if (!game_desc) return 0;
  if (game_desc->game_type == GAME_MATCH3) return 1;
  if (game_desc->game_type == GAME_REVERT_XO) return 2;
  return 0;
}

void CBaseGame::RenderHintEmitters(int alpha) {
  g_ParticleManager.Render(hint_emitter, &alpha, false);
  g_ParticleManager.Render(hint_emitter2, &alpha, false);
}

int CBaseGame::GetInventorySlot(const std::string& type) {
  const THidingObjectDesc* desc = g_WorldObjectRegistry.FindObject(type);
  return desc ? desc->inventory_slot : -1;
}
