/*
 * Runs a set of dials that a left-button press turns one picture at a time, until the shown
 * picture of every dial is its needed one. Loading sets each element's state_index, and from then
 * on that one field carries the game: TurnDial advances it, IsSolved compares it, and SaveState
 * and LoadState copy it out and in. The frame step finds the dial under the pointer, turns it on a
 * fresh press, ages the particle effects and only then runs the template update. Drawing puts the
 * field first, then the template's elements, then their effects.
 */
#include "minigames/OpenSafeGame.h"

#include <algorithm>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "gui/BaseGui.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "world/WindowState.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kEffectSeconds = 2.0f;

}  // namespace

COpenSafeGame::COpenSafeGame() { game_type = GAME_OPEN_SAFE_GAME; }

COpenSafeGame::~COpenSafeGame() { LockHintButton(false); }

bool COpenSafeGame::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  // A first_state the element has no picture for shows the first, as the
  // template's drawing would make it at once.
  for (TSpriteStates& e : desc.Sprites_Desc_States)
    e.state_index =
        e.first_state >= 0 && static_cast<size_t>(e.first_state) < e.states_sprites.size()
            ? e.first_state
            : 0;
  return loaded;
}

bool COpenSafeGame::IsSolved() {
  // With no elements the test is true at once, since no dial is left to disagree.
  return std::all_of(desc.Sprites_Desc_States.begin(), desc.Sprites_Desc_States.end(),
                     [](const TSpriteStates& e) { return e.state_index == e.need_state; });
}

// Compares addresses, not contents, so the pointer must come from the current element list; null
// matches nothing and gives -1.
int COpenSafeGame::IndexOf(const TSpriteStates* element) const {
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i)
    if (&elements[i] == element) return static_cast<int>(i);
  return -1;
}

void COpenSafeGame::TurnDial(TSpriteStates& e) {
  const int pictures = static_cast<int>(e.states_sprites.size());
  // Wraps after the last picture: three pictures run 0, 1, 2, 0. With one picture or none the
  // index stays 0.
  e.state_index = e.state_index + 1 >= pictures ? 0 : e.state_index + 1;
  const bool right = e.state_index == e.need_state;
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    const std::string& sound = right ? e.user_sound2 : e.user_sound1;
    if (!sound.empty())
      static_cast<void>(
          g_SoundManager.Play(sound.c_str(), false, profile->options.sound_volume, true));
  }
  if (!right) return;
  // The emitter is made the first time the dial comes right and kept in the element, so later hits
  // restart the same one.
  if (e.emitter == -1 && !e.particle_fx.empty())
    e.emitter = g_ParticleManager.Create(e.particle_fx.c_str());
  g_ParticleManager.Start(e.emitter);
  e.effect_time = kEffectSeconds;
}

void COpenSafeGame::UpdateSafe(float dt) {
  LockHintButton(true);
  const bool held = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  TSpriteStates* over = HitTestElement(engVector(mx, my), nullptr);
  if (over) SetElementCursor(over);
  // The press counts only on the frame the button goes down, so holding it does not spin the dial.
  // An accept_good_state dial drops out once it is right; other dials can be turned past their
  // needed picture.
  if (over && !solved && held && !dial_held_last_frame && IsElementSelectable(IndexOf(over)) &&
      (!over->accept_good_state || over->state_index != over->need_state))
    TurnDial(*over);
  const engVector& origin = board.field_data.position;
  for (TSpriteStates& e : desc.Sprites_Desc_States) {
    if (e.emitter == -1) continue;
    g_ParticleManager.UpdateEmitter(dt, e.emitter);
    const engVector at = origin + e.position + e.particle_fx_delta;
    g_ParticleManager.SetPosition(e.emitter, &at, true);
    // Read before the subtraction, so Stop is sent only on the frame the time crosses zero: 0.01 s
    // left and a 0.02 s frame give -0.01 and one Stop, and the next frame already starts below
    // zero.
    const bool playing = e.effect_time >= 0.0f;
    e.effect_time -= dt;
    if (playing && e.effect_time < 0.0f) g_ParticleManager.Stop(e.emitter, false);
  }
  if (solved && check_button) {
    check_button->SetVisible(false);
    check_button->SetEnabled(false);
  }
  // Stored after the press test, which needs the previous frame's value.
  dial_held_last_frame = held;
  CTemplateMiniGame::Update(dt);
}

void COpenSafeGame::Update(float dt) { UpdateSafe(dt); }

void COpenSafeGame::RenderElementEmitters() {
  const int alpha = std::clamp(g_WindowOpenness, 0, 255);
  for (const TSpriteStates& e : desc.Sprites_Desc_States)
    if (e.emitter != -1) g_ParticleManager.Render(e.emitter, &alpha, false);
}

void COpenSafeGame::Render() {
  CFieldMiniGame::Render();
  CTemplateMiniGame::Render();
  RenderElementEmitters();
}

std::string COpenSafeGame::SaveState() {
  TSerializeIntArray state;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) state.int_array.push_back(e.state_index);
  return WriteStateText(state);
}

bool COpenSafeGame::LoadState(const char* text) {
  TSerializeIntArray state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  auto& elements = desc.Sprites_Desc_States;
  // A shorter saved list leaves the remaining dials as they are, and surplus saved numbers are
  // ignored.
  const size_t count = std::min(elements.size(), state.int_array.size());
  // A picture the dial does not have would be read before or past its list
  // (0 stands for an element without pictures).
  for (size_t i = 0; i < count; ++i) {
    const int shown = state.int_array[i];
    const size_t pictures = std::max<size_t>(elements[i].states_sprites.size(), 1);
    if (shown < 0 || static_cast<size_t>(shown) >= pictures) return false;
  }
  // Written in a second pass, after the whole prefix has been checked, so a bad number late in the
  // list cannot leave half of the dials changed.
  for (size_t i = 0; i < count; ++i) elements[i].state_index = state.int_array[i];
  return true;
}
