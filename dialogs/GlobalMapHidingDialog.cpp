#include "dialogs/GlobalMapHidingDialog.h"

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/ResourceSet.h"
#include "xml/GlobalMapDesc.h"
#include "xml/Location.h"

int g_GlobalMapChoice = 0;

namespace {

// The rooms of the current player's block; null without a block.
const std::vector<TGlobalMapDesc>* PlayerRooms(const TLocation& location) {
  for (const TPlayerBlockDesc& block : location.Players_Desc_Blocks)
    if (block.player_index == g_CurrentPlayer) return &block.global_map_rooms;
  return nullptr;
}

}  // namespace

void CGlobalMapHidingDialog::ShowLocation(const TLocation& location, engResourceSet* resources) {
  shown_location = &location;
  Note("ShowLocation " + location.TechName);
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!resources || !profile) return;
  // The room the player last looked at; one the block no longer has gives 0.
  const std::vector<TGlobalMapDesc>* rooms = PlayerRooms(location);
  const int stored = profile->progress.GetLocationState(g_CurrentPlayer).map_room;
  const bool known = rooms && stored >= 0 && size_t(stored) < rooms->size();
  g_GlobalMapChoice = known ? stored : 0;
  const TGlobalMapDesc* room =
      rooms && !rooms->empty() ? &(*rooms)[size_t(g_GlobalMapChoice)] : nullptr;
  // The room's picture fills the background; a room without one (or a
  // name the location's resources lack) leaves it empty.
  if (CBaseGui* back = FindChild("MainBackGround")) {
    back->Release();
    if (room && !room->back_sprite.empty())
      back->SetSprite(resources->GetSprite(room->back_sprite));
  }
}

void CGlobalMapHidingDialog::ShowRoom(const TGlobalMapDesc& room, engResourceSet* /*resources*/) {
  shown_room = &room;
  Note("ShowRoom");
}
