// A recording inventory strip for the games' tests: slots of 40 x 40 from
// (100, 600) along x, three visible, and every call the games make kept as
// text ("add light 2 0", "update key 1", "rebuild", "cancel silent", ...).
// Installed as the games' strip and the flights' cells while it lives.
#pragma once

#include <string>
#include <vector>

#include "engine/Vector.h"
#include "games/InventoryStrip.h"
#include "media/InventoryFlight.h"

// Tests set the public fields to choose what the games see and read calls for what they did. A
// place is first reserved by a flight, then turned into a slot by AddObject.
class FakeStrip final : public IInventoryStrip, public IInventoryCells {
 public:
  // The finders read s_Current when asked, so one strip can live at a time: a second would take
  // over, and its destructor would uninstall both. The casts pick the right base of the two.
  FakeStrip() {
    s_Current = this;
    g_InventoryStripFinder = [] { return static_cast<IInventoryStrip*>(s_Current); };
    g_InventoryWidgetFinder = [] { return static_cast<IInventoryCells*>(s_Current); };
  }
  ~FakeStrip() {
    s_Current = nullptr;
    g_InventoryStripFinder = nullptr;
    g_InventoryWidgetFinder = nullptr;
  }
  // A copy's destructor would uninstall the strip while the first still lives.
  FakeStrip(const FakeStrip&) = delete;
  FakeStrip& operator=(const FakeStrip&) = delete;

  // IInventoryCells
  float GetSegmentWidth() const override { return 40.0f; }
  float GetSegmentHeight() const override { return 40.0f; }
  // Counts from the first visible slot and does not clamp: with first 1, index 3 is at x 180 and
  // index 0 at x 60.
  engVector GetSlotPos(int index, bool) const override {
    return {100.0f + 40.0f * static_cast<float>(index - first), 600.0f};
  }

  // IInventoryStrip
  IInventoryCells* Cells() override { return this; }
  engVector Position() const override { return {100.0f, 600.0f}; }
  bool InLayer() const override { return false; }
  // Reserved places count, so the next unknown name aims behind the items still on their way.
  int TotalCount() const override { return int(slots.size() + reserved.size()); }
  int SlotIndex(const std::string& name) const override {
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i] == name) return int(i);
    return -1;
  }
  int FirstVisible() const override { return first; }
  int MaxVisible() const override { return visible; }
  int SlotCount() const override { return int(slots.size()); }
  // An index out of range gives an empty name, which DraggedSlotName relies on while held is -1.
  std::string SlotName(int index) const override {
    return index >= 0 && size_t(index) < slots.size() ? slots[size_t(index)] : std::string();
  }
  engVector SlotPos(int index, bool fromCurrentPos) const override {
    return GetSlotPos(index, fromCurrentPos);
  }
  // An unknown name gets the place after all slots and reservations: with two slots and one
  // reserved, index 3, x 220.
  engVector SlotPosByName(const std::string& name, bool) override {
    const int i = SlotIndex(name);
    return GetSlotPos(i == -1 ? TotalCount() : i, false);
  }
  // Leaves no entry in calls, so comparisons of the call list do not show reservations.
  void ReservePlace(const std::string& name, int) override { reserved.push_back(name); }
  void OpenForArrival() override { calls.push_back("open"); }
  // The index is only recorded; the slot goes to the end whatever it says. All reservations of the
  // name go at once, even if two were made.
  void AddObject(const std::string& name, int index, int others) override {
    calls.push_back("add " + name + " " + std::to_string(index) + " " + std::to_string(others));
    std::erase(reserved, name);
    slots.push_back(name);
  }
  void UpdateObject(const std::string& name, int others) override {
    calls.push_back("update " + name + " " + std::to_string(others));
  }
  void Rebuild() override { calls.push_back("rebuild"); }
  void SetEnabled(bool enabled) override { calls.push_back(enabled ? "enable" : "disable"); }
  void SetShowIterateEffect(bool show) override { iterate_effect = show; }
  int HoldState() const override { return hold; }
  int DraggedIndex() const override { return held; }
  std::string DraggedSlotName() const override { return SlotName(held); }
  engQuadSprite* DraggedSprite() const override { return dragged_sprite; }
  engVector DragPosition() const override { return drag_pos; }
  int HitTestSlots() const override { return under_mouse; }
  void StoreSlotAlpha(int index) override { calls.push_back("fade " + SlotName(index)); }
  void SetCombineTarget(const std::string& result, int target) override {
    calls.push_back("result " + result + " " + SlotName(target));
  }
  void CancelDrag(bool silent) override { calls.push_back(silent ? "cancel silent" : "cancel"); }
  // The seconds lose their fraction, so 2.9 is kept as 2.
  void StartHint(float seconds, int a, int b) override {
    calls.push_back("hint " + std::to_string(int(seconds)) + " " + SlotName(a) + " " + SlotName(b));
  }
  void SetUsedUp() override { used_up = true; }
  void SetHoldState(int state) override {
    hold = state;
    calls.push_back("hold " + std::to_string(state));
  }
  bool IsUsedUp() const override { return used_up; }
  // The call is recorded even when no slot has the name, and duplicates all go.
  void RemoveSlot(const std::string& name) override {
    calls.push_back("remove " + name);
    std::erase(slots, name);
  }
  void ClearSelection() override { calls.push_back("select none"); }
  void RequestReturn() override { calls.push_back("return"); }

  std::vector<std::string> slots;
  std::vector<std::string> reserved;
  std::vector<std::string> calls;
  int first = 0;
  int visible = 3;
  int hold = 0;
  int held = -1;
  int under_mouse = -1;
  engQuadSprite* dragged_sprite = nullptr;
  engVector drag_pos;
  bool used_up = false;
  bool iterate_effect = true;

 private:
  static inline FakeStrip* s_Current = nullptr;
};
