// The inventory strip as the games use it: where an item flies, what the
// strip shows and carries, and the calls that put items in or end a drag.
// The games may not include the HUD, so the HUD installs the finder
// (InstallInventoryWidgetFinder, gui/hud/InventoryWidget.h); without it
// there is no strip.
#pragma once

#include <string>

#include "engine/Vector.h"

class engQuadSprite;
class IInventoryCells;

// Drag states of the strip: carrying an item, and its way back.
inline constexpr int kStripHolding = 1;
inline constexpr int kStripReturnRequested = 2;
inline constexpr int kStripReturning = 3;

class IInventoryStrip {
 public:
  // What the flights aim at.
  virtual IInventoryCells* Cells() = 0;
  virtual engVector Position() const = 0;
  // The strip stands directly in layer 2 (match-3 games), not in the
  // toolbar panel.
  virtual bool InLayer() const = 0;
  // Slots plus reserved places.
  virtual int TotalCount() const = 0;
  // -1 when no slot holds the item.
  virtual int SlotIndex(const std::string& name) const = 0;
  virtual int FirstVisible() const = 0;
  virtual int MaxVisible() const = 0;
  virtual int SlotCount() const = 0;
  virtual std::string SlotName(int index) const = 0;
  virtual engVector SlotPos(int index, bool fromCurrentPos) const = 0;
  // The slot of that name, its reserved place or the next free one.
  virtual engVector SlotPosByName(const std::string& name, bool fromCurrentPos) = 0;
  virtual void ReservePlace(const std::string& name, int index) = 0;
  // A closed strip starts opening for an arriving item.
  virtual void OpenForArrival() = 0;
  virtual void AddObject(const std::string& name, int index, int others) = 0;
  virtual void UpdateObject(const std::string& name, int others) = 0;
  virtual void Rebuild() = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // The strip's iterate effect shows (or is skipped) for the next change.
  virtual void SetShowIterateEffect(bool show) = 0;

  // The carried item.
  virtual int HoldState() const = 0;
  virtual int DraggedIndex() const = 0;
  virtual std::string DraggedSlotName() const = 0;
  virtual engQuadSprite* DraggedSprite() const = 0;
  virtual engVector DragPosition() const = 0;
  // The first visible slot whose picture is opaque under the mouse; -1 none.
  virtual int HitTestSlots() const = 0;
  // A combination: both slots fade, the target takes the result, and the
  // drag ends without a new event.
  virtual void StoreSlotAlpha(int index) = 0;
  virtual void SetCombineTarget(const std::string& result, int targetIndex) = 0;
  virtual void CancelDrag(bool silent) = 0;
  // Both slots wink for that many seconds.
  virtual void StartHint(float seconds, int a, int b) = 0;
  // The drag ends with the take effect instead of flying the item back.
  virtual void SetUsedUp() = 0;
  // An item used on the scene: the drag state is set (0 none, 1 carrying),
  // the used-up flag read, the item's slot removed, the selection cleared,
  // and a cancelled drag flies the item back. A strip without them does
  // nothing and answers false.
  virtual void SetHoldState(int /*state*/) {}
  virtual void SetFirstVisible(int /*index*/) {}
  virtual bool IsUsedUp() const { return false; }
  virtual void RemoveSlot(const std::string& /*name*/) {}
  virtual void ClearSelection() {}
  virtual void RequestReturn() {}
  // The name of the item the strip shows as current; empty without one.
  virtual std::string CurrentName() const { return {}; }

 protected:
  ~IInventoryStrip() = default;
};

using InventoryStripFinder = IInventoryStrip* (*)();
extern InventoryStripFinder g_InventoryStripFinder;

// Through the installed finder; null without one or without a strip.
IInventoryStrip* FindInventoryStrip();

// The toolbar panel opens its inventory for an item sent to it (sentName is
// the item recorded in the profile). The HUD installs it; without it nothing
// opens.
using InventoryPanelOpener = void (*)(const std::string& sentName);
extern InventoryPanelOpener g_InventoryPanelOpener;
