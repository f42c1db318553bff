/*
 * Drives the sprite elements of a described mini game: loads and resolves their pictures, steps
 * each one through its kinds and draws the crossfade between the last two. LoadDescription must
 * come before a saved state is applied, because the state only overwrites values of elements that
 * already exist. Each frame Update steps the elements and then settles the solved flag, while
 * Render reads the kinds and fades left behind. Derived games steer this through hooks such as
 * IsElementAtTarget, CanPickElement and HasTargetPlaces, and share the save, load and angle
 * helpers at the end.
 */
#include "games/TemplateMiniGame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/player/GameProgress.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "games/CurrentGame.h"
#include "games/GameDialogs.h"
#include "gui/BaseGui.h"
#include "gui/Button.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/XDialog.h"
#include "media/ParticleManager.h"
#include "world/GameFlowQueries.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kHudLayer = 2;
constexpr int kLeftButton = 1;
constexpr float kHitAlpha = 0.1f;
// A full fade from 0 to 255 takes about a quarter of a second.
constexpr float kFadeSpeed = 1000.0f;  // alpha units per second
constexpr float kSettled = 255.0f;
constexpr float kOffScreen = -10000.0f;

int WindowAlpha() { return std::clamp(g_WindowOpenness, 0, 255); }

uint32_t White(int alpha) {
  return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0xFFFFFFu;
}

// An index outside the list gives null, so callers can pass a state index without checking it
// first.
engQuadSprite* Entry(const std::vector<engQuadSprite*>& list, int i) {
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}

// Names without a sprite are left out and the later ones move up: with A, B and C where B is
// unknown, C lands at index 1. State indexes therefore count resolved sprites, not names.
void ResolveList(const std::vector<std::string>& names, std::vector<engQuadSprite*>& sprites,
                 TSpriteStates& element) {
  sprites.clear();
  for (const std::string& name : names)
    if (engQuadSprite* sprite = g_WorldObjectRegistry.GetLocationSprite(name)) {
      sprites.push_back(sprite);
      element.collect_position = element.position;
    }
}

// Keeps the index valid for the normal pictures. With no pictures at all it still becomes 0, so
// the list must be checked for being empty on its own.
void ResetStateIndex(TSpriteStates& element) {
  if (element.state_index < 0 ||
      static_cast<size_t>(element.state_index) >= element.states_sprites.size())
    element.state_index = 0;
}

// Moves the fade on; once settled the previous kind is the current one.
void AdvanceFade(TSpriteStates& element) {
  static_cast<void>(MoveTowardsValue(&element.fade, kSettled, kFadeSpeed));
  if (element.fade == kSettled) element.previous_kind = element.kind;
}

// The old kind has to be stored before the new one is written. A fade of 0 then shows the old
// picture in full and the new one not at all, and AdvanceFade moves this on.
void ChangeKind(TSpriteStates& element, int kind) {
  element.previous_kind = element.kind;
  element.kind = kind;
  element.fade = 0.0f;
}

}  // namespace

CTemplateMiniGame::~CTemplateMiniGame() {
  g_ParticleManager.Delete(desc.particle_effect_id);
  g_ParticleManager.Delete(desc.user_particle1_id);
  g_ParticleManager.Delete(desc.user_particle2_id);
  // The running finish effects are the elements' own emitters: they go with
  // the game, nothing else would ever delete them.
  running_emitters.clear();
  DeleteElementEmitters();
}

void CTemplateMiniGame::DeleteElementEmitters() {
  for (auto* list : {&desc.Sprites_Desc_States, &desc.Second_Sprites_Desc_States})
    for (TSpriteStates& element : *list) {
      g_ParticleManager.Delete(element.emitter);
      element.emitter = -1;  // a load that fails keeps these elements
    }
}

engQuadSprite* CTemplateMiniGame::SpriteOfKind(const TSpriteStates& element, int kind) {
  const int i = element.state_index;
  engQuadSprite* normal = Entry(element.states_sprites, i);
  // A missing over, press or finished picture falls back to the normal one, so an element may be
  // described with its normal states alone.
  auto orNormal = [&](const std::vector<engQuadSprite*>& list) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : normal;
  };
  switch (kind) {
    case 0:
      return normal;
    case 1:
      return orNormal(element.over_sprites);
    case 2:
    case 5:
      return orNormal(element.press_sprites);
    case 3:
      return orNormal(element.finished_sprites);
    default:
      // A kind without a case gives null, and Render then draws nothing for the element.
      return nullptr;
  }
}

bool CTemplateMiniGame::IsPlaced(const TSpriteStates& element) {
  // The comparison is strict, so an element with min_length 0 is not placed even exactly on its
  // target.
  return (element.need_position - element.position).Length() < element.min_length;
}

// The mask picture, if there is one, decides what can be hit, whatever state is shown. Otherwise
// the current normal picture is used, after its index has been brought into range; null means the
// element cannot be hit.
engQuadSprite* CTemplateMiniGame::TestSpriteOf(TSpriteStates& element) {
  if (element.hit_sprite) return element.hit_sprite;
  ResetStateIndex(element);
  return Entry(element.states_sprites, element.state_index);
}

bool CTemplateMiniGame::ElementHit(TSpriteStates& element, engQuadSprite* sprite,
                                   const engVector& point, float rotation) const {
  if (!sprite) return false;
  // The sprite is drawn with its hot spot on the element's position, so the hot spot is taken off
  // to get the picture's corner. With the field at (100, 0), the element at (50, 20) and a hot
  // spot of (10, 10) the corner is (140, 10), and the point (145, 15) is tested as (5, 5).
  const engVector at =
      board.field_data.position + element.position - engVector(sprite->hotX, sprite->hotY);
  return SpriteAlphaHitTest(sprite, point - at, rotation, kHitAlpha, false, true, true);
}

// With an element given, only that one is tested. Otherwise the search mirrors Render, which draws
// placed elements first and free ones over them, each in list order: free ones are tested first
// and each pass runs from the end, so the topmost picture wins.
TSpriteStates* CTemplateMiniGame::HitTestElement(const engVector& point, TSpriteStates* element) {
  if (element)
    return ElementHit(*element, TestSpriteOf(*element), point, element->rotate) ? element : nullptr;
  auto& elements = desc.Sprites_Desc_States;
  for (const bool placedPass : {false, true})
    for (size_t n = elements.size(); n-- > 0;) {
      TSpriteStates& e = elements[n];
      if (e.states_sprites.empty() || IsPlaced(e) != placedPass) continue;
      ResetStateIndex(e);
      engQuadSprite* sprite = TestSpriteOf(e);
      // A finished element is tested by the picture it shows, which takes precedence even over its
      // mask.
      if (e.kind == 3 && !e.finished_sprites.empty()) sprite = e.finished_sprites.front();
      if (ElementHit(e, sprite, point, e.rotate)) return &e;
    }
  return nullptr;
}

// No element or no cursor name leaves the current cursor as it is. The index is also stored in
// this game and in the current game, not only handed to the cursor set.
void CTemplateMiniGame::SetElementCursor(TSpriteStates* element) {
  if (!element || element->cursor.empty()) return;
  const int index = g_CursorSet.FindCursor(element->cursor);
  cursor_index = index;
  if (g_CurrentGame) g_CurrentGame->cursor_index = index;
  g_CursorSet.SetCursor(index);
}

void CTemplateMiniGame::ShowElementDialog(TSpriteStates* element) {
  if (element) ShowNote(element->dialog);
}

void CTemplateMiniGame::ShowNote(const std::string& path) {
  if (path.empty()) return;
  auto* dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(kHudLayer, "hint_obj_dialog"));
  if (!dialog) return;
  // The dialog is filled before it is shown. An empty path or a missing dialog ends the call
  // earlier without any effect.
  static_cast<void>(ShowObjectDescriptionOf(dialog, path));
  dialog->Show();
}

void CTemplateMiniGame::SetElementState(TSpriteStates* element, int i) {
  if (!element || i < 0 || static_cast<size_t>(i) >= element->states_sprites.size()) return;
  // State 0 is the first sprite as resolved, which stays shown again after
  // another state stood in its place.
  element->states_sprites.front() =
      i == 0 ? element->first_state_sprite : element->states_sprites[static_cast<size_t>(i)];
  element->state_number = i;
}

void CTemplateMiniGame::PrepareElements(std::vector<TSpriteStates>& elements) {
  for (TSpriteStates& e : elements) {
    // The live angle starts at the described rotation and changes on its own from there; rotate
    // keeps the described value.
    e.angle = e.rotate;
    e.start_position = e.position;
    ResolveList(e.States, e.states_sprites, e);
    ResolveList(e.States_Over, e.over_sprites, e);
    ResolveList(e.States_Press, e.press_sprites, e);
    ResolveList(e.States_Finished, e.finished_sprites, e);
    // Must follow the resolving of States and come before any SetElementState, which overwrites
    // slot 0.
    e.first_state_sprite = e.states_sprites.empty() ? nullptr : e.states_sprites.front();
    e.icon_sprite = g_WorldObjectRegistry.GetLocationSprite(e.icon_spt);
    e.drop_sprite = g_WorldObjectRegistry.GetLocationSprite(e.drop_spt);
    e.hit_sprite = g_WorldObjectRegistry.GetLocationSprite(e.mask_spt);
  }
}

// The base reads the description first, since the names resolved below come from it. The elements
// are prepared even when the load failed, and the result still reports the failure.
bool CTemplateMiniGame::LoadDescription(const char* path) {
  // A reload starts the elements' emitters afresh.
  DeleteElementEmitters();
  const bool loaded = CFindWords::LoadDescription(path);
  PrepareElements(desc.Sprites_Desc_States);
  PrepareElements(desc.Second_Sprites_Desc_States);
  if (!desc.Sprites_Desc_States.empty() || !desc.Second_Sprites_Desc_States.empty()) {
    mask_boiler_sprite = g_WorldObjectRegistry.GetLocationSprite(desc.mask_boiler);
    g_ParticleManager.Delete(desc.user_particle1_id);
    g_ParticleManager.Delete(desc.user_particle2_id);
    desc.user_particle1_id =
        desc.user_particle1.empty() ? -1 : g_ParticleManager.Create(desc.user_particle1.c_str());
    desc.user_particle2_id =
        desc.user_particle2.empty() ? -1 : g_ParticleManager.Create(desc.user_particle2.c_str());
  }
  check_button = g_GuiManager.GetDialog(kHudLayer, "template_btn");
  if (loaded && check_button) {
    check_button->Release();
    // The order of the pictures counts: inactive, active, over.
    for (const std::string* name : {&board.inactive_image, &board.active_image, &board.over_image})
      check_button->AddSpriteState(g_WorldObjectRegistry.GetLocationSprite(*name));
    const engVector at = board.field_data.position + board.check_button_pos;
    check_button->Move(at.x, at.y);
    check_button->SetVisible(true);
    check_button->SetEnabled(true);
  }
  // A game that needs no check keeps the button but parks it far off the screen, so the code that
  // shows and draws it needs no special case.
  if (!desc.CheckButtonNeed && check_button) check_button->Move(kOffScreen, 0.0f);
  over_back_sprite = g_WorldObjectRegistry.GetLocationSprite(board.over_back_image);
  return loaded;
}

bool CTemplateMiniGame::RestoreFromRecord(const TGameProgress* record, bool /*replay*/) {
  if (!record) return false;
  // The description comes from the game record, never from a text of the save.
  if (!game_desc || !LoadDescription(game_desc->path.c_str())) return false;
  // Comes after LoadDescription, which has just put the elements at their starting places; the
  // other way round the saved state would be lost. The solved flag is worked out even if the state
  // could not be read, and then reflects what the elements hold.
  const bool ok = LoadState(record->initial_scene_text.c_str());
  solved = IsSolved();
  return ok;
}

void CTemplateMiniGame::OnCheckButton() {
  if (desc.CheckButtonNeed) solved = IsSolved();
}

bool CTemplateMiniGame::GetOverlaySprite(engQuadSprite** sprite, float* x, float* y) {
  return CPuzzleGame::GetOverlaySprite(sprite, x, y);
}

// The elements are stepped before IsSolved is asked, so a change made in this frame counts at
// once. With a needed check button the flag keeps its value from before the base update, and only
// OnCheckButton changes it.
void CTemplateMiniGame::Update(float dt) {
  g_ParticleManager.UpdateEmitter(dt, desc.user_particle1_id);
  g_ParticleManager.UpdateEmitter(dt, desc.user_particle2_id);
  const bool wasSolved = solved;
  CFieldMiniGame::Update(dt);
  // The field base flags a window without scene objects solved; a game that
  // waits for its check button changes the flag only on the press.
  if (desc.CheckButtonNeed && check_button) solved = wasSolved;
  UpdateElements(dt);
  // Without its button a game that waits for the check could never end: it
  // follows IsSolved like any other.
  if (!desc.CheckButtonNeed || !check_button) solved = IsSolved();
  if (check_button) check_button->SetAlpha(WindowAlpha());
}

// Kinds run from 0 idle to 1 under the mouse, to 2 pressed and then to 3 when the element is at
// its target or back to 0 when it is not; kind 5 goes back to 0 on a fresh press. Each change
// restarts the fade, and most steps wait for it to settle so that pictures do not jump.
void CTemplateMiniGame::UpdateElements(float dt) {
  const bool held = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  // True only in the frame in which the button goes down, so holding it and sliding over an
  // element does not press it.
  const bool freshPress = held && !button_held_last_frame;
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  const engVector mouse(mx, my);

  for (auto& [emitter, left] : running_emitters) g_ParticleManager.UpdateEmitter(dt, emitter);
  // An entry stays until its emitter is no longer alive, not merely stopped, so the last particles
  // can play out.
  running_emitters.erase(std::remove_if(running_emitters.begin(), running_emitters.end(),
                                        [](const std::pair<int, float>& entry) {
                                          return !g_ParticleManager.IsAlive(entry.first);
                                        }),
                         running_emitters.end());

  auto& elements = desc.Sprites_Desc_States;
  for (size_t n = elements.size(); n-- > 0;) {
    TSpriteStates& e = elements[n];
    const int i = static_cast<int>(n);
    AdvanceFade(e);
    if (e.states_sprites.empty()) continue;
    engQuadSprite* test = TestSpriteOf(e);
    if (!test) continue;
    const bool hit = ElementHit(e, test, mouse, 0.0f);
    const bool settled = e.fade == kSettled;
    switch (e.kind) {
      case 0: {
        bool exclusive = true;
        // In a game with target places an element lights up only while the others are all in kind
        // 0, so two cannot react to the mouse at once.
        if (HasTargetPlaces())
          for (size_t m = elements.size(); m-- > 0;)
            if (m != n && elements[m].kind != 0) {
              exclusive = false;
              break;
            }
        if (IsAcceptingInput() && hit && exclusive && settled) {
          if (IsElementActive(&e)) {
            ChangeKind(e, 1);
          } else {
            // An element that is not active does not light up. It only offers its cursor and, on a
            // fresh press, its note.
            SetElementCursor(&e);
            if (freshPress) ShowElementDialog(&e);
          }
        }
        break;
      }
      case 1:
        if (!hit) {
          // When the mouse leaves early, the element first finishes fading in and goes back only
          // then.
          if (settled) ChangeKind(e, 0);
        } else if (freshPress) {
          ChangeKind(e, 2);
        }
        break;
      case 2:
        e.press_timer -= dt;
        // The press lasts until its timer has run out, the fade has settled and the button is up.
        // If input is no longer accepted, a held button does not keep it pressed.
        if (e.press_timer > 0.0f || !settled || (held && IsAcceptingInput())) break;
        if (IsElementAtTarget(i)) {
          ChangeKind(e, 3);
          StartElementParticle(board.field_data.position + e.position, &e);
        } else {
          ChangeKind(e, 0);
        }
        // The hook runs after the kind has changed, so a derived game already sees 3 for an
        // element at its target and 0 for one that is not.
        if (IsAcceptingInput()) OnElementPressed(i);
        break;
      case 5:
        if (freshPress) ChangeKind(e, 0);
        break;
      default:
        break;
    }
  }

  for (auto& [emitter, left] : running_emitters) {
    left -= dt;
    if (left <= dt) g_ParticleManager.Stop(emitter, false);
  }
  // Has to stay after the loop: the next call compares against this value to tell a fresh press
  // from a held button.
  button_held_last_frame = held;
}

void CTemplateMiniGame::StartElementParticle(const engVector& position, TSpriteStates* element) {
  if (!element) return;
  // The emitter is made at the first start and reused afterwards, until DeleteElementEmitters sets
  // it back to -1.
  if (element->emitter == -1 && !element->particle_fx.empty())
    element->emitter = g_ParticleManager.Create(element->particle_fx.c_str());
  if (element->emitter != -1) {
    g_ParticleManager.Start(element->emitter);
    const engVector at = position + element->particle_fx_delta;
    g_ParticleManager.SetPosition(element->emitter, &at, true);
  }
  running_emitters.emplace_back(element->emitter, desc.particle_effect_time);
}

void CTemplateMiniGame::DrawElement(TSpriteStates& e, engQuadSprite* a, engQuadSprite* b,
                                    bool freePass) {
  engVector place = e.position;
  // In collect mode the element is drawn at collect_position, which is why the loaders set both
  // positions together.
  if (IsCollectMode() && (e.collect_position - e.position).Length() > 0.001f)
    place = e.collect_position;
  const engVector at = board.field_data.position + place;
  const int window = WindowAlpha();
  // A free element whose old and new kinds share one picture is drawn once at the window's alpha.
  // Through the fade it would vanish and come back at each change of kind.
  if (freePass && a == b) {
    const uint32_t colour = White(window);
    DrawSpriteEx(a, at.x, at.y, e.angle, 1.0f, 0.0f, &colour, nullptr);
    return;
  }
  // The new picture gains what the old one loses, both capped by the window. A fade of 100 in an
  // open window gives 100 and 155; with the window at 60 both are drawn at 60.
  const uint32_t colourA = White(std::min(static_cast<int>(e.fade), window));
  const uint32_t colourB = White(std::min(static_cast<int>(kSettled - e.fade), window));
  DrawSpriteEx(a, at.x, at.y, e.angle, 1.0f, 0.0f, &colourA, nullptr);
  if (b && b != a) DrawSpriteEx(b, at.x, at.y, e.angle, 1.0f, 0.0f, &colourB, nullptr);
}

void CTemplateMiniGame::Render() {
  if (check_button) {
    if (game_desc && QueryGameProgressState(game_desc->n) == 0) {
      check_button->SetVisible(false);
      check_button->SetEnabled(false);
    } else if (!IsCompleted()) {
      check_button->SetVisible(true);
      check_button->SetEnabled(true);
    }
  }
  auto& elements = desc.Sprites_Desc_States;
  // Placed elements are drawn in the first pass and free ones in the second, so a loose piece lies
  // above those already home. The shown flag matters only for free elements.
  for (const bool freePass : {false, true})
    for (size_t n = 0; n < elements.size(); ++n) {
      TSpriteStates& e = elements[n];
      if (!IsElementVisible(static_cast<int>(n)) || e.states_sprites.empty() ||
          IsPlaced(e) == freePass)
        continue;
      if (freePass && !e.shown) continue;
      ResetStateIndex(e);
      engQuadSprite* a = SpriteOfKind(e, e.kind);
      engQuadSprite* b = SpriteOfKind(e, e.previous_kind);
      // A derived game can refuse an element here to draw it itself, as the strange puzzle does
      // with the piece it holds.
      if (a && CanPickElement(&e)) DrawElement(e, a, b, freePass);
    }
  const engVector& origin = board.field_data.position;
  const int window = WindowAlpha();
  if (mask_sprite) {
    const uint32_t colour = White(std::min(static_cast<int>(mask_alpha), window));
    const engVector at = origin + desc.mask_position;
    DrawSpriteEx(mask_sprite, at.x, at.y, 0.0f, 1.0f, 0.0f, &colour, nullptr);
  }
  // Particles come after the elements and the mask but before the over-back picture, which
  // therefore covers them.
  for (const auto& [emitter, left] : running_emitters)
    g_ParticleManager.Render(emitter, &window, false);
  if (over_back_sprite) {
    const uint32_t colour = White(window);
    const engVector at = origin + board.over_back_position;
    DrawSpriteEx(over_back_sprite, at.x, at.y, 0.0f, 1.0f, 0.0f, &colour, nullptr);
  }
  if (check_button && check_button->IsVisible()) check_button->Render();
}

bool CTemplateMiniGame::FieldOnlyInit() {
  static_cast<void>(CFieldMiniGame::Init());  // answers true
  return true;
}

void CTemplateMiniGame::SharedRenderElements() {
  const uint32_t colour = White(static_cast<int>(g_WindowOpenness));
  const engVector& origin = board.field_data.position;
  // A plain drawing without kinds, fades or passes: slot 0 of each element in list order, which is
  // also the slot that SetElementState fills.
  for (const TSpriteStates& e : desc.Sprites_Desc_States) {
    if (e.states_sprites.empty() || !e.states_sprites.front()) continue;
    const engVector at = origin + e.position;
    DrawSpriteEx(e.states_sprites.front(), at.x, at.y, e.angle, e.scale, e.scale, &colour, nullptr);
  }
}

std::string CTemplateMiniGame::SharedSaveElementPositions() const {
  // Values are stored by list position alone, without names, so a saved text fits only while the
  // description keeps its elements in the same order.
  TSerializeEngVectorArray state;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) state.eng_vec_array.push_back(e.position);
  return WriteStateText(state);
}

std::string CTemplateMiniGame::SharedSaveFirstStates() const {
  TSerializeIntArray state;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) state.int_array.push_back(e.first_state);
  return WriteStateText(state);
}

std::string CTemplateMiniGame::SharedSaveAngles() const {
  TSerializeFloatArray state;
  for (const TSpriteStates& e : desc.Sprites_Desc_States) state.float_array.push_back(e.angle);
  return WriteStateText(state);
}

namespace {

bool WithinSavedRange(float value) {
  return std::fabs(value) <= CTemplateMiniGame::kMaxSavedCoordinate;  // NaN fails too
}

}  // namespace

// Every value to be used is checked before the first is applied, so a text with one bad coordinate
// leaves the elements unchanged. Only the shorter of the two lists counts: with five elements and
// three saved positions, the last two stay where they are.
bool CTemplateMiniGame::SharedLoadElementPositions(const char* text) {
  TSerializeEngVectorArray state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  auto& elements = desc.Sprites_Desc_States;
  const size_t count = std::min(elements.size(), state.eng_vec_array.size());
  for (size_t i = 0; i < count; ++i)
    if (!WithinSavedRange(state.eng_vec_array[i].x) || !WithinSavedRange(state.eng_vec_array[i].y))
      return false;
  for (size_t i = 0; i < count; ++i)
    elements[i].position = elements[i].collect_position = state.eng_vec_array[i];
  return true;
}

// Works in the same two rounds as the positions, so angles are taken over either together or not
// at all.
bool CTemplateMiniGame::SharedLoadAngles(const char* text) {
  TSerializeFloatArray state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  auto& elements = desc.Sprites_Desc_States;
  const size_t count = std::min(elements.size(), state.float_array.size());
  for (size_t i = 0; i < count; ++i)
    if (!WithinSavedRange(state.float_array[i])) return false;
  for (size_t i = 0; i < count; ++i) elements[i].angle = state.float_array[i];
  return true;
}

// True means that a step was taken and the target is still ahead. A step that would cover the rest
// is not taken: from 0 to 1 by 0.4 the value goes to 0.4 and 0.8, and the third call returns false
// with 0.8 left. The caller sets the exact target itself, and taken is written only when the value
// moved.
bool CTemplateMiniGame::StepAngleTowards(float& value, float target, float step, float* taken) {
  if (value == target) return false;
  if (step / std::fabs(target - value) >= 1.0f) return false;
  const float signedStep = target > value ? step : -step;
  value += signedStep;
  if (taken) *taken = signedStep;
  if ((signedStep > 0.0f && value >= target) || (signedStep < 0.0f && value <= target)) {
    value = target;
    return false;
  }
  return true;
}

// Whole turns are removed first, then the angle is cut to hundredths, and a negative rest is
// lifted by one turn: 7.0 becomes 0.71 and -1.0 becomes about 5.28. The result lies from 0 up to
// just under a full turn.
void CTemplateMiniGame::NormalizeAngle(float& angle) {
  constexpr float kTurn = 6.2831855f, kPi = 3.1415927f;
  angle = angle - std::trunc(angle / kTurn) * 2.0f * kPi;
  angle = std::trunc(angle * 100.0f) / 100.0f;
  if (angle < 0.0f) angle += kTurn;
}

// Engine time in whole milliseconds, rounded, so 2.5 seconds give 2500. Without an engine it is 0,
// and differences between two calls are then 0 as well.
int64_t CTemplateMiniGame::NowMs() {
  return g_Engine ? static_cast<int64_t>(
                        std::llround(static_cast<double>(g_Engine->Timer_GetTotalTime()) * 1000.0))
                  : 0;
}

// Does nothing when the menu or its hint button is missing. Unlocking writes the normal state,
// whatever state the button had before it was locked.
void CTemplateMiniGame::LockHintButton(bool locked) {
  auto* menu = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(kHudLayer, "right_menu"));
  if (auto* hint = menu ? dynamic_cast<CButton*>(menu->FindChild("ButtonHint")) : nullptr)
    hint->WriteButtonState(locked ? BS_DISABLED : BS_NORMAL);
}
