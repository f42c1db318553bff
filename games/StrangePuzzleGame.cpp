/*
 * Runs a puzzle of loose pieces as a small state machine on drag_state. Update picks a piece on a
 * press, moves it by the mouse's travel and hands it to Drop, which turns it, snaps it home or
 * leaves it where it lies. The input is handled before the template's Update, because that one
 * asks IsSolved, which stays false as long as a piece is held. Positions are saved, angles are
 * not, so LoadState has to straighten the pieces that are already home.
 */
#include "games/StrangePuzzleGame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/player/DeveloperFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/EngineTypes.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "games/GameType.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "world/WindowState.h"
#include "xml/MiniGameState.h"
#include "xml/SerializeArrays.h"

namespace {

constexpr int kLeftButton = 1;
// Four quarter turns of 1.57 add up to 6.28. The limit lies a little below that, so float rounding
// in the sum cannot keep the fourth turn from wrapping back to about 0.
constexpr float kQuarterTurn = 1.57f, kFullTurn = 6.28f, kTurnLimit = 6.27f;
constexpr float kHintSeconds = 3.0f;
constexpr float kSnapAlpha = 0.2f;

// The window's openness becomes the alpha byte over plain white, so pictures fade with the window
// without being tinted; 128 gives 0x80FFFFFF.
uint32_t WindowWhite() {
  return (static_cast<uint32_t>(std::clamp(g_WindowOpenness, 0, 255)) << 24) | 0xFFFFFFu;
}

// The cast cuts toward zero, so an angle counts as unturned when it is less than 0.01 from 0. That
// absorbs the tiny remainder left after four quarter turns, while one quarter turn gives 157 and
// fails.
bool Unturned(const TSpriteStates& piece) { return static_cast<int>(piece.angle * 100.0f) == 0; }

}  // namespace

CStrangePuzzleGame::CStrangePuzzleGame() { game_type = GAME_STRANGE_PUZZLE_GAME; }

bool CStrangePuzzleGame::Init() {
  static_cast<void>(CFieldMiniGame::Init());  // answers true
  return true;
}

bool CStrangePuzzleGame::IsNearTarget(const TSpriteStates& piece) {
  return (piece.need_position - piece.position).Length() <= piece.min_length;
}

bool CStrangePuzzleGame::IsElementAtTarget(int index) {
  const auto& pieces = desc.Sprites_Desc_States;
  if (index < 0 || static_cast<size_t>(index) >= pieces.size()) return false;
  // A piece a quarter turn off its target does not fit, however near it lies.
  const TSpriteStates& piece = pieces[static_cast<size_t>(index)];
  return IsNearTarget(piece) && Unturned(piece);
}

// A held piece blocks the win even while it passes over its target; it has to be dropped first. An
// empty piece list counts as solved.
bool CStrangePuzzleGame::IsSolved() {
  if (drag_state != 0) return false;
  for (int i = 0; i < static_cast<int>(desc.Sprites_Desc_States.size()); ++i)
    if (!IsElementAtTarget(i)) return false;
  return true;
}

TSpriteStates* CStrangePuzzleGame::FindElementToPickAt(const engVector& point) {
  const engVector& origin = board.field_data.position;
  for (TSpriteStates& piece : desc.Sprites_Desc_States) {
    if (piece.mutex != 0) continue;
    // The offset from the piece is turned by minus its angle. With an angle of 1.57 a point 10
    // below the piece, d = (0, 10), becomes about (10, 0) in the picture's own frame.
    const engVector d = point - origin - piece.position;
    const float c = std::cos(piece.angle), s = std::sin(piece.angle);
    const engVector turned(c * d.x + s * d.y, -s * d.x + c * d.y);
    // The point is already turned back into the picture's own frame: testing
    // it against the picture turned by rotate again would miss a piece that
    // starts turned where it is drawn.
    if (!ElementHit(piece, TestSpriteOf(piece), origin + piece.position + turned, 0.0f)) continue;
    // A piece that lies exactly home with angle 0 is fixed. The search goes on past it, so a loose
    // piece further on in the list can still be taken.
    if (piece.angle != 0.0f || piece.position != piece.need_position) return &piece;
  }
  return nullptr;
}

int CStrangePuzzleGame::FinishPlacedElements() {
  auto& pieces = desc.Sprites_Desc_States;
  for (size_t i = 0; i < pieces.size(); ++i) {
    TSpriteStates& piece = pieces[i];
    // A piece waits until its running fade has settled at 255 before it turns finished, so a
    // crossfade is not cut short; kind 5 does not wait. The new fade starts at 0 with the old kind
    // kept as the one fading out.
    if (IsElementAtTarget(static_cast<int>(i)) && piece.kind != 3 &&
        (piece.fade == 255.0f || piece.kind == 5)) {
      piece.previous_kind = piece.kind;
      piece.fade = 0.0f;
      piece.kind = 3;
    }
  }
  return static_cast<int>(pieces.size());
}

int CStrangePuzzleGame::FindElementUnderMouse() {
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  auto& pieces = desc.Sprites_Desc_States;
  // Runs from the end of the list because later pieces are drawn over earlier ones. Fades move
  // only for the pieces visited, so those before the one that is hit keep theirs.
  for (size_t n = pieces.size(); n-- > 0;) {
    TSpriteStates& piece = pieces[n];
    static_cast<void>(MoveTowardsValue(&piece.fade, 255.0f, 1000.0f));
    if (piece.fade == 255.0f) piece.previous_kind = piece.kind;
    engQuadSprite* test = TestSpriteOf(piece);
    if (!test) continue;
    if (ElementHit(piece, test, engVector(mx, my), 0.0f)) return static_cast<int>(n);
  }
  return -1;
}

void CStrangePuzzleGame::PlaySound(const std::string& name) const {
  if (name.empty()) return;
  // The volume comes from the profile's options, so without a current profile nothing is played.
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    static_cast<void>(
        g_SoundManager.Play(name.c_str(), false, profile->options.sound_volume, true));
}

// The caller must make sure that held_element is set. Both ways out clear it together with
// drag_state, which lets IsSolved and the next pick work again.
void CStrangePuzzleGame::Drop(bool dragMode) {
  TSpriteStates& piece = *held_element;
  // In drag mode a release at the exact place of the pick counts as a click and turns the piece a
  // quarter. Any movement left over makes it a drop, and without drag mode a piece is not turned
  // here at all.
  if (dragMode && piece.position == pick_position) {
    piece.angle += kQuarterTurn;
    if (piece.angle >= kTurnLimit) piece.angle -= kFullTurn;
    PlaySound(piece.user_sound_rotate);
    drag_state = 0;
    held_element = nullptr;
    pick_position = engVector();
    return;
  }
  bool snaps = false;
  // Only an unturned piece can snap. Its first picture is compared with the finished one at the
  // target, or with itself there if no finished picture exists, so the needed closeness depends on
  // the visible shape and not on min_length.
  if (!piece.states_sprites.empty() && Unturned(piece)) {
    engQuadSprite* own = piece.states_sprites.front();
    engQuadSprite* home = piece.finished_sprites.empty() ? own : piece.finished_sprites.front();
    snaps = SpritesOverlapByAlpha(own, piece.position.x, piece.position.y, home,
                                  piece.need_position.x, piece.need_position.y, 0, kSnapAlpha);
  }
  if (snaps) {
    piece.position = piece.need_position;
    StartElementParticle(board.field_data.position + piece.position, &piece);
    PlaySound(piece.user_sound1);
  } else {
    PlaySound(piece.user_sound2);
  }
  drag_state = 0;
  held_element = nullptr;
}

void CStrangePuzzleGame::Update(float dt) {
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  const engVector mouse(mx, my);
  const bool held = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  const bool wentDown = g_Engine && g_Engine->Input_KeyWentDown(kLeftButton);
  const bool wentUp = g_Engine && g_Engine->Input_KeyWentUp(kLeftButton);
  const bool dragMode = desc.type_no_demo;

  // Picking and dropping sit in separate branches, so the press that picks a piece up cannot also
  // drop it in the same frame when the piece is carried without holding the button.
  if (drag_state == 0) {
    FinishPlacedElements();
    if (wentDown) {
      held_element = FindElementToPickAt(mouse);
      if (held_element) {
        if (held_element->angle == 0.0f && held_element->position == held_element->need_position) {
          held_element = nullptr;
        } else {
          drag_state = 1;
          last_mouse = mouse;
          pick_position = held_element->position;
        }
      }
    }
  } else if (held_element) {
    if (!dragMode || held) {
      // Adding the mouse's travel keeps the point where the piece was grabbed under the cursor. A
      // piece at (100, 50) with the mouse going from (10, 10) to (14, 12) moves to (104, 52).
      held_element->position = held_element->position + (mouse - last_mouse);
      last_mouse = mouse;
    }
    if (dragMode ? wentUp : wentDown) Drop(dragMode);
  } else {
    drag_state = 0;  // nothing to carry
  }

  hint_effect_time -= dt;
  if (hint_effect_time < 0.0f) {
    g_ParticleManager.Stop(hint_emitter, false);
    g_ParticleManager.Stop(hint_emitter2, false);
  }
  CTemplateMiniGame::Update(dt);
  // Comes after the template's Update, which can set a cursor too, so the piece that can be picked
  // has the last word. With no such piece the cursor is left alone.
  SetElementCursor(FindElementToPickAt(mouse));
}

void CStrangePuzzleGame::OnHintButton() {
  // Both emitters are stopped first, so a second press starts the hint afresh, and with no piece
  // away from its target they simply stay stopped. The two points set below reach the emitters in
  // Render.
  g_ParticleManager.Stop(hint_emitter, true);
  g_ParticleManager.Stop(hint_emitter2, true);
  hint_effect_time = kHintSeconds;
  std::vector<TSpriteStates*> away;
  for (size_t i = 0; i < desc.Sprites_Desc_States.size(); ++i)
    if (!IsElementAtTarget(static_cast<int>(i))) away.push_back(&desc.Sprites_Desc_States[i]);
  if (away.empty()) return;
  const int n = static_cast<int>(away.size());
  const int chosen = g_Engine ? std::clamp(g_Engine->Random_IntInRange(0, n - 1), 0, n - 1) : 0;
  const TSpriteStates& piece = *away[static_cast<size_t>(chosen)];
  engVector offset;
  if (!piece.states_sprites.empty() && piece.states_sprites.front())
    offset = engVector(piece.states_sprites.front()->width / 2.0f,
                       piece.states_sprites.front()->height / 2.0f);
  hint_point = board.field_data.position + piece.position + offset;
  hint_target_point = board.field_data.position + piece.need_position;
  g_ParticleManager.Start(hint_emitter);
  g_ParticleManager.Start(hint_emitter2);
}

std::string CStrangePuzzleGame::SaveState() {
  TSerializeEngVectorArray state;
  for (const TSpriteStates& piece : desc.Sprites_Desc_States)
    state.eng_vec_array.push_back(piece.position);
  return WriteStateText(state);
}

bool CStrangePuzzleGame::LoadState(const char* text) {
  TSerializeEngVectorArray state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  auto& pieces = desc.Sprites_Desc_States;
  const size_t count = std::min(pieces.size(), state.eng_vec_array.size());
  for (size_t i = 0; i < count; ++i) {
    TSpriteStates& piece = pieces[i];
    piece.position = piece.collect_position = state.eng_vec_array[i];
    // The angle is not in the saved text and starts at the piece's described rotation. Without
    // this a piece saved at its target could come back turned and no longer count as placed.
    if (piece.position == piece.need_position) piece.angle = 0.0f;
  }
  return true;
}

void CStrangePuzzleGame::Render() {
  CFieldMiniGame::Render();
  CTemplateMiniGame::Render();
  g_ParticleManager.SetPosition(hint_emitter, &hint_point, true);
  g_ParticleManager.SetPosition(hint_emitter2, &hint_target_point, true);
  RenderHintEmitters(std::clamp(g_WindowOpenness, 0, 255));
  // The template's Render passes over the held piece, because CanPickElement refuses it. It is
  // drawn here instead, last and with its press picture, so that it lies above the others.
  if (!held_element) return;
  TSpriteStates& piece = *held_element;
  const int i = piece.state_index;
  if (i < 0 || static_cast<size_t>(i) >= piece.press_sprites.size()) return;
  engQuadSprite* sprite = piece.press_sprites[static_cast<size_t>(i)];
  if (!sprite) return;
  const uint32_t colour = WindowWhite();
  const engVector& origin = board.field_data.position;
  DrawSpriteEx(sprite, origin.x + piece.position.x, origin.y + piece.position.y, piece.angle, 1.0f,
               0.0f, &colour, nullptr);
  if (g_DevToggleTab) {
    engQuadSprite* target = static_cast<size_t>(i) < piece.finished_sprites.size() &&
                                    piece.finished_sprites[static_cast<size_t>(i)]
                                ? piece.finished_sprites[static_cast<size_t>(i)]
                                : sprite;
    // The developer view adds the target's picture in additive blend. The blend belongs to the
    // sprite and not to the draw call, so it has to be set back before the sprite is drawn
    // elsewhere.
    target->quad.blend = BLEND_ALPHAADD;
    DrawSpriteEx(target, origin.x + piece.need_position.x, origin.y + piece.need_position.y,
                 piece.angle, 1.0f, 0.0f, &colour, nullptr);
    target->quad.blend = BLEND_ALPHABLEND;
  }
}
