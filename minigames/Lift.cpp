/*
 * Moves a handle along a painted track and a cabin with it. Loading finds the three pieces by
 * mutex and keeps their indices; Update then either lets the cabin fall or steers the held handle.
 * A step is tried against the track pictures before it is taken, and last_pointer holds the place
 * the pointer was pinned to, so the next motion is measured from there.
 */
#include "minigames/Lift.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "gui/InterfaceSound.h"
#include "minigames/AngleTools.h"
#include "minigames/SlidingTools.h"
#include "minigames/TurningLimits.h"

namespace {

constexpr int kLeftButton = 1;

}  // namespace

CLift::CLift() {
  game_type = GAME_LIFT;
  GetMousePos(&last_pointer.x, &last_pointer.y);
}

TSpriteStates* CLift::At(int index) { return ElementOf(desc.Sprites_Desc_States, index); }

bool CLift::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  cabin = track = handle = held = -1;
  drag_state = 0;
  falling = false;
  const auto& elements = desc.Sprites_Desc_States;
  for (size_t i = 0; i < elements.size(); ++i) {
    if (elements[i].mutex == kCabin) cabin = static_cast<int>(i);
    if (elements[i].mutex == kTrack) track = static_cast<int>(i);
    if (elements[i].mutex == kHandle) handle = static_cast<int>(i);
  }
  active = track >= 0 && handle >= 0 && elements[size_t(track)].states_sprites.size() >= 3 &&
           elements[size_t(handle)].states_sprites.size() >= 3;
  if (RefusedBeyondSavedRange(elements, true, "Lift", "element", path)) return false;
  return loaded;
}

engVector CLift::MoveFor(engVector d) {
  for (float* v : {&d.x, &d.y}) {
    // The whole part is what is compared, so 13.6 passes uncut while 14.2 becomes 13.
    if (std::trunc(*v) > kMaxStep) *v = kMaxStep;
    if (std::trunc(*v) < -kMaxStep) *v = -kMaxStep;
  }
  const float a = angle_tools::Direction(d);
  // Rounds the direction to the nearest quarter turn. An angle of pi/2 gives (2 + 1) * 0.5 = 1.5,
  // sector 1; one just under 2 pi gives about 4.5, sector 4, which shares the default case with
  // sector 0. The sector alone decides the sign, hence the fabs below.
  const int sector = static_cast<int>((a / (angle_tools::kPi / 4.0f) + 1.0f) * 0.5f);
  switch (sector) {
    case 1:
      return {0.0f, std::fabs(d.y)};
    case 2:
      return {-std::fabs(d.x), 0.0f};
    case 3:
      return {0.0f, -std::fabs(d.y)};
    default:
      return {std::fabs(d.x), 0.0f};
  }
}

bool CLift::OnTrack(const engVector& point, int picture) const {
  if (track < 0) return false;
  const TSpriteStates& t = desc.Sprites_Desc_States[size_t(track)];
  if (static_cast<size_t>(picture) >= t.states_sprites.size()) return false;
  return OnPicture(t.states_sprites[size_t(picture)], t.position, point);
}

void CLift::LetGo() {
  SetElementState(At(held), 1);
  held = -1;
  drag_state = 0;
  creaked = false;
}

void CLift::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  if (!active || !g_Engine) return;
  TSpriteStates* box = At(cabin);
  // While the cabin falls the frame ends here, so the handle cannot be grabbed until the cabin is
  // at rest.
  if (falling && box) {
    // Scaled by the frame time; the cabin comes to rest on its start.
    box->position.y += kFall * FrameSteps(dt);
    if (box->position.y >= box->start_position.y) {
      box->position = box->start_position;
      falling = false;
    }
    return;
  }

  engVector pointer;
  GetMousePos(&pointer.x, &pointer.y);
  TSpriteStates* over = HitTestElement(pointer, nullptr);
  SetElementCursor(over);
  const engVector d = pointer - last_pointer;
  const bool down = g_Engine->Input_IsKeyHeld(kLeftButton);

  // The button being down is enough, so a pointer already pressed elsewhere grabs the handle on
  // reaching it.
  if (drag_state == 0 && down && over && over->mutex == kHandle) {
    held = static_cast<int>(over - desc.Sprites_Desc_States.data());
    drag_state = 1;
  }
  TSpriteStates* piece = At(held);
  if (drag_state == 1 && piece && track >= 0 && (d.x != 0.0f || d.y != 0.0f)) {
    const engVector c = piece->position + MoveFor(d);
    // A step that would leave picture 1 is dropped whole; the handle stays put and the pointer is
    // pinned back to it below.
    if (OnTrack(c, 1)) {
      piece->position = c;
      if (box) box->position.y = c.y;
      // The handle creaks as a grab first moves it.
      if (!creaked) PlayInterfaceSound(piece->user_sound1);
      creaked = true;
      if (!OnTrack(c, 2)) {
        if (box) PlayInterfaceSound(box->user_sound1);
        falling = true;
        piece->position = piece->start_position;
        LetGo();
      }
    }
  }
  // Any frame without the button lets the handle go, moved or not.
  if (held >= 0 && !down) LetGo();

  // The handle may have been let go above, so it is looked up again rather than reusing the
  // earlier pointer.
  piece = At(held);
  if (!piece) {
    last_pointer = pointer;
    return;
  }
  last_pointer = PinPointer(board.field_data.position + piece->position);
  SetGameCursor(*this, -1);
  SetElementState(piece, 2);
  // Smaller y is higher: with a min_height of 120, a handle at 119.5 solves the puzzle.
  if (piece->min_height > piece->position.y) solved = true;
}
