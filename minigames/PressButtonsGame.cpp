/*
 * Plays a sequence of elements to the player and then compares the player's presses with it.
 * Loading parses the answer from the description's words and sets the start pause; Update then
 * moves the phase from pause to demonstration to input. A press is appended to a list no longer
 * than the answer and judged at once: a match solves the game, while a full mismatch goes through
 * the flash phase back to the demonstration. With type_no_demo set, the demonstration is passed
 * over and wrong presses bring no verdict.
 */
#include "minigames/PressButtonsGame.h"

#include <algorithm>
#include <cstdlib>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/GeometryMotion.h"
#include "engine/ScreenSize.h"
#include "games/GameType.h"
#include "media/ParticleManager.h"
#include "media/SoundManager.h"
#include "world/WindowState.h"

CPressButtonsGame::CPressButtonsGame() { game_type = GAME_PRESS_BUTTONS_GAME; }

CPressButtonsGame::~CPressButtonsGame() { LockHintButton(false); }

// Cuts at each single blank and always adds the last piece, so the result is never empty: "3 5"
// gives 3 and 5, and "3 " gives 3 and 0.
std::vector<int> CPressButtonsGame::ParseAnswer(const std::string& text) {
  std::vector<int> entries;
  size_t start = 0;
  for (;;) {
    const size_t blank = text.find(' ', start);
    const std::string piece =
        text.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
    // strtol saturates where atoi would overflow; the clamp keeps it an int.
    const long value = std::strtol(piece.c_str(), nullptr, 10);
    // Matters where long is wider than int: 3000000000 becomes 2147483647 there instead of being
    // cut to some other number.
    entries.push_back(static_cast<int>(std::clamp<long>(value, -2147483647L - 1, 2147483647L)));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  return entries;
}

bool CPressButtonsGame::LoadDescription(const char* path) {
  const bool loaded = CTemplateMiniGame::LoadDescription(path);
  answer = ParseAnswer(desc.words);
  pressed.clear();
  phase = START_PAUSE;
  start_pause = desc.type_no_demo ? 0.0f : desc.pause_time;
  demo_position = 0;
  return loaded;
}

bool CPressButtonsGame::IsSolved() {
  // Must come before the comparison, which reads as many entries from pressed as answer has.
  if (pressed.size() < answer.size()) return false;
  if (!std::equal(answer.begin(), answer.end(), pressed.begin())) return false;
  solved = true;
  return true;
}

void CPressButtonsGame::PlayPressSound(int index) {
  auto& elements = desc.Sprites_Desc_States;
  if (index < 0 || static_cast<size_t>(index) >= elements.size()) return;
  const std::string& sound = elements[static_cast<size_t>(index)].press_sound;
  if (sound.empty()) return;
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    static_cast<void>(
        g_SoundManager.Play(sound.c_str(), false, profile->options.sound_volume, true));
}

void CPressButtonsGame::DemonstrateElement(int e) {
  auto& elements = desc.Sprites_Desc_States;
  if (e < 0 || static_cast<size_t>(e) >= elements.size()) return;
  TSpriteStates& element = elements[static_cast<size_t>(e)];
  // An element already of kind 3 keeps its look and gets only the timer and the sound.
  if (element.kind != 3) {
    // Skipped while the element is still of kind 2, because a second ring would otherwise record
    // the pressed look as the one to go back to.
    if (element.kind != 2) element.previous_kind = element.kind;
    element.kind = 2;
    element.fade = 0.0f;
  }
  element.press_timer = desc.wait_press_demo;
  PlayPressSound(e);
}

bool CPressButtonsGame::StillDemonstrating() const {
  const auto& elements = desc.Sprites_Desc_States;
  return std::any_of(answer.begin(), answer.end(), [&](int e) {
    return e >= 0 && static_cast<size_t>(e) < elements.size() &&
           elements[static_cast<size_t>(e)].kind == 2;
  });
}

void CPressButtonsGame::StartVerdict(int emitter) {
  g_ParticleManager.Stop(desc.user_particle1_id, true);
  g_ParticleManager.Stop(desc.user_particle2_id, true);
  g_ParticleManager.Start(emitter);
  verdict_timer = kVerdictSeconds;
}

void CPressButtonsGame::JudgePress() {
  if (IsSolved()) {
    StartVerdict(desc.user_particle2_id);
  } else if (pressed.size() >= answer.size() && !desc.type_no_demo) {
    // The next attempt starts from nothing: for the answer 1 2 3, the presses 1 3 2 are dropped
    // together, and the first press after the replay is again compared with 1. With type_no_demo
    // the list is kept and goes on sliding.
    pressed.clear();
    phase = WRONG;
    flash_half = 0;
    demo_position = 0;
    StartVerdict(desc.user_particle1_id);
  }
}

void CPressButtonsGame::OnElementPressed(int index) {
  pressed.push_back(index);
  // Dropping the oldest press keeps a window of the latest ones. With type_no_demo and the answer
  // 1 2, the presses 1, 1, 2 leave 1 1 and then 1 2, which solves.
  if (pressed.size() > answer.size()) pressed.erase(pressed.begin());
  JudgePress();
  PlayPressSound(index);
}

void CPressButtonsGame::Update(float dt) {
  LockHintButton(!solved);
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  SetElementCursor(HitTestElement(engVector(mx, my), nullptr));

  verdict_timer -= dt;
  if (verdict_timer <= 0.0f) {
    g_ParticleManager.Stop(desc.user_particle1_id, false);
    g_ParticleManager.Stop(desc.user_particle2_id, false);
  }

  switch (phase) {
    case START_PAUSE:
      start_pause -= dt;
      if (start_pause <= 0.0f) phase = DEMO;
      break;
    case DEMO:
      // After a wrong sequence the replay waits here until the wrong effect has died out.
      if (g_ParticleManager.IsAlive(desc.user_particle1_id)) break;
      if (desc.type_no_demo) {
        phase = INPUT;
        break;
      }
      demo_timer -= dt;
      if (demo_timer > 0.0f) break;
      if (static_cast<size_t>(demo_position) < answer.size()) {
        demo_timer = desc.wait_demo_step;
        DemonstrateElement(answer[static_cast<size_t>(demo_position)]);
        // Once this reaches the answer's length the timer is no longer refilled, so after the last
        // step's wait each frame asks whether the rung elements have been released, and input
        // opens when they have.
        ++demo_position;
      } else if (!StillDemonstrating()) {
        phase = INPUT;
        demo_position = 0;
      }
      break;
    case WRONG:
      if (desc.type_no_demo) {
        phase = INPUT;
      } else if (flash_half == 0) {
        // Each half of the flash ends only when the mover reports no more movement and the alpha
        // sits exactly on its end value; the fade out then hands over to the demonstration.
        if (!MoveTowardsValue(&mask_alpha, 255.0f, kFlashSpeed) && mask_alpha == 255.0f)
          flash_half = 1;
      } else if (!MoveTowardsValue(&mask_alpha, 0.0f, kFlashSpeed) && mask_alpha == 0.0f) {
        flash_half = 0;
        phase = DEMO;
      }
      break;
    default:
      break;
  }
  CTemplateMiniGame::Update(dt);
}

void CPressButtonsGame::Render() {
  CFieldMiniGame::Render();
  CTemplateMiniGame::Render();
  // Both verdict effects share this one place, set again on each draw so that they follow the
  // field.
  const engVector at = board.field_data.position + desc.user_particle_fx_delta;
  const int alpha = std::clamp(g_WindowOpenness, 0, 255);
  for (const int emitter : {desc.user_particle1_id, desc.user_particle2_id}) {
    g_ParticleManager.SetPosition(emitter, &at, true);
    g_ParticleManager.Render(emitter, &alpha, false);
  }
}
