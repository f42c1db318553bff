// The strip's slots: adding objects from the player's items, reserved
// places, removals and the fade of a combination.
#include <algorithm>

#include "app/player/ControllerFlags.h"
#include "app/player/ProfileManager.h"
#include "app/player/Progress.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/WideFormat.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "gui/HintPosts.h"
#include "gui/hud/MultiElement.h"
#include "media/ParticleManager.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/InventoryEntryList.h"

namespace {

// A slot starting at alpha 255 is gone after 0.85 seconds.
constexpr float kFadeSpeed = 300.0f;  // alpha per second
constexpr float kFadeDone = 0.0001f;
constexpr float kArrivalEffectTime = 2.0f;

THidingObjectDesc* Describe(const std::string& type) {
  return type.empty() ? nullptr : g_WorldObjectRegistry.FindObject(type);
}

engQuadSprite* LocationSprite(const std::string& name) {
  return name.empty() ? nullptr : g_WorldObjectRegistry.GetLocationSprite(name);
}

}  // namespace

// The pointer leads into the profile itself, so changes made through it change the player's items.
// It is null when there is no current profile, and callers must test for that.
std::vector<TInventoryItemState>* CMultiElement::CurrentItems() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return nullptr;
  return &profile->progress.GetLocationState(g_CurrentPlayer).items;
}

// The selection is an index, so it would point at nothing, or at an unrelated slot once the strip
// is refilled.
void CMultiElement::Clear() {
  m_Slots.clear();
  m_Reserved.clear();
  m_SelectedIndex = -1;
}

// Appends a slot from a ready picture and text instead of an item in the profile. The current
// game's kind is passed as the owner, as InsertObjectSlot compares it with the game being played.
void CMultiElement::AddOffer(const std::string& name, engQuadSprite* icon,
                             const std::u16string& text, const engVector& textOffset) {
  TMultiElementText entry;
  entry.sprite = icon;
  entry.text = text;
  entry.textOffset = textOffset;
  InsertObjectSlot(std::move(entry), name, -1, "", "", true, true,
                   g_CurrentGame ? g_CurrentGame->GetOwnerGameKind() : 0);
}

// Shows an item in the strip; the profile is expected to hold it already. The one thing added to
// the profile here is a composite whose last part has arrived. The texts come from the profile's
// counts, not from the count argument.
void CMultiElement::AddObject(const std::string& name, int /*count*/, int index, int subtract,
                              bool withParticle) {
  const THidingObjectDesc* desc = Describe(name);
  if (!desc) return;
  std::vector<TInventoryItemState> none;
  std::vector<TInventoryItemState>* found = CurrentItems();
  // Without a profile an empty list stands in, so the lookups below find nothing and need no
  // further tests.
  std::vector<TInventoryItemState>& items = found ? *found : none;

  std::string target = name;
  std::string parent;
  if (const THidingObjectDesc* composite = Describe(desc->general_object_name)) {
    const std::string& compositeName = desc->general_object_name;
    size_t collected = 0;
    for (const std::string& part : composite->parts_names)
      if (FindInventoryEntry(items, part)) ++collected;
    if (collected == composite->parts_names.size()) {
      // The last part: the composite stands for all of them, once.
      if (FindInventoryEntry(items, compositeName)) return;
      AddInventoryItem(items, compositeName, -1, 0, 0);
      // Slots of the parts carry the composite's name as their parent, and they go before the
      // composite gets its own.
      RemovePartSlots(compositeName);
      target = compositeName;
    } else {
      // With parts still lacking, the parent's name lets InsertObjectSlot gather the parts in one
      // slot.
      parent = compositeName;
    }
  }

  // The target may have changed from the part to the composite, so the description is looked up
  // again.
  const THidingObjectDesc* d = Describe(target);
  if (!d) return;
  TMultiElementText entry;
  entry.sprite = LocationSprite(d->sprite_icon);
  entry.glowSprite = LocationSprite(d->sprite_icon_add);
  entry.textOffset = m_TextOffset;

  const TInventoryItemState* item = FindInventoryEntry(items, target);
  int n = item ? item->count : 0;
  if (item && item->count > 1 && d->inventory_max_parts == 0)
    entry.text = FormatWideText(u"x%d", item->count);
  // In this mode progress is the number of item entries that share the place, whatever their own
  // counts: three items with inventory_slot 4 give n = 3 for place 4.
  if (g_GameParams.inventory_type == 2) {
    n = 0;
    for (const TInventoryItemState& other : items)
      if (const THidingObjectDesc* od = Describe(other.name); od && od->inventory_slot == index)
        ++n;
  }
  bool pickable = true;
  if (const int needed = d->inventory_max_parts; needed != 0) {
    // With five parts needed, n = 5 and subtract = 1, the text is "4/5" and the slot cannot be
    // picked. Once n reaches the needed number there is no progress text and the slot stays
    // pickable.
    n -= subtract;
    if (n < needed) {
      entry.text = FormatWideText(u"%d/%d", n, needed);
      pickable = false;
    }
  }
  InsertObjectSlot(std::move(entry), target, index, parent, d->name_desc, pickable, withParticle,
                   item ? item->tag : 0);
  m_CurrentName = target;
}

// Puts an entry into the strip in one of three ways: into a slot with the same parent, at the end
// for index -1, or at a given place. Calls that are refused leave the slots as they were.
void CMultiElement::InsertObjectSlot(TMultiElementText entry, const std::string& name, int index,
                                     const std::string& parent, const std::string& token,
                                     bool pickable, bool withParticle, int ownerKind) {
  // The reservation ends first, even if the entry is then refused or joins another slot.
  const auto reserved = std::find_if(m_Reserved.begin(), m_Reserved.end(),
                                     [&name](const auto& place) { return place.first == name; });
  if (reserved != m_Reserved.end()) m_Reserved.erase(reserved);
  if (!entry.sprite) return;
  // A further part joins the first slot of its composite and ignores the index. It returns before
  // the arrival effect is made, so the effect belongs to the part that opened the slot.
  if (!parent.empty()) {
    for (TMultiElementSlot& slot : m_Slots) {
      if (slot.parentName != parent) continue;
      slot.entries.push_back(std::move(entry));
      return;
    }
  }
  if (index < -1 || (index >= 0 && size_t(index) >= m_Slots.size())) {
    // The index comes from the data ("inventory_slot"); the item stays in
    // the profile.
    if (g_Engine)
      g_Engine->System_Log("Inventory %s: %s refused at place %d (%d places)", m_Name.c_str(),
                           name.c_str(), index, int(m_Slots.size()));
    return;
  }

  TMultiElementSlot slot;
  slot.name = name;
  slot.parentName = parent;
  slot.descToken = token;
  slot.pickable = pickable;
  // A part's slot takes its pictures and effect from the composite, while slot.name remains the
  // part's own.
  if (const THidingObjectDesc* pd = Describe(parent.empty() ? name : parent)) {
    slot.picture.sprite = LocationSprite(pd->sprite_icon);
    slot.picture.glowSprite = LocationSprite(pd->sprite_icon_add);
    slot.dragSprite = LocationSprite(pd->drag_spt);
    // Without a drag picture of its own, the item is dragged as its icon.
    if (!slot.dragSprite) slot.dragSprite = LocationSprite(pd->sprite_icon);
    slot.backSprite = LocationSprite(pd->sprite_icon_back);
    if (withParticle) {
      entry.emitter.Reset(g_ParticleManager.Create(pd->particle_to_inventory.c_str()));
      entry.emitterTime = kArrivalEffectTime;
      entry.emitterOffset = pd->particle_to_inventory_delta;
      g_ParticleManager.Start(entry.emitter.Get());
    }
  }
  if (index == -1) {
    // Items of another kind of game wait for it; a window's game is the one
    // played, not the scene beneath it.
    if (const CBaseGame* played = PlayedGame(); played && played->GetOwnerGameKind() != ownerKind)
      return;
    slot.entries.push_back(std::move(entry));
    m_Slots.push_back(std::move(slot));
    return;
  }
  TMultiElementSlot& place = m_Slots[size_t(index)];
  // An accumulating place gains one more entry and keeps its name and pictures; the slot built
  // above is dropped. Otherwise the whole place is replaced, including the backing it had while
  // reserved.
  if (place.accumulating) {
    place.entries.push_back(std::move(entry));
  } else {
    slot.entries.push_back(std::move(entry));
    place = std::move(slot);
  }
}

// Builds the slot again at the place where the name is shown, and does nothing if it is not shown.
// AddObject may erase or replace slots, so the loop ends right after it.
void CMultiElement::UpdateObject(const std::string& name, int count, int subtract,
                                 bool withParticle) {
  for (size_t i = 0; i < m_Slots.size(); ++i) {
    if (m_Slots[i].name != name) continue;
    AddObject(name, count, int(i), subtract, withParticle);
    return;
  }
}

void CMultiElement::RemoveSlot(const std::string& name) {
  const auto slot = std::find_if(m_Slots.begin(), m_Slots.end(),
                                 [&name](const TMultiElementSlot& s) { return s.name == name; });
  if (slot != m_Slots.end()) m_Slots.erase(slot);
  RemovePartSlots(name);
  // Keeps the window's start on an existing slot: if it was 4 and four slots remain it becomes 3,
  // and for an empty strip 0.
  if (m_FirstVisible >= int(m_Slots.size())) m_FirstVisible = std::max(int(m_Slots.size()) - 1, 0);
}

// The name must not be empty, since that would match the slots that have no parent.
void CMultiElement::RemovePartSlots(const std::string& parent) {
  std::erase_if(m_Slots, [&parent](const TMultiElementSlot& s) { return s.parentName == parent; });
}

void CMultiElement::RemoveSelectedSlot() {
  if (m_SelectedIndex >= 0 && size_t(m_SelectedIndex) < m_Slots.size())
    m_Slots.erase(m_Slots.begin() + m_SelectedIndex);
  // After the erase the same index would mean the following slot.
  m_SelectedIndex = -1;
}

// ---- combining

void CMultiElement::StoreSlotAlpha(int index) {
  if (index < 0 || size_t(index) >= m_Slots.size()) return;
  // The fade starts from the strip's alpha. It is kept by name because indices shift as other
  // slots are removed.
  m_FadeAlphas[m_Slots[size_t(index)].name] = static_cast<float>(m_Alpha);
}

// Just records what the combination makes and which slot gives way to it. The swap waits in
// UpdateCombineFade until that slot's fade, started by StoreSlotAlpha, has run out.
void CMultiElement::SetCombineTarget(const std::string& result, int targetIndex) {
  const THidingObjectDesc* desc = Describe(result);
  if (!desc) return;
  m_ResultSprite = LocationSprite(desc->sprite_icon);
  m_TargetName = GetSlotName(targetIndex);
  m_CombineResult = result;
}

// Lowers the stored alphas and settles the slots that have faded out: the target becomes the
// result, the others are removed, and the profile's items follow.
void CMultiElement::UpdateCombineFade() {
  for (auto& [name, alpha] : m_FadeAlphas) MoveTowardsValue(&alpha, 0.0f, kFadeSpeed);
  // The search starts over after each finished fade, because the erase at the end of the pass
  // invalidates the iterator.
  for (;;) {
    const auto done = std::find_if(m_FadeAlphas.begin(), m_FadeAlphas.end(),
                                   [](const auto& fade) { return fade.second < kFadeDone; });
    if (done == m_FadeAlphas.end()) return;
    // A copy is needed, as the erase below destroys the key it came from.
    const std::string name = done->first;
    const int index = FindSlotIndex(name);
    if (!m_TargetName.empty() && m_TargetName == name) {
      AddObject(m_CombineResult, 1, index, 0, false);
      // The profile gets the result at the slot's index, and the used item is taken afterwards.
      if (std::vector<TInventoryItemState>* items = CurrentItems()) {
        AddInventoryItem(*items, m_CombineResult, index, 1, 0);
        TakeInventoryEntry(*items, name, false);
      }
      m_TargetName.clear();
      m_ResultSprite = nullptr;
    } else {
      RemoveSlot(name);
    }
    if (std::vector<TInventoryItemState>* items = CurrentItems())
      if (FindInventoryEntry(*items, name)) RemoveInventoryEntry(*items, name);
    // The count is tested before the erase, so 1 means this is the last fade. With two ingredients
    // finishing together, the first pass sees 2 and the second sees 1, and the strip is rebuilt
    // once.
    if (m_FadeAlphas.size() == 1) {
      Rebuild();
      // Must follow Rebuild, which may replace the slots, because the effect's emitter is kept in
      // the slot.
      StartSlotParticle(m_CombineResult);
      PostHintCombineInventoryObject(m_CombineResult);
      m_CombineResult.clear();
    }
    m_FadeAlphas.erase(name);
  }
}

void CMultiElement::StartSlotParticle(const std::string& name) {
  TMultiElementSlot* slot = FindSlotByName(name);
  if (!slot) return;
  const THidingObjectDesc* desc = Describe(name);
  if (!desc || desc->particle_combine_objects.empty()) return;
  slot->slotEmitter.Reset(g_ParticleManager.Create(desc->particle_combine_objects.c_str()));
  // -1 means that no emitter could be made.
  if (slot->slotEmitter.Get() == -1) return;
  g_ParticleManager.Start(slot->slotEmitter.Get());
  // The effect is advanced by one frame at once, or by zero without an engine, instead of waiting
  // for the next update.
  g_ParticleManager.UpdateEmitter(g_Engine ? g_Engine->Timer_GetFrameDelta() : 0.0f,
                                  slot->slotEmitter.Get());
}
