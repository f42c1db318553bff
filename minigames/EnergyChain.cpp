/*
 * Works out afresh in each frame which parts of a circuit carry current. After UpdateSafe, Update
 * calls RecomputePower, which clears the old flow and lets Propagate walk from the source;
 * Propagate asks Touch, which remembers the answers of Overlap. Here target_lit only goes from
 * false to true, so a chain that loses its power later stays solved.
 */
#include "minigames/EnergyChain.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/TexturePixels.h"
#include "games/GameType.h"

namespace {

// Null when state_index names no picture, which Overlap takes as no contact.
engQuadSprite* CurrentPicture(const TSpriteStates& e) {
  const int i = e.state_index;
  return i >= 0 && static_cast<size_t>(i) < e.states_sprites.size()
             ? e.states_sprites[static_cast<size_t>(i)]
             : nullptr;
}

}  // namespace

CEnergyChain::CEnergyChain() { game_type = GAME_ENERGY_CHAIN; }

bool CEnergyChain::LoadDescription(const char* path) {
  // The answers are filed under element and picture numbers, which can stand for other pictures
  // and places after a new load.
  m_Known.clear();
  if (!COpenSafeGame::LoadDescription(path)) return false;
  const auto& elements = desc.Sprites_Desc_States;
  auto refuse = [&](const std::string& why) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Energy chain description %s refused: %s", path, why.c_str());
    return false;
  };
  // The limit also bounds the recursion in Propagate, at most one call per element, and keeps
  // indices within the 16 bits Touch gives them.
  if (elements.size() > kMaxElements)
    return refuse(std::to_string(elements.size()) + " elements, more than any chain needs");
  bool source = false;
  for (size_t i = 0; i < elements.size(); ++i) {
    const TSpriteStates& e = elements[i];
    const std::string element = "element " + std::to_string(i);
    if (e.first_state < 0 || static_cast<size_t>(e.first_state) >= e.States.size())
      return refuse(element + " starts at a picture it does not have");
    if (e.mutex == kConnector && e.States.size() < 2)
      return refuse(element + " is a connector without a dark and a lit picture");
    source = source || e.mutex == kSource;
  }
  if (!source) return refuse("no element is the source (mutex 1)");
  return true;
}

bool CEnergyChain::IsElementSelectable(int index) {
  const auto& elements = desc.Sprites_Desc_States;
  return index >= 0 && static_cast<size_t>(index) < elements.size() &&
         elements[static_cast<size_t>(index)].mutex == kLink;
}

bool CEnergyChain::Overlap(const TSpriteStates& a, const TSpriteStates& b) const {
  const engQuadSprite* pa = CurrentPicture(a);
  const engQuadSprite* pb = CurrentPicture(b);
  if (!pa || !pb) return false;
  return SpritesOverlapByAlpha(pa, a.position.x - pa->hotX, a.position.y - pa->hotY, pb,
                               b.position.x - pb->hotX, b.position.y - pb->hotY, 0, kOverlapAlpha);
}

bool CEnergyChain::Touch(size_t i, size_t j) {
  const auto& elements = desc.Sprites_Desc_States;
  // Ordering the pair gives both call orders one key. Touch(5, 2) with element 5 at picture 1 and
  // element 2 at picture 3 makes 0x0002000500030001.
  if (i > j) std::swap(i, j);
  const int si = elements[i].state_index, sj = elements[j].state_index;
  constexpr uint64_t kField = 0xFFFF;
  // A number too big for its 16-bit field would run into the next one, so such pairs bypass the
  // cache.
  if (j > kField || si < 0 || sj < 0 || uint64_t(si) > kField || uint64_t(sj) > kField)
    return Overlap(elements[i], elements[j]);
  const uint64_t key = uint64_t(i) << 48 | uint64_t(j) << 32 | uint64_t(si) << 16 | uint64_t(sj);
  if (const auto known = m_Known.find(key); known != m_Known.end()) return known->second;
  constexpr size_t kMaxKnown = 1 << 16;
  // Emptied whole when full; entries can be worked out again, so only time is lost.
  if (m_Known.size() >= kMaxKnown) m_Known.clear();
  const bool touch = Overlap(elements[i], elements[j]);
  m_Known.emplace(key, touch);
  return touch;
}

void CEnergyChain::Propagate(size_t from) {
  auto& elements = desc.Sprites_Desc_States;
  // Marked before the search, so that a loop of links cannot lead back here without end.
  reached[from] = true;
  for (size_t p = 0; p < elements.size(); ++p) {
    const int role = elements[p].mutex;
    if ((role != kLink && role != kTarget) || reached[p] || !Touch(from, p)) continue;
    for (size_t c = 0; c < elements.size(); ++c) {
      if (elements[c].mutex != kConnector || !Touch(c, from) || !Touch(c, p)) continue;
      elements[c].state_index = 1;
      elements[p].powered = true;
      Propagate(p);
      // The first joining connector is enough; this step lights no other between the same two
      // elements.
      break;
    }
  }
}

void CEnergyChain::RecomputePower() {
  auto& elements = desc.Sprites_Desc_States;
  const auto source = std::find_if(elements.begin(), elements.end(),
                                   [](const TSpriteStates& e) { return e.mutex == kSource; });
  if (source == elements.end()) return;
  // Wiped first, since a link turned away would otherwise keep its power.
  for (TSpriteStates& e : elements) {
    e.powered = false;
    if (e.mutex == kConnector) e.state_index = 0;
  }
  reached.assign(elements.size(), false);
  Propagate(static_cast<size_t>(source - elements.begin()));
}

void CEnergyChain::Update(float dt) {
  UpdateSafe(dt);
  RecomputePower();
  for (const TSpriteStates& e : desc.Sprites_Desc_States)
    if (e.mutex == kTarget && e.powered) target_lit = true;
  // Replaces whatever UpdateSafe left in solved.
  solved = target_lit;
}
