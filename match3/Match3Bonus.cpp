// Inventory bonus items dragged from the strip onto the board: the tiles
// they would take light up while carried; on the release they are queued
// for removal (or shuffled), the item is used and its burst plays. The
// frame update applies the queues once the bursts are over.
#include <algorithm>
#include <string>
#include <vector>

#include "app/player/ControllerFlags.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/FrameFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ScreenSize.h"
#include "engine/TexturePixels.h"
#include "engine/ViewTransform.h"
#include "games/InventoryStrip.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "match3/Match3Game.h"
#include "match3/Match3WorldObject.h"
#include "media/AnimationLibrary.h"
#include "media/SoundManager.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HidingObjectDesc.h"
#include "xml/InventoryEntryList.h"

namespace {

constexpr int kHudLayer = 2;
constexpr int kLeftButton = 1;

void PlayBonusSound(const char* name) {
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    (void)g_SoundManager.Play(name, false, profile->options.sound_volume, true);
}

// Only tiles in cells of these kinds are relit while aimed at; a tile in another kind of cell can
// be aimed at without changing its look.
bool IsPlayKind(int kind) { return kind == CELL_NORMAL || kind == CELL_COUNTER; }

// Tiles an item may take: described, neither special nor paired.
bool IsEligible(const CMatch3WorldObject* tile) {
  const THidingObjectDesc* d =
      tile ? const_cast<CMatch3WorldObject*>(tile)->GetDescription() : nullptr;
  return d && !d->artefact && !d->fallen_down && d->mutex == 0;
}

// The screen point in the board's world (the view offset applied).
engVector ToBoardWorld(const engVector& screen) {
  // x adds the offset while y subtracts it. Only cell picking uses this point; GetTileAtPoint and
  // IsMouseOverBorder are given the raw screen point.
  return {screen.x + g_ViewTransform.offsetX, screen.y - g_ViewTransform.offsetY};
}

}  // namespace

// Without a border sprite the answer is false, so no aim is blocked.
bool CMatch3::IsMouseOverBorder(const engVector& screen) const {
  return border_sprite &&
         SpriteAlphaHitTest(border_sprite, screen - board.desc.border_local_position, 0.0f, 0.5f,
                            false, true, true);
}

// Gathers the square of cells around the point: radius 0 is one cell, radius 1 up to nine. Both
// outputs are added to, not cleared, and the result speaks for tiles only, so counters may be
// filled even when it is false.
bool CMatch3::AimBonusArea(const engVector& world, int radius,
                           std::map<CMatch3WorldObject*, int>& out, std::set<int>& counters) {
  int col = 0, row = 0;
  (void)board.PointToCell(world.x, world.y, col, row, true);
  const int last = board.CellCount() - 1;
  for (int c = col - radius; c <= col + radius; ++c)
    for (int r = row - radius; r <= row + radius; ++r) {
      // Skipping -1 clips a square that hangs over the board's edge.
      const int cell = board.CellIndex(c, r);
      if (cell == -1) continue;
      if (CMatch3WorldObject* tile = board.GetTileAt(cell))
        out[tile] = cell;
      else if (board.GetCellKind(cell) != CELL_NONE && cell > 0 && cell < last &&
               board.HasHitsLeft(cell))
        counters.insert(cell);
    }
  return !out.empty();
}

void CMatch3::QueueAimedRemovals(std::map<CMatch3WorldObject*, int>& pending,
                                 const std::map<CMatch3WorldObject*, int>& from) {
  // Merges into what is already waiting. The tile is the key, so one queued twice is removed once,
  // at the cell given last.
  for (const auto& [tile, cell] : from) pending[tile] = cell;
}

// Gives the strip only while the dialog that holds it is on the HUD layer. With null,
// UpdateInventoryBonus does nothing that frame, while ConsumeHeldBonus still takes the item and
// skips only the strip's own changes.
IInventoryStrip* CMatch3::FindBoardStrip() const {
  IInventoryStrip* strip = FindInventoryStrip();
  if (!strip) return nullptr;
  if (!board.policy.strip_in_toolbar || strip->InLayer())
    return g_GuiManager.GetDialog(kHudLayer, "inventory") ? strip : nullptr;
  const CBaseGui* panel = g_GuiManager.GetDialog(kHudLayer, "toolbar_panel");
  return panel && panel->FindChild("inventory") ? strip : nullptr;
}

// Needs held_bonus and held_slot as the drag left them, so the release must call it before
// clearing them.
void CMatch3::ConsumeHeldBonus() {
  if (!held_bonus) return;
  IInventoryStrip* strip = FindBoardStrip();
  if (board.policy.use_takes_one_item) {
    // One item; its slot goes with the last one.
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
      if (profile->RemoveInventoryObject(held_bonus->type) && strip) strip->RemoveSlot(held_slot);
  } else if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    // Under this policy the item is taken from the current player's location state, not through
    // the profile's RemoveInventoryObject.
    TakeInventoryEntry(profile->progress.GetLocationState(g_CurrentPlayer).items, held_bonus->type,
                       true);
  }
  if (strip) strip->Rebuild();
}

// Starts a burst for each "accepted" bind that has a state and can be created. If there is none,
// accepted_anims stays empty and ApplyBonusQueues has nothing to wait for.
void CMatch3::PlayBonusAcceptedAnimation(const THidingObjectDesc& desc, const engVector& screen) {
  for (const TWorldAnimBind& bind : desc.animation_descs) {
    if (bind.name != "accepted" || bind.states.empty()) continue;
    const int id = g_AnimationLibrary.Create(bind.states.front().c_str());
    if (id == -1) continue;
    (void)g_AnimationLibrary.Play(id, true, false, false);
    // A looping burst would not finish, and the queues wait until accepted_anims is empty.
    g_AnimationLibrary.SetLoop(id, false);
    accepted_anims.push_back({g_ViewTransform.ToWorld(screen), id});
  }
}

void CMatch3::UpdateAcceptedAnimations(float dt) {
  for (auto it = accepted_anims.begin(); it != accepted_anims.end();) {
    g_AnimationLibrary.Update(it->id, dt);
    // The flag belongs to the library, not to one animation, so it has to be read right after this
    // animation's Update and before the next one's.
    if (g_AnimationLibrary.LastUpdateFinished) {
      (void)g_AnimationLibrary.Release(it->id, false);
      it = accepted_anims.erase(it);
    } else {
      ++it;
    }
  }
}

// The immediate route, for direct bonuses. The tile is looked up in the registry first because the
// pointer was stored by an earlier aim. The aimed map is left filled, since the release still
// tests it to decide whether the item was used.
void CMatch3::RemoveAimedTiles() {
  for (const auto& [tile, cell] : aimed)
    // Only a tile taken scores: special and paired tiles stay.
    if (g_WorldObjectRegistry.FindMatch3Object(tile) && board.RemoveTileAt(cell, false) &&
        board.scoring)
      board.AddScore(board.one_counter_score);
}

void CMatch3::ApplyBonusQueues() {
  if (!accepted_anims.empty()) return;
  for (const auto& [tile, cell] : pending_removals)
    // Only a tile taken scores: special and paired tiles stay.
    if (g_WorldObjectRegistry.FindMatch3Object(tile) && board.RemoveTileAt(cell, false) &&
        board.scoring)
      board.AddScore(board.one_counter_score);
  pending_removals.clear();
  // Counter cells are checked again because the board may have changed while the bursts played;
  // one that no longer needs a hit is dropped without effect.
  for (int cell : counter_hits) {
    const size_t k = static_cast<size_t>(cell);
    if (board.GetCellKind(cell) == CELL_NORMAL || k >= board.hits_needed.size() ||
        board.hits_needed[k] < 1 || board.GetRemainingHits(cell) <= 0)
      continue;
    board.PlayCounterHitAnimation(cell);
    ++board.hits_done[k];
  }
  counter_hits.clear();
}

// Runs each frame in one of three ways: while the strip holds an item it refreshes the aim and
// returns true; once the button is up with held_bonus still set it carries out the release;
// otherwise it does nothing. The release frame returns false.
bool CMatch3::UpdateInventoryBonus() {
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  const engVector mouse(mx, my);
  IInventoryStrip* strip = FindBoardStrip();
  if (!strip) return false;
  const bool direct = board.policy.direct_bonuses;

  if (strip->HoldState() == kStripHolding) {
    // The carried item stands in for the cursor; a direct bonus keeps it.
    if (!direct) g_ShowCursor = false;
    // Looked up once per drag and kept until the release. If both lookups fail, the item counts as
    // carried but aims at nothing, and the lookup is tried again next frame.
    if (!held_bonus) {
      held_slot = strip->DraggedSlotName();
      // The strip names its slots by the items' types, as the inventory
      // list does; a description's own name is the fallback.
      held_bonus = g_WorldObjectRegistry.FindObject(held_slot);
      if (!held_bonus) held_bonus = g_WorldObjectRegistry.FindDescription(held_slot.c_str());
      if (!held_bonus) return true;
    }
    // The aim is not renewed while earlier bursts play, as their queued tiles are still on the
    // board.
    if (!accepted_anims.empty()) return true;
    std::map<CMatch3WorldObject*, int> next;
    std::set<int> counters;
    const engVector world = ToBoardWorld(mouse);
    const std::string& type = held_bonus->type;
    const bool overBorder = IsMouseOverBorder(mouse);
    const auto light = [&](CMatch3WorldObject* tile, int cell) {
      if (IsPlayKind(board.GetCellKind(cell)))
        (void)board.SetTileState(cell, tile, TILE_OVER, board.GetBlockLevel(cell, false));
    };
    // A non-zero radius wins over the type when aiming, but the release goes by type alone. A bomb
    // with radius 0 aims at a single cell.
    if (held_bonus->radius_effect != 0 || type == "bomb") {
      if (!overBorder && AimBonusArea(world, held_bonus->radius_effect, next, counters)) {
        // One eligible tile is enough to keep the whole square. With nine tiles of which two are
        // eligible, up to two light up but all nine stay aimed, and RemoveTileAt decides which go.
        // With none eligible the tiles are dropped, though counter cells stay.
        bool any = false;
        for (const auto& [tile, cell] : next)
          if (IsEligible(tile)) {
            any = true;
            light(tile, cell);
          }
        if (!any) next.clear();
      }
    } else if (type == "color_destroy") {
      // The release swaps tiles between cells, so a bonus that is not direct waits until nothing
      // glides or falls.
      const bool settled = direct || (!board.tiles_gliding && board.fall_map.empty());
      if (!overBorder && GetTileAtPoint(mouse) && settled)
        for (const auto& [cell, tile] : board.tiles)
          if (tile && IsPlayKind(board.GetCellKind(cell))) {
            light(tile, cell);
            next[tile] = cell;
          }
      if (!direct) (void)AimBonusArea(world, 0, next, counters);
    } else if (type == "tri") {
      if (!overBorder) {
        int at = -1;
        if (CMatch3WorldObject* under = GetTileAtPoint(mouse, &at)) {
          for (const auto& [cell, tile] : board.tiles)
            if (tile && tile->colour == under->colour && IsPlayKind(board.GetCellKind(cell))) {
              light(tile, cell);
              next[tile] = cell;
            }
          // A tile in a wall cell is not of a play kind, so the loop above passes over it; it is
          // taken alone when no play tile shares its colour.
          if (!direct && next.empty() && board.GetCellKind(at) == CELL_WALL) next[under] = at;
        }
        // Radius 0 covers just the cell under the cursor, which lets a counter cell there be hit
        // though it holds no tile.
        if (!direct) (void)AimBonusArea(world, 0, next, counters);
      }
    } else if (type == "rocket") {
      int col = 0, row = 0;
      if (board.PointToCell(world.x, world.y, col, row) && !overBorder &&
          (!direct || GetTileAtPoint(mouse))) {
        // Across the screen: the row, or on a board turned a quarter its
        // column.
        const bool alongRow = board.orientation % 2 == 0;
        // Orientations 0 and 2 walk the row, width cells long; 1 and 3 walk the column, height
        // cells long.
        const int count = alongRow ? board.width : board.height;
        const int last = board.CellCount() - 1;
        for (int n = 0; n < count; ++n) {
          const int cell = alongRow ? board.CellIndex(n, row) : board.CellIndex(col, n);
          if (CMatch3WorldObject* tile = board.GetTileAt(cell)) {
            light(tile, cell);
            next[tile] = cell;
          } else if (board.GetCellKind(cell) != CELL_NONE && cell > 0 && cell < last &&
                     (!alongRow || board.HasHitsLeft(cell))) {
            counters.insert(cell);
          }
        }
      }
    }
    // Tiles that left the aim get their rest look back. The pointer is compared with the cell's
    // present tile first, as that tile may have moved or gone since. This must come before aimed
    // is replaced.
    for (const auto& [tile, cell] : aimed)
      if (!next.contains(tile) && board.GetTileAt(cell) == tile)
        (void)board.SetTileState(cell, tile, board.GetRestState(cell),
                                 board.GetBlockLevel(cell, false));
    aimed = std::move(next);
    // Direct bonuses leave counter cells alone.
    if (direct) counters.clear();
    aimed_counters = std::move(counters);
    return true;
  }

  if (g_Engine->Input_IsKeyHeld(kLeftButton) || !held_bonus) return false;

  // The release.
  const std::string& type = held_bonus->type;
  if (type == "bomb" || type == "rocket" || type == "destroyer" || type == "tri") {
    if (!aimed.empty()) {
      if (type == "bomb")
        PlayBonusSound("bomb_explode");
      else if (type == "rocket")
        PlayBonusSound("rocket_explode");
      else if (type == "tri")
        PlayBonusSound("tri_explode");
    }
    if (direct)
      RemoveAimedTiles();
    else
      QueueAimedRemovals(pending_removals, aimed);
  } else if (type == "color_destroy") {
    if (!aimed.empty()) PlayBonusSound("color_random");
    std::vector<std::pair<CMatch3WorldObject*, int>> left;
    // The look is restored while each tile is still in its own cell, before the swaps below.
    for (const auto& [tile, cell] : aimed) {
      (void)board.SetTileState(cell, tile, board.GetRestState(cell),
                               board.GetBlockLevel(cell, false));
      left.emplace_back(tile, cell);
    }
    // Draws without replacement, so no tile is swapped twice. The list must not be empty, or the
    // range would be 0 to -1.
    const auto draw = [&] {
      const size_t k =
          static_cast<size_t>(g_Engine->Random_IntInRange(0, static_cast<int>(left.size()) - 1));
      const auto pair = left[k];
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
      return pair;
    };
    // Tiles trade cells in random pairs; an odd one stays put. Five tiles make two swaps and leave
    // one where it was.
    while (!left.empty()) {
      const auto a = draw();
      if (left.empty()) break;
      const auto b = draw();
      board.tiles[b.second] = a.first;
      board.tiles[a.second] = b.first;
      a.first->StartMoveEffect();
      b.first->StartMoveEffect();
    }
    shuffling = true;
  }

  // A miss: nothing was aimed at, so the item stays in the inventory.
  if (aimed.empty() && aimed_counters.empty()) {
    PlayBonusSound("give_artefact");
  } else {
    // The strip keeps its scroll, clamped to its last slot.
    int first = strip->FirstVisible();
    strip->Rebuild();
    // With 5 slots and first at 5, it becomes 4; with no slots it becomes -1, which the max below
    // raises to 0.
    if (first >= strip->TotalCount()) first = strip->TotalCount() - 1;
    strip->SetFirstVisible(std::max(first, 0));
    ConsumeHeldBonus();
    counter_hits.insert(aimed_counters.begin(), aimed_counters.end());
    aimed_counters.clear();
    if (!direct) PlayBonusAcceptedAnimation(*held_bonus, mouse);
  }
  // Clearing this ends the release, so later frames do not repeat it. It comes last because the
  // calls above still read the description.
  held_bonus = nullptr;
  held_slot.clear();
  return false;
}

// The first entry matching the item's type decides. On false, count is left untouched.
bool CMatch3::GetItemUseLimit(const THidingObjectDesc* desc, int& count) {
  if (!desc) return false;
  for (const TBonusesSpecArray& entry : board.desc.bonus_special_array) {
    if (entry.type_bonus != desc->type) continue;
    count = entry.max;
    if (board.policy.direct_bonuses) return true;
    if (entry.no_active_collect) count = 0;
    // Comes after the collect test on purpose of order: an entry with both settings ends at 10000,
    // not 0.
    if (!entry.no_active_cell_spt.empty()) count = 10000;
    // The developer's toggle leaves only the unlimited items.
    if (g_DevToggleA && entry.no_active_cell_spt.empty()) count = 0;
    return true;
  }
  return false;
}
