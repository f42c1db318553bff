// The HUD's time bar with its rising bubbles, and the circle counters.
#include <set>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/SpriteParticles.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "gui/ModalDialogs.h"
#include "media/AnimationLibrary.h"
#include "world/ControllerState.h"
#include "world/controller/CircleCounters.h"
#include "world/controller/GameController.h"
#include "xml/DescriptionFile.h"
#include "xml/GameParams.h"

TCirclesDesc g_CirclesDesc;
// Lists 0 and 1 hold the lights that fade in and out by timer; list 2 holds the open circles,
// whose index is the id that CollectUsedIds reports.
std::vector<TCircleEntry> g_CircleSprites[3];

namespace {

// The last step lands exactly on the target instead of swinging around it: from 250 towards 255
// with a step of 10 gives 255.
float MoveTowards(float value, float target, float step) {
  if (value < target) return value + step >= target ? target : value + step;
  return value - step <= target ? target : value - step;
}

// The limits lose their fractions before the draw, so 1.5 and 4.9 become 1 and 4, and the wait is
// a whole number.
float RandomWait(float low, float high) {
  return static_cast<float>(
      g_Engine->Random_IntInRange(static_cast<int>(low), static_cast<int>(high)));
}

bool RelaxMode() {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile && profile->options.relax_mode;
}

// Draws the bar sprite with its top rows cut, then gives it back its whole
// texture rectangle.
void DrawClipped(engQuadSprite& sprite, float x, float y, float percent, float extraCut) {
  const float tx = sprite.texX, ty = sprite.texY, w = sprite.width, h = sprite.height;
  const float cut = TimeBarCutRows(percent, h, extraCut);
  // The texture's top and the screen position move down by the same number of rows, so what
  // remains stays where it was in the full bar.
  sprite.SetTextureRect(tx, ty + cut, w, h - cut);
  sprite.Render(x, y + cut);
  sprite.SetTextureRect(tx, ty, w, h);
}

}  // namespace

// On a bad index, or before any circles are loaded, it returns false and leaves out untouched.
bool GetCircleCounterPosition(int i, engVector& out) {
  if (i < 0 || static_cast<size_t>(i) >= g_CircleSprites[2].size()) return false;
  const TCircleEntry& entry = g_CircleSprites[2][static_cast<size_t>(i)];
  out =
      engVector(entry.x + g_CirclesDesc.counters_delta.x, entry.y + g_CirclesDesc.counters_delta.y);
  return true;
}

float TimeBarPercent(const CBaseGame* game, bool relax) {
  if (!game || relax) return 100.0f;
  const TGame* record = game->GetGameDesc();
  const float total = record ? static_cast<float>(record->level_time) : 0.0f;
  // A missing level time reads 0: the bar stays full rather than divide.
  if (total <= 0.0f) return 100.0f;
  // With a level time of 200 and 50 elapsed this gives 75; past the level time it would turn
  // negative, hence the clamp below.
  const float p = 100.0f - game->elapsed_time / total * 100.0f;
  return p < 0.0f ? 0.0f : (p > 100.0f ? 100.0f : p);
}

// At 75 percent, a height of 200 and an extra cut of 6, 50 - 6 = 44 rows go. A full bar would give
// -6, which becomes 0.
float TimeBarCutRows(float percent, float h, float extraCut) {
  const float rows = (100.0f - percent) * h / 100.0f - extraCut;
  return rows > 0.0f ? rows : 0.0f;
}

// Widest at half time and zero at both ends: for a width of 80, 50 percent gives 40, while 75 and
// 25 percent both give 20. The result is a distance to either side of the centre, so it stays
// within the width.
float TimeBarSpread(float percent, float w) {
  return percent > 50.0f ? (100.0f - percent) * w / 100.0f : percent * w / 100.0f;
}

bool CGameController::LoadCircles(const char* path) {
  // Set before the checks, so the open circles' delay restarts even when loading fails; in that
  // case the circles loaded earlier stay.
  circle_timer = 3.0f;
  if (!path || !*path) return false;
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs);
  if (!document) return false;
  const TiXmlElement* root = DescriptionRoot(*document, kCirclesDescRoot);
  if (!root) return false;
  TCirclesDesc desc;
  static_cast<void>(ReadFromElement(*root, &desc));  // what was read is used
  g_CirclesDesc = desc;
  // Gives back the old instances and empties the lists; otherwise a second load would add its
  // circles to the earlier ones.
  ReleaseCircleAnimations();
  const std::vector<engVector>* positions[3] = {&desc.Circles1_pos, &desc.Circles2_pos,
                                                &desc.Open_Pos};
  const std::string* names[3] = {&desc.Circle_Light1, &desc.Circle_Light2, &desc.Circle_Open};
  for (int list = 0; list < 3; ++list) {
    for (const engVector& pos : *positions[list]) {
      TCircleEntry entry;
      entry.anim = g_AnimationLibrary.Create(names[list]->c_str());
      // An entry without an animation is still added, so that indices in list 2 keep matching
      // Open_Pos.
      if (entry.anim != -1) {
        g_AnimationLibrary.SetLoop(entry.anim, true);
        static_cast<void>(g_AnimationLibrary.Play(entry.anim, true, true, true));
      }
      entry.x = pos.x;
      entry.y = pos.y;
      entry.timer = RandomWait(desc.min_random_limit_wait, desc.max_random_limit_wait);
      g_CircleSprites[list].push_back(entry);
    }
  }
  return true;
}

void CGameController::ReleaseCircleAnimations() {
  for (std::vector<TCircleEntry>& list : g_CircleSprites) {
    for (TCircleEntry& entry : list)
      static_cast<void>(g_AnimationLibrary.Release(entry.anim, false));  // -1 is no instance
    list.clear();
  }
}

void CGameController::FlagUsedCircles() {
  if (!g_CurrentGame) return;
  std::set<int> used;
  g_CurrentGame->CollectUsedIds(used);
  for (size_t i = 0; i < g_CircleSprites[2].size(); ++i) {
    // Each open circle becomes visible again; those in use then play and vanish in UpdateCircles,
    // while free ones stay shown.
    g_CircleSprites[2][i].active = true;
    g_CircleSprites[2][i].free = used.count(static_cast<int>(i)) == 0;
  }
}

void CGameController::UpdateCircles(float dt) {
  for (int list = 0; list < 2; ++list) {
    for (TCircleEntry& entry : g_CircleSprites[list]) {
      g_AnimationLibrary.Update(entry.anim, dt);
      entry.timer -= dt;
      // State 0 fades in and state 1 fades out; at 500 a second a full fade takes about half a
      // second.
      entry.alpha = MoveTowards(entry.alpha, entry.state == 0 ? 255.0f : 0.0f, 500.0f * dt);
      if (entry.timer > 0.0f) continue;
      if (entry.state == 0) {
        entry.state = 1;
        // The wait limits time the hidden state and the play limits below the shown one.
        entry.timer =
            RandomWait(g_CirclesDesc.min_random_limit_wait, g_CirclesDesc.max_random_limit_wait);
      } else {
        entry.state = 0;
        entry.timer =
            RandomWait(g_CirclesDesc.min_random_limit_play, g_CirclesDesc.max_random_limit_play);
      }
    }
  }
  // A modal dialog holds back only the open circles; the lights above keep running.
  if (HasModalDialogs()) return;
  circle_timer -= dt;
  // Once the delay has run out the timer stays below zero, so later steps pass straight through.
  if (circle_timer > 0.0f) return;
  for (TCircleEntry& entry : g_CircleSprites[2]) {
    if (!entry.active || entry.free) continue;
    g_AnimationLibrary.Update(entry.anim, dt);
    // The flag belongs to the latest Update call, so it has to be read before the next circle is
    // updated.
    if (g_AnimationLibrary.LastUpdateFinished) entry.active = false;
  }
}

void CGameController::RenderCircles() {
  if (g_CurrentGame && !g_CurrentGame->IsMatch3Game()) return;
  // The order sets the overlap: list 1 lies at the bottom and the open circles on top.
  for (int list : {1, 0, 2}) {
    for (const TCircleEntry& entry : g_CircleSprites[list]) {
      if (list == 2 && !entry.active) continue;
      const int alpha = static_cast<int>(entry.alpha);
      g_AnimationLibrary.Render(entry.anim, entry.x, entry.y, 0.0f, nullptr, &alpha);
    }
  }
}

void CGameController::UpdateTimeBar(float dt) {
  if (!time_green_sprite) return;
  const float p = TimeBarPercent(g_CurrentGame, RelaxMode());
  const float y0 = g_GameParams.time_pos.y;
  const float h = time_green_sprite->height;
  // Screen y grows downwards: with y0 10, a height of 200 and 75 percent, the fill starts at 10 +
  // 200 - 150 = 60.
  const float fillTop = y0 + h - h / 100.0f * p;
  for (TTimeBarDrop& drop : time_bar_drops) {
    // A bubble that reaches the surface of the fill stays in the fading state, even if the surface
    // later moves above it.
    if (drop.y <= fillTop) drop.state = 1;
    drop.y = MoveTowards(drop.y, y0, drop.speed * 333.0f * dt);
    if (drop.state == 0) {
      drop.alpha = MoveTowards(drop.alpha, 255.0f, 700.0f * dt);
    } else {
      drop.alpha = MoveTowards(drop.alpha, 0.0f, 850.0f * dt);
      if (drop.alpha <= 0.0f) drop.done = true;
    }
  }
  // Removed after the loop, since erasing inside it would invalidate the iteration.
  std::erase_if(time_bar_drops, [](const TTimeBarDrop& drop) { return drop.done; });
}

void CGameController::DrawTimeBar() {
  if (!time_green_sprite || !time_yellow_sprite) return;
  const float p = TimeBarPercent(g_CurrentGame, RelaxMode());
  const float x0 = g_GameParams.time_pos.x, y0 = g_GameParams.time_pos.y;
  const float w = time_green_sprite->width, h = time_green_sprite->height;
  const float bottom = y0 + h;
  const float centre = x0 + w / 2.0f;
  const float spread = TimeBarSpread(p, w);
  if (bubble_timer <= 0.0f) {
    bubble_timer = g_Engine->Random_FloatInRange(0.0f, 0.815f);
    // The upper bound is itself random, which favours few bubbles: up to 4, and often none.
    const int k = g_Engine->Random_IntInRange(0, g_Engine->Random_IntInRange(0, 4));
    // The check for an empty list also keeps last from becoming -1.
    for (int i = 0; i < k && !bubble_sprites.empty(); ++i) {
      TTimeBarDrop drop;
      const int last = static_cast<int>(bubble_sprites.size()) - 1;
      drop.sprite = bubble_sprites[static_cast<size_t>(g_Engine->Random_IntInRange(0, last))];
      drop.speed = g_Engine->Random_FloatInRange(0.05f, 0.2f);
      drop.x = centre + g_Engine->Random_FloatInRange(-spread, spread);
      drop.y = bottom;
      time_bar_drops.push_back(drop);
    }
  }
  const bool playing = phase == 2 || phase == 3 || phase == 4;
  const CBaseGui* splash = g_GuiManager.GetDialog(2, "exit_splash");
  // Bubbles are made before this test, so they can appear even while the bar isn't drawn.
  if (!playing && !(splash && splash->IsVisible())) return;
  // Yellow goes first with 6 fewer rows cut, so a strip of at most 6 rows shows above the green:
  // at 75 percent of 200 rows the cuts are 44 and 50.
  DrawClipped(*time_yellow_sprite, x0, y0, p, 6.0f);
  DrawClipped(*time_green_sprite, x0, y0, p, 0.0f);
  if (sprite_particles) {
    sprite_particles->MoveTo(g_GameParams.time_particle_pos.x, g_GameParams.time_particle_pos.y);
    sprite_particles->Render();
  }
  for (const TTimeBarDrop& drop : time_bar_drops) {
    if (!drop.sprite) continue;
    // Alpha fills the top byte and white leaves the sprite's own colours unchanged: an alpha of
    // 128 gives 0x80FFFFFF.
    drop.sprite->SetColor((static_cast<uint32_t>(drop.alpha) << 24) | 0x00FFFFFFu);
    drop.sprite->Render(drop.x, drop.y);
  }
  if (time_over_sprite) time_over_sprite->Render(x0, y0);
}
