/*
 * Flies an item's picture to the inventory strip or the palette and books the item in the profile.
 * StartSend updates the profile's entry and picks the picture; the flight then waits in a game's
 * flying_objects until its effect has finished. Landing turns a pending unit into a counted one,
 * tells the strip and removes the record. g_FlyingObjectCount is shared by the games, so a push
 * must raise it and a removal must lower it. LandFlyingObjects ends flights early with their
 * bookkeeping, while ClearFlyingObjects drops them without it.
 */
#include "games/FlyingObjects.h"

#include <algorithm>

#include "app/player/ControllerFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/QuadSprite.h"
#include "engine/ViewTransform.h"
#include "games/BaseGame.h"
#include "games/CurrentGame.h"
#include "games/InventoryStrip.h"
#include "gui/BaseGui.h"
#include "gui/GuiManager.h"
#include "media/GuiEventRegistry.h"
#include "media/InventoryFlight.h"
#include "media/ScaleFadeEffect.h"
#include "media/SpriteEffectCurveFly.h"
#include "world/ControllerState.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"
#include "xml/InventoryEntryList.h"

// Written when a counted flight of a new type lands in the strip, not when it is sent.
std::string g_LastNewInventoryItem;

// Defined here, where the effect's full type is known, because destroying a record also destroys
// the effect it owns.
TFlyingObject::TFlyingObject() = default;
TFlyingObject::~TFlyingObject() = default;

namespace {

constexpr int kHudLayer = 2;
constexpr float kArcRadius = 100.0f;
constexpr float kPaletteScale = 1.4f;

// Null without a current profile; the senders then skip the bookkeeping but can still start a
// flight.
TInventoryEntryList* CurrentItems() {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  return profile ? &profile->progress.GetLocationState(g_CurrentPlayer).items : nullptr;
}

const THidingObjectDesc* DescribeItem(const std::string& type) {
  if (const THidingObjectDesc* desc = g_WorldObjectRegistry.FindObject(type)) return desc;
  return g_WorldObjectRegistry.FindDescription(type.c_str());
}

// The first half of every send: the profile's record and the picture.
struct TSendStart {
  const THidingObjectDesc* desc = nullptr;
  // True when the profile had no entry for the type before this send; landing then adds a strip
  // object instead of updating one.
  bool new_item = false;
  engQuadSprite* sprite = nullptr;
};

// Returns false for an empty or unknown type before anything has changed. After that the profile
// is updated at once, even if the caller then finds that it cannot start a flight.
bool StartSend(const std::string& type, CBaseGame* game, int stateIndex, bool useStateSprite,
               engQuadSprite* picture, bool pendingCount, bool count, bool pendingNew,
               TSendStart& out) {
  if (type.empty()) return false;
  out.desc = DescribeItem(type);
  if (!out.desc) return false;
  const THidingObjectDesc& desc = *out.desc;
  if (IInventoryStrip* strip = FindInventoryStrip()) strip->OpenForArrival();
  if (TInventoryEntryList* items = CurrentItems()) {
    if (TInventoryItemState* entry = FindInventoryEntry(*items, desc.type)) {
      if (count) {
        // A unit with a picture in the air waits in arriving until it lands. An entry with 2
        // counted and 0 arriving becomes 2 and 1 here, then 3 and 0 on landing. Without a picture
        // or a pending request it is counted directly.
        if (picture && pendingCount)
          ++entry->arriving;
        else
          ++entry->count;
      }
    } else {
      AddInventoryItem(*items, desc.type, -1, -1, game ? game->GetOwnerGameKind() : 0);
      out.new_item = true;
      if (pendingNew)
        if (TInventoryItemState* added = FindInventoryEntry(*items, desc.type)) ++added->arriving;
    }
  }
  // Later choices override earlier ones: the icon, then the state's sprite or the description's
  // own if that is missing, and last the caller's picture.
  out.sprite = g_WorldObjectRegistry.GetLocationSprite(desc.sprite_icon);
  if (useStateSprite && !desc.states.empty()) {
    // An index past the end takes the last state, so 5 with three states gives 2; a negative index
    // keeps the icon.
    const int i = std::min(stateIndex, static_cast<int>(desc.states.size()) - 1);
    if (i >= 0) {
      engQuadSprite* state = g_WorldObjectRegistry.GetLocationSprite(desc.states[size_t(i)].sprite);
      if (!state) state = g_WorldObjectRegistry.GetLocationSprite(desc.sprite);
      if (state) out.sprite = state;
    }
  }
  if (picture) out.sprite = picture;
  return true;
}

// Takes over the effect and copies the type into the record, which therefore does not depend on
// the description staying alive. Without a start the record keeps its default one.
std::unique_ptr<TFlyingObject> MakeRecord(std::unique_ptr<CSpriteEffect> effect,
                                          const TSendStart& send, const engVector* start,
                                          bool count) {
  auto flight = std::make_unique<TFlyingObject>();
  flight->effect = std::move(effect);
  flight->effect->name = send.desc->type;
  flight->type = send.desc->type;
  flight->new_item = send.new_item;
  flight->count = count;
  if (start) flight->start = *start;
  return flight;
}

std::string TrailOf(const THidingObjectDesc& desc) {
  return desc.accept_particle.empty() ? std::string("find_object") : desc.accept_particle;
}

}  // namespace

void SendObjectToInventory(const std::string& type, CBaseGame* game, const engVector* start,
                           int stateIndex, bool useStateSprite, engQuadSprite* picture,
                           bool pendingCount, bool count) {
  TSendStart send;
  if (!StartSend(type, game, stateIndex, useStateSprite, picture, pendingCount, count, false, send))
    return;
  const THidingObjectDesc& desc = *send.desc;
  IInventoryStrip* strip = FindInventoryStrip();
  // A flight nobody owns would never land.
  if (send.sprite && strip && game) {
    engQuadSprite* sprite = send.sprite;
    const int size = strip->TotalCount();
    const int idx = strip->SlotIndex(desc.type);
    const int first = strip->FirstVisible();
    const int visible = strip->MaxVisible();
    engVector target;
    int cell = idx;
    bool beyond = false;
    // A new type with room goes to the end of the strip and reserves that place, a type already in
    // view goes to its own slot, and the rest go to the cell just past the view. With first 2 and
    // visible 6, slot 4 is in view at offset 2, but slot 9 at offset 7 is not and the flight heads
    // for cell 8.
    if (idx == -1 && size < visible) {
      target = strip->SlotPosByName(desc.type, false);
      cell = size;
      strip->ReservePlace(desc.type, size);
    } else if (idx >= 0 && idx - first >= 0 && idx - first < visible) {
      target = strip->SlotPos(idx, false);
    } else {
      cell = first + visible;
      target = strip->SlotPos(cell, false);
      beyond = true;
    }
    const IInventoryCells* cells = strip->Cells();
    // Moves the target by half a cell, from the slot position towards the cell's middle: a cell of
    // 80 by 60 adds (40, 30).
    if (cells)
      target =
          target + engVector(cells->GetSegmentWidth() * 0.5f, cells->GetSegmentHeight() * 0.5f);
    // Replaces the target worked out above, half cell included, so this has to stay after it and
    // before the sprite correction.
    if (strip->InLayer()) target = strip->SlotPosByName(desc.type, true) - strip->Position();
    // Corrects for the sprite's hot spot. A width of 64 with hotX 32 needs no shift, while hotX 0
    // moves the target 32 to the left.
    if (g_WorldObjectRegistry.GetLocationSprite(desc.sprite_icon))
      target = target -
               engVector(sprite->width * 0.5f - sprite->hotX, sprite->height * 0.5f - sprite->hotY);
    auto fly = std::make_unique<CSpriteEffectCurveFly>(sprite, start ? *start : engVector(), target,
                                                       kArcRadius, TrailOf(desc));
    fly->SetInventoryCell(cell, beyond);
    const TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const CBaseGui* panel = g_GuiManager.GetDialog(kHudLayer, "toolbar_panel");
    const CBaseGui* button = panel ? panel->FindChild("InventoryBtn2") : nullptr;
    // While the inventory is closed and its hint has not been seen, the picture flies to the
    // button instead of a slot. The button's position is in screen space and has to be converted
    // to the world.
    if (profile && !profile->options.inventory_opened && !profile->progress.inventory_hint_seen &&
        g_GameParams.first_inventory_kill && button)
      fly->SetTarget(
          g_ViewTransform.ToWorld(button->GetCenter() - engVector(sprite->width * 0.5f, 0.0f)));
    // A window game's flights go on after its window closes.
    CBaseGame* owner = game == g_CurrentMiniGame && g_CurrentGame ? g_CurrentGame : game;
    owner->flying_objects.push_back(MakeRecord(std::move(fly), send, start, count));
    ++g_FlyingObjectCount;
  }
  // Runs even when no flight was started, provided the type is known.
  if (g_InventoryPanelOpener) g_InventoryPanelOpener(desc.type);
}

void SendObjectToPalette(const std::string& type, CBaseGame* game, const engVector* start,
                         int stateIndex, bool useStateSprite, engQuadSprite* picture,
                         const float* scale, bool pendingFlag, bool count, bool showSprite) {
  TSendStart send;
  if (!StartSend(type, game, stateIndex, useStateSprite, picture, pendingFlag, count,
                 picture && pendingFlag && count, send))
    return;
  const CBaseGui* palette = g_GuiManager.GetDialog(kHudLayer, "main_palette");
  // The profile has already been updated by now, so leaving here loses the flight but not the
  // item.
  if (!game || !palette) return;
  engVector target = palette->GetPos();
  if (const engQuadSprite* icon = g_WorldObjectRegistry.GetLocationSprite(send.desc->sprite_icon))
    target = target + engVector(icon->width * 0.5f, icon->height * 0.5f);
  const std::string trail = TrailOf(*send.desc);
  auto effect = std::make_unique<CScaleFadeEffect>(
      showSprite ? send.sprite : nullptr, scale ? *scale : kPaletteScale, 350.5f, 500.0f,
      trail.c_str(), game, &target, 10.0f, 255.0f, 0.0f, 0.0f, true, 50.0f, 1.35f, true);
  game->flying_objects.push_back(MakeRecord(std::move(effect), send, start, count));
  ++g_FlyingObjectCount;
}

// Each pass removes the front record, through the strip or through the profile alone, which is
// what ends the loop. The pointer is fetched anew because the record it named is gone.
void LandFlyingObjects(CBaseGame* game) {
  if (!game) return;
  while (!game->flying_objects.empty()) {
    TFlyingObject* first = game->flying_objects.front().get();
    if (game->PutFlyingObjectIntoInventory(first)) continue;
    // Without a strip only the profile's half of the arrival happens.
    game->LandInProfile(first);
  }
}

bool CBaseGame::UpdateFlyingObjects(float dt) {
  // Without a strip the flights stand still, and the answer is false even if some remain.
  if (!FindInventoryStrip()) return false;
  for (const auto& flight : flying_objects) flight->effect->Update(dt);
  // The search starts over after each landing, since the erase invalidates iterators and the event
  // sent there may run code that changes the list.
  for (;;) {
    const auto done = std::find_if(flying_objects.begin(), flying_objects.end(),
                                   [](const auto& f) { return f->effect->IsFinished(); });
    if (done == flying_objects.end()) break;
    // A record that could not be landed would be found again at once, so stopping here prevents an
    // endless loop.
    if (!PutFlyingObjectIntoInventory(done->get())) break;
  }
  return !flying_objects.empty();
}

namespace {

// Does nothing when no unit is arriving, so a unit that was counted at the start of its flight is
// not counted twice. The sum of both numbers stays the same.
void CountPendingUnit(const std::string& type) {
  if (TInventoryEntryList* items = CurrentItems())
    if (TInventoryItemState* entry = FindInventoryEntry(*items, type);
        entry && entry->arriving > 0) {
      --entry->arriving;
      ++entry->count;
    }
}

// Stops at zero, so lowering it by more than is left cannot make the shared count negative.
void LowerFlightCount(int by) { g_FlyingObjectCount = std::max(0, g_FlyingObjectCount - by); }

}  // namespace

// Lands one record of this game; false, with nothing changed, without a strip or for a record that
// is not in this game's list.
bool CBaseGame::PutFlyingObjectIntoInventory(TFlyingObject* flight) {
  IInventoryStrip* strip = FindInventoryStrip();
  if (!strip || !flight) return false;
  const auto own = std::find_if(flying_objects.begin(), flying_objects.end(),
                                [flight](const auto& f) { return f.get() == flight; });
  if (own == flying_objects.end()) return false;
  const std::string type = flight->type;
  // Units of the same type still in the air: with three flying, the first landing tells the strip
  // 2 and the last tells it 0.
  const int others = static_cast<int>(std::count_if(
      flying_objects.begin(), flying_objects.end(),
      [flight](const auto& f) { return f.get() != flight && f->type == flight->type; }));
  if (flight->count) {
    if (flight->new_item) {
      const int slot = g_GameParams.inventory_type == 2 ? GetInventorySlot(type) : -1;
      strip->AddObject(type, slot, others);
      g_LastNewInventoryItem = type;
    } else {
      strip->UpdateObject(type, others);
    }
    // Follows the strip's update, so during that call the profile still holds the landing unit as
    // arriving.
    CountPendingUnit(type);
  }
  LowerFlightCount(1);
  // Destroys the record, so flight must not be used below this line.
  flying_objects.erase(own);
  if (flying_objects.empty()) strip->Rebuild();
  // Sent last, so that listeners find the unit booked and the record gone.
  g_GuiEventRegistry.Dispatch(GUI_CHANNEL_GAME, GME_OBJECT_TO_INVENTORY, this);
  return true;
}

// The landing without strip or event: it counts the pending unit and removes the record, and it
// ignores a record this game does not own.
void CBaseGame::LandInProfile(TFlyingObject* flight) {
  const auto own = std::find_if(flying_objects.begin(), flying_objects.end(),
                                [flight](const auto& f) { return f.get() == flight; });
  if (own == flying_objects.end()) return;
  if (flight->count) CountPendingUnit(flight->type);
  LowerFlightCount(1);
  flying_objects.erase(own);
}

// Drops the flights without landing them, so their pending units stay in arriving. The number is
// taken first because the loop empties the list.
void CBaseGame::ClearFlyingObjects() {
  const int flights = static_cast<int>(flying_objects.size());
  while (!flying_objects.empty()) flying_objects.pop_back();
  LowerFlightCount(flights);
}

// Draws in sending order, so a later flight lies over an earlier one.
void CBaseGame::RenderEffects() {
  for (const auto& flight : flying_objects)
    flight->effect->Render(flight->start.x, flight->start.y, 0.0f, nullptr, 1.0f, 255.0f);
}
