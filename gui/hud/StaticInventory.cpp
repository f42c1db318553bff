/*
 * Keeps a strip with a fixed number of places and fills it from the player's items, where an
 * object's inventory_slot is the index of its place. Init sets the number of places, and Rebuild
 * then empties them, merges finished groups of parts in the profile and adds the fitting items
 * again through AddObject. Slots are only a view that can be remade: picking, the filled percent
 * and the use count are read from the profile's items. Arrival effects are the exception, so
 * Rebuild carries their emitters over from the old slots.
 */
#include "gui/hud/StaticInventory.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "app/player/DeveloperFlags.h"
#include "app/player/Progress.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/LeadingNumber.h"
#include "engine/WideFormat.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/GuiManager.h"
#include "gui/RichText.h"
#include "media/ParticleManager.h"
#include "world/WorldObject.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/InventoryEntryList.h"

namespace {

constexpr int kMaxReserved = 1024;

constexpr int kUnlimitedUses = 10000;

THidingObjectDesc* Describe(const std::string& type) {
  return type.empty() ? nullptr : g_WorldObjectRegistry.FindObject(type);
}

}  // namespace

// The base class's result is ignored and Init reports success. The count has to be set before
// ResetToReserved, which makes that many places.
bool CStaticInventory::Init() {
  (void)CInventory::Init();
  // Every reserved place is made at once, so the count is bounded.
  m_ReserveCount = std::clamp(LeadingInt(GetParam("reserve_elements").c_str()), 0, kMaxReserved);
  ResetToReserved();
  return true;
}

bool CStaticInventory::IsMatch3Running() const {
  return g_CurrentGame && g_CurrentGame->IsMatch3Game();
}

// Leaves places with a backing but no name and no entries. As they do not accumulate,
// InsertObjectSlot replaces such a place whole when an item arrives.
void CStaticInventory::ResetToReserved() {
  m_Slots.clear();
  for (int i = 0; i < m_ReserveCount; ++i) {
    TMultiElementSlot place;
    place.accumulating = false;
    place.backSprite = GetReservedSprite(i);
    m_Slots.push_back(std::move(place));
  }
}

// Finds the backing for place n. For a game with a nonzero owner kind the first listed object of
// that place decides, even if it has no backing; otherwise the world's objects are searched and
// those without a backing are passed over.
engQuadSprite* CStaticInventory::GetReservedSprite(int n) const {
  if (!g_CurrentGame) return nullptr;
  if (g_CurrentGame->GetOwnerGameKind() != 0) {
    for (const std::string& name : g_GameParams.match3_elements_objects_inventory) {
      const THidingObjectDesc* desc = Describe(name);
      if (!desc || desc->inventory_slot != n) continue;
      return desc->sprite_icon_back.empty()
                 ? nullptr
                 : g_WorldObjectRegistry.GetLocationSprite(desc->sprite_icon_back);
    }
    return nullptr;
  }
  for (const auto& [id, field] : g_WorldObjectRegistry.fields) {
    for (const std::unique_ptr<CWorldObject>& object : field.objects) {
      const THidingObjectDesc* desc = object->GetDescription();
      if (desc && !desc->sprite_icon_back.empty() && desc->inventory_slot == n)
        return g_WorldObjectRegistry.GetLocationSprite(desc->sprite_icon_back);
    }
  }
  return nullptr;
}

// Call this after the profile's items change. It can change them too, by merging parts or
// completing a composite.
void CStaticInventory::Rebuild() {
  // The old slots are moved out first, because ResetToReserved clears m_Slots and their emitters
  // are needed at the end.
  std::vector<TMultiElementSlot> previous = std::move(m_Slots);
  ResetToReserved();
  bool running = false;
  for (const TMultiElementSlot& slot : previous)
    for (const TMultiElementText& entry : slot.entries) running |= entry.emitter.Get() != -1;
  // While an arriving item's effect still runs, merging waits.
  if (previous.empty() || !running) MergeCollectedParts();

  if (const std::vector<TInventoryItemState>* items = CurrentItems()) {
    // Walks a copy, since AddObject can append a finished composite to the profile's list, which
    // would invalidate the loop.
    const std::vector<TInventoryItemState> walk = *items;
    for (const TInventoryItemState& item : walk) {
      // Items tagged for another kind of game stay in the profile but are not shown. Without a
      // current game the tag is not tested.
      if (g_CurrentGame && g_CurrentGame->GetOwnerGameKind() != item.tag) continue;
      const THidingObjectDesc* desc = Describe(item.name);
      if (!desc) continue;
      // With 8 places the valid range is 0 to 7. A value of -1 must be stopped here, because
      // InsertObjectSlot would take it as a request to append and the strip would grow past its
      // fixed size.
      if (desc->inventory_slot < 0 || desc->inventory_slot >= m_ReserveCount) {
        if (g_Engine)
          g_Engine->System_Log("Inventory %s: %s has place %d of %d; skipped", m_Name.c_str(),
                               item.name.c_str(), desc->inventory_slot, m_ReserveCount);
        continue;
      }
      AddObject(item.name, item.count, desc->inventory_slot, 0, false);
    }
  }

  // Old and new entries are matched by place and position, not by name. Moving the emitter with
  // its remaining time lets an effect go on across the rebuild instead of being cut off.
  for (size_t i = 0; i < m_Slots.size() && i < previous.size(); ++i) {
    std::vector<TMultiElementText>& now = m_Slots[i].entries;
    std::vector<TMultiElementText>& before = previous[i].entries;
    for (size_t j = 0; j < now.size() && j < before.size(); ++j) {
      if (before[j].emitter.Get() == -1) continue;
      now[j].emitter = std::move(before[j].emitter);
      now[j].emitterTime = before[j].emitterTime;
      now[j].emitterOffset = before[j].emitterOffset;
    }
  }
}

// The place comes from the description, so a position is given even when the player does not hold
// the object.
engVector CStaticInventory::GetSlotPosByName(const std::string& name, bool /*fromCurrentPos*/) {
  const THidingObjectDesc* desc = Describe(name);
  return GetSlotPos(desc ? desc->inventory_slot : GetTotalCount(), true);
}

// Replaces the parts gathered in one place by the object they complete. If the group in place 4
// needs 3 and three item entries belong to it, those are taken and the object named by
// complete_inv_obj is added.
void CStaticInventory::MergeCollectedParts() {
  std::vector<TInventoryItemState>* items = CurrentItems();
  if (!items) return;
  struct TGroup {
    int count = 0;
    std::set<std::string> names;
    int needed = 0;
    std::string result;
  };
  std::map<int, TGroup> groups;
  for (const TInventoryItemState& item : *items) {
    const THidingObjectDesc* desc = Describe(item.name);
    if (!desc) continue;
    // A group is opened by the first item of a place that names a complete_inv_obj, and that item
    // sets the needed number and the result. Later items of the place count whether or not they
    // name one; earlier ones without it do not. Each entry counts once, whatever its own count.
    const auto group = groups.find(desc->inventory_slot);
    if (group == groups.end()) {
      if (!desc->complete_inv_obj.empty())
        groups[desc->inventory_slot] = {
            1, {item.name}, desc->inventory_max_parts, desc->complete_inv_obj};
      continue;
    }
    group->second.names.insert(item.name);
    ++group->second.count;
  }
  // The items are changed here, after the walk over them, since adding or taking entries would
  // invalidate that loop.
  for (const auto& [place, group] : groups) {
    if (group.count < group.needed) continue;
    for (const std::string& name : group.names) TakeInventoryEntry(*items, name, true);
    AddInventoryItem(*items, group.result, -1, -1, 0);
  }
}

// A place without a described object, or whose item the player no longer has, may be picked.
// Otherwise enough must be collected, or uses must be left.
bool CStaticInventory::CanPickSlot(int index) {
  if (index < 0 || size_t(index) >= m_Slots.size()) return false;
  const THidingObjectDesc* desc = Describe(m_Slots[size_t(index)].name);
  if (!desc) return true;
  if (!GetInventoryWidget()) return false;
  std::vector<TInventoryItemState>* items = CurrentItems();
  const TInventoryItemState* item =
      items ? FindInventoryEntry(*items, m_Slots[size_t(index)].name) : nullptr;
  if (!item) return true;
  int need = desc->inventory_need_cnt;
  // The current game may put its own limit in place of the described one.
  if (g_CurrentGame) g_CurrentGame->GetItemUseLimit(desc, need);
  // With need 3 and count 2 the slot is refused at leaving 0 but allowed at leaving 1, so an item
  // already filled once stays usable until its uses run out.
  return !(item->count < need && item->leaving == 0);
}

// DrawSlots cuts the picture to this value: count 2 of need 5 gives 40, so the upper 60 percent is
// hidden. A need of 0 counts as full and avoids the division.
float CStaticInventory::GetScalePercent(int index) {
  if (index < 0 || size_t(index) >= m_Slots.size()) return 0.0f;
  const THidingObjectDesc* desc = Describe(m_Slots[size_t(index)].name);
  if (!desc) return 100.0f;
  if (!GetInventoryWidget()) return 0.0f;
  std::vector<TInventoryItemState>* items = CurrentItems();
  TInventoryItemState* item =
      items ? FindInventoryEntry(*items, m_Slots[size_t(index)].name) : nullptr;
  // The place shows an object the player no longer has: shown whole.
  if (!item) return 100.0f;
  int need = desc->inventory_need_cnt;
  if (g_CurrentGame) g_CurrentGame->GetItemUseLimit(desc, need);
  // This runs during drawing but writes to the profile's item. The uses set here also let
  // CanPickSlot accept the slot and appear as the number in RenderSlotInfo.
  if (IsMatch3Running() && g_DevToggleA) item->leaving = kUnlimitedUses;
  float percent = 100.0f;
  if (need != 0) percent = static_cast<float>(item->count) * 100.0f / static_cast<float>(need);
  item->aux_float = 100.0f;
  item->aux_float_2 = 100.0f;
  // Above 100 the cut would reach outside the picture.
  return std::clamp(percent, 0.0f, 100.0f);
}

// Draws the uses left, such as "x3", with one text widget shared by the places. An empty place or
// an item not in the profile shows "x0".
void CStaticInventory::RenderSlotInfo(int index, const engVector* pos) {
  if (!pos) return;
  const CBaseGui* widget = g_GuiManager.GetDialog(GL_HIDING, "inventory");
  auto* rich = widget ? dynamic_cast<CRichText*>(widget->FindChild("template_desc_text")) : nullptr;
  if (!rich) return;
  int uses = 0;
  if (std::vector<TInventoryItemState>* items = CurrentItems())
    if (const TInventoryItemState* item = FindInventoryEntry(*items, GetSlotName(index)))
      uses = item->leaving;
  const std::u16string text = FormatWideText(u"x%d", uses);
  // The text is set only when it differs, as this runs for the drawn slots in every frame.
  if (rich->GetText() != text) rich->SetText(text);
  engVector shift;
  const std::vector<engVector>& shifts = g_GameParams.inventory_xcount_elements_shift;
  // A place without an entry gets no offset.
  if (index >= 0 && size_t(index) < shifts.size()) shift = shifts[size_t(index)];
  // The widget is a template, so it goes back to its own position after being drawn at the slot.
  const engVector home = rich->GetPos();
  rich->PlaceAt(*pos + shift);
  rich->Render();
  rich->PlaceAt(home);
}

void CStaticInventory::RenderSlotParticles() {
  const float segment = m_Horizontal ? m_SegmentWidth : m_SegmentHeight;
  const float scroll = m_Horizontal ? m_ScrollOffset.x : m_ScrollOffset.y;
  for (size_t i = 0; i < m_Slots.size(); ++i) {
    engVector offset;
    GetSlotOffset(int(i), &offset);
    // The index is made signed before the subtraction, so slots ahead of the window get negative
    // distances: slot 0 with first visible 2 and a segment of 80 lies at -160 plus the scroll.
    const engVector p = m_Pos + m_HotSpot +
                        Along(static_cast<float>(int(i) - m_FirstVisible) * segment + scroll) +
                        offset;
    for (const TMultiElementText& entry : m_Slots[i].entries) {
      if (!entry.sprite) continue;
      // The offset was copied from the object's description when the effect was created, and
      // Rebuild carries it along with the emitter.
      const engVector at = p + entry.emitterOffset;
      g_ParticleManager.SetPosition(entry.emitter.Get(), &at, true);
      g_ParticleManager.Render(entry.emitter.Get(), nullptr, false);
    }
  }
}
