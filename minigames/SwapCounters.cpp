/*
 * Exchanges two picked elements by gliding them into each other's place. OnElementPressed stores
 * the picks and, on the second, the crossed targets; Update then moves both until neither has
 * further to go and clears the picks. second is set only while an exchange runs, which is how
 * further presses are turned away. Render and SaveState read the same picks, for placing the
 * trails and for finishing the positions.
 */
#include "minigames/SwapCounters.h"

#include <algorithm>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "games/GameType.h"
#include "media/ParticleManager.h"
#include "minigames/TurningLimits.h"
#include "world/WindowState.h"

namespace {

constexpr int kLeftButton = 1;

}  // namespace

CSwapCounters::CSwapCounters() { game_type = GAME_SWAP_COUNTERS; }

CSwapCounters::~CSwapCounters() {
  g_ParticleManager.Delete(trail1);
  g_ParticleManager.Delete(trail2);
}

bool CSwapCounters::Init() {
  static_cast<void>(CFieldMiniGame::Init());  // answers true
  // Init can run again, so emitters from an earlier run go before their handles are overwritten.
  g_ParticleManager.Delete(trail1);
  g_ParticleManager.Delete(trail2);
  if (!desc.user_particle2.empty()) {
    trail1 = g_ParticleManager.Create(desc.user_particle2.c_str());
    trail2 = g_ParticleManager.Create(desc.user_particle2.c_str());
  }
  return true;
}

bool CSwapCounters::LoadDescription(const char* path) {
  const bool loaded = CStrangePuzzleGame::LoadDescription(path);
  // The picks index the element list that the load has just dealt with, so old ones must not carry
  // over.
  first = second = -1;
  exchanging = false;
  if (loaded &&
      RefusedBeyondSavedRange(desc.Sprites_Desc_States, true, "Swap counters", "element", path))
    return false;
  return loaded;
}

float CSwapCounters::Speed() const {
  // A speed of 0 (or one away from the target) would never finish an
  // exchange, and no press is taken while one runs.
  return desc.coeff_swap > 0.0f ? desc.coeff_swap : 1.0f;
}

// Pairs first with trail1 and second with trail2, and skips a pick that is unset or outside the
// list.
void CSwapCounters::PlaceTrails(bool moveParticles) {
  auto& elements = desc.Sprites_Desc_States;
  const engVector& origin = board.field_data.position;
  for (const auto& [pick, trail] : {std::pair{first, trail1}, std::pair{second, trail2}}) {
    if (pick < 0 || static_cast<size_t>(pick) >= elements.size()) continue;
    const engVector at =
        origin + elements[static_cast<size_t>(pick)].position + desc.user_particle_fx_delta;
    g_ParticleManager.SetPosition(trail, &at, moveParticles);
  }
}

void CSwapCounters::OnElementPressed(int index) {
  auto& elements = desc.Sprites_Desc_States;
  if (second >= 0 || index < 0 || static_cast<size_t>(index) >= elements.size()) return;
  elements[static_cast<size_t>(index)].kind = kFinished;
  if (first < 0) {
    first = index;
    return;
  }
  // Both targets are taken before either element moves. With the first at (10, 20) and the second
  // at (70, 20), first_target becomes (70, 20) and second_target (10, 20).
  second_target = elements[static_cast<size_t>(first)].position;
  first_target = elements[static_cast<size_t>(index)].position;
  second = index;
  exchanging = true;
  g_ParticleManager.Start(trail1);
  g_ParticleManager.Start(trail2);
  PlaceTrails(true);
}

void CSwapCounters::Update(float dt) {
  CTemplateMiniGame::Update(dt);
  const bool held = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  g_ParticleManager.UpdateEmitter(dt, trail1);
  g_ParticleManager.UpdateEmitter(dt, trail2);
  auto& elements = desc.Sprites_Desc_States;
  if (solved) {
    for (TSpriteStates& e : elements) e.kind = kFinished;
    return;
  }
  if (exchanging) {
    // Gives the exchange up instead of indexing outside the list.
    if (first < 0 || second < 0 || static_cast<size_t>(first) >= elements.size() ||
        static_cast<size_t>(second) >= elements.size()) {
      exchanging = false;
      first = second = -1;
      return;
    }
    TSpriteStates& a = elements[static_cast<size_t>(first)];
    TSpriteStates& b = elements[static_cast<size_t>(second)];
    // Both results are stored before they are tested: joined directly by ||, the second call would
    // be skipped while the first element still moved, and the elements would go one after the
    // other.
    const bool movedA = MovePointTowards(&a.position, &first_target, Speed());
    const bool movedB = MovePointTowards(&b.position, &second_target, Speed());
    if (movedA || movedB) return;
    exchanging = false;
    a.kind = b.kind = 0;
    first = second = -1;
    g_ParticleManager.Stop(trail1, false);
    g_ParticleManager.Stop(trail2, false);
    return;
  }
  // Holding the button on the first pick puts it down, so the next pick counts as a first one
  // again.
  if (held && first >= 0 && FindElementUnderMouse() == first) {
    elements[static_cast<size_t>(first)].kind = 0;
    first = -1;
  }
}

void CSwapCounters::Render() {
  CStrangePuzzleGame::Render();
  if (exchanging) PlaceTrails(false);
  const int alpha = std::clamp(g_WindowOpenness, 0, 255);
  g_ParticleManager.Render(trail1, &alpha, false);
  g_ParticleManager.Render(trail2, &alpha, false);
}

std::string CSwapCounters::SaveState() {
  auto& elements = desc.Sprites_Desc_States;
  // Only positions are saved, so elements caught halfway would be restored there with no exchange
  // left to bring them home. The picks and exchanging stay set; closing the exchange is left to
  // Update.
  if (second >= 0 && first >= 0 && static_cast<size_t>(first) < elements.size() &&
      static_cast<size_t>(second) < elements.size()) {
    elements[static_cast<size_t>(first)].position = first_target;
    elements[static_cast<size_t>(second)].position = second_target;
  }
  return SharedSaveElementPositions();
}
