/*
 * Changes the hidden-object find so that an object counts only as the second of two with the same
 * type. IsObjectEligible keeps the first pick between presses and removes it when its partner is
 * pressed, leaving the partner to the usual find. The registry is the shared source for names,
 * hints and pair counts, and a stored pick is checked against it before use.
 */
#include "games/FindPairObject.h"

#include <vector>

#include "engine/Localization.h"
#include "engine/RandomHelpers.h"
#include "gui/BaseGui.h"
#include "gui/BaseListBox.h"
#include "gui/ListBoxBaseElement.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "world/WorldObject.h"
#include "xml/HidingObjectDesc.h"

namespace {

// The result points into the object's description and is null without one, so it must not be kept
// after the object goes.
const std::string* TypeOf(CWorldObject* object) {
  const THidingObjectDesc* desc = object ? object->GetDescription() : nullptr;
  return desc ? &desc->type : nullptr;
}

}  // namespace

CFindPairObject::~CFindPairObject() { pair_objects.clear(); }

bool CFindPairObject::Init() {
  static_cast<void>(CFindObject::Init());
  place_desc_control = right_menu ? right_menu->FindChild("place_desc") : nullptr;
  if (auto* text = dynamic_cast<CText*>(place_desc_control))
    text->SetText(g_Localization.GetText(game_desc_local.c_str()));
  // Both must hold something: pair_objects gets its entries from IsNameAvailable, for types with
  // at least two objects.
  return !find_list.empty() && !pair_objects.empty();
}

void CFindPairObject::Update(float dt) {
  CFindObject::Update(dt);
  if (place_desc_control) place_desc_control->SetVisible(true);
}

bool CFindPairObject::IsNameAvailable(const std::string& type) {
  std::vector<CWorldObject*> objects;
  static_cast<void>(g_WorldObjectRegistry.CollectByType(type, objects));
  if (objects.size() < 2) return false;
  auto& set = pair_objects[type];
  set.clear();
  for (CWorldObject* object : objects) set.insert(TWorldObjectRef(object));
  return true;
}

bool CFindPairObject::ListsTypeOf(CWorldObject* object) const {
  const std::string* type = TypeOf(object);
  if (!type || type->empty() || !list_game) return false;
  for (int i = 0; i < list_game->GetCount(); ++i)
    if (const CListBoxBaseElement* line = list_game->GetItem(i);
        line && line->description && line->description->type == *type)
      return true;
  return false;
}

// Has side effects, so ask once per press. With two cups listed, the first press stores a cup and
// returns false; the second removes the stored cup and returns true. A listed object of another
// type keeps the pick, while an unlisted one drops it.
bool CFindPairObject::IsObjectEligible(CWorldObject* object) {
  if (!object) return false;
  // A selection whose object left the scene is no selection.
  if (first_pick.object && !g_WorldObjectRegistry.ContainsObject(first_pick)) first_pick = {};
  if (first_pick.object == object) return false;
  if (!ListsTypeOf(object)) {
    first_pick = {};
    return false;
  }
  if (!first_pick.object) {
    first_pick = TWorldObjectRef(object);
    return false;
  }
  const std::string* first = TypeOf(first_pick.object);
  if (!first || *first != *TypeOf(object)) return false;
  g_WorldObjectRegistry.RemoveObjectFromScene(first_pick.object, false);
  first_pick = {};
  return true;
}

bool CFindPairObject::IsCombinationResultEligible(CWorldObject* object) {
  return ListsTypeOf(object);
}

void CFindPairObject::OnObjectFound(CWorldObject* object) {
  // Grows by one per pair, since the first pick is removed without passing through here.
  if (const std::string* type = TypeOf(object)) ++found_counts[*type];
}

CWorldObject* CFindPairObject::ChoosePairHintTarget() {
  if (first_pick.object && !g_WorldObjectRegistry.ContainsObject(first_pick)) first_pick = {};
  if (!first_pick.object) return ChooseHintTarget(nullptr);
  const std::string* type = TypeOf(first_pick.object);
  if (!type) return nullptr;
  std::vector<CWorldObject*> partners;
  for (auto& [id, field] : g_WorldObjectRegistry.fields)
    for (const auto& owned : field.objects)
      if (owned.get() != first_pick.object)
        if (const std::string* other = TypeOf(owned.get()); other && *other == *type)
          partners.push_back(owned.get());
  if (partners.empty()) return nullptr;
  const int at = RandomInRange(0, static_cast<int>(partners.size()) - 1, true);
  // A negative index turns into a huge size_t and so also falls back to the first partner.
  return partners[static_cast<size_t>(at) < partners.size() ? static_cast<size_t>(at) : 0];
}

bool CFindPairObject::CountPairMatches(THidingObjectDesc* desc, int& count) {
  count = 0;
  if (!desc) return false;
  std::vector<CWorldObject*> objects;
  if (!g_WorldObjectRegistry.CollectByType(desc->type, objects) || objects.empty()) return false;
  // Whole pairs only: five objects give 2, and a single one gives 0 with the result still true.
  count = static_cast<int>(objects.size()) / 2;
  return true;
}
