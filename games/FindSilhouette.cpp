/*
 * Fills the find list with silhouette pictures and accepts a click only when the object's
 * description is on one of the shown lines. AddListLine lowers the wanted count by the finds that
 * OnObjectFound recorded per description name, then caps it by what the scene still holds. The
 * list box belongs to the HUD, so its line height is borrowed: Init saves it, Update keeps the
 * tall one in force and the destructor restores it.
 */
#include "games/FindSilhouette.h"

#include <algorithm>
#include <vector>

#include "gui/BaseListBox.h"
#include "gui/ListBoxBaseElement.h"
#include "world/WorldObject.h"
#include "xml/HidingObjectDesc.h"

namespace {
constexpr int kSilhouetteKind = 2;
constexpr float kPictureX = 70.0f, kPictureY = 10.0f;
}  // namespace

CFindSilhouette::CFindSilhouette() { game_type = kSilhouetteKind; }

CFindSilhouette::~CFindSilhouette() {
  if (list_game) list_game->SetHeightStep(saved_line_height);
}

bool CFindSilhouette::Init() {
  // Set ahead of the base Init, so that a list filled there already sees the limit of four lines.
  list_capacity = kShownLines;
  static_cast<void>(CFindObject::Init());
  if (list_game) {
    // Has to be read before the new height goes in, because the destructor writes this value back.
    saved_line_height = list_game->GetHeightStep();
    list_game->SetHeightStep(kLineHeight);
  }
  return true;
}

void CFindSilhouette::Update(float dt) {
  CFindObject::Update(dt);
  if (list_game) list_game->SetHeightStep(kLineHeight);
}

bool CFindSilhouette::IsNameAvailable(const std::string& name) {
  const THidingObjectDesc* desc = g_WorldObjectRegistry.FindDescription(name.c_str());
  std::vector<CWorldObject*> users;
  return desc && g_WorldObjectRegistry.CollectByDescription(desc, users);
}

bool CFindSilhouette::CountSilhouetteMatches(THidingObjectDesc* desc, int& count) {
  count = 0;
  std::vector<CWorldObject*> users;
  if (!desc || !g_WorldObjectRegistry.CollectByDescription(desc, users)) return false;
  count = static_cast<int>(users.size());
  return count > 0;
}

int CFindSilhouette::GetFoundCount(THidingObjectDesc* desc) {
  if (!desc) return 0;
  const auto it = found_counts.find(desc->name);
  return it == found_counts.end() ? 0 : it->second;
}

void CFindSilhouette::OnObjectFound(CWorldObject* object) {
  if (const THidingObjectDesc* desc = object ? object->GetDescription() : nullptr)
    ++found_counts[desc->name];
}

void CFindSilhouette::AddListLine(THidingObjectDesc* desc, CBaseListBox* list, int count) {
  if (!desc || !list || !desc->silhouette_image) return;
  int matches = 0;
  if (!CountSilhouetteMatches(desc, matches)) return;
  // With 5 wanted, 2 found and 4 in the scene this gives min(3, 4) = 3; once the wanted number is
  // found it drops to 0 and no line is added.
  const int n = std::min(count - GetFoundCount(desc), matches);
  if (n <= 0) return;
  CListBoxBaseElement line;
  line.picture = desc->silhouette_image;
  line.picture_offset = engVector(kPictureX, kPictureY);
  line.description = desc;
  listed_count += n;
  list->AddItem(line);
}

bool CFindSilhouette::IsObjectEligible(CWorldObject* object) {
  if (!object || !list_game) return false;
  const THidingObjectDesc* desc = object->GetDescription();
  if (!desc) return false;
  // Lines beyond the capacity do not count as shown, so their objects cannot be clicked yet.
  const int lines = std::min(list_game->GetCount(), list_capacity);
  for (int i = 0; i < lines; ++i)
    if (const CListBoxBaseElement* line = list_game->GetItem(i); line && line->description == desc)
      return true;
  return false;
}
