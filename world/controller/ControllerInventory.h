// What the in-game controller does with the inventory strip: cancel a drag or
// forget a click, select the child state a game asks for and refill it from
// the profile. The strip installs its finder; without one there is no strip,
// and what needs it is skipped.
#pragma once

class IControllerInventory {
 public:
  virtual ~IControllerInventory() = default;
  virtual bool IsDragging() const = 0;
  // Ends a drag without an event and updates the strip once with time 0.
  virtual void CancelDrag() = 0;
  virtual void SelectChildState(int state) = 0;
  // Refills the strip from the current player's saved inventory.
  virtual void Rebuild() = 0;
  // Forgets the click the strip took in this frame.
  virtual void ForgetClick() {}
};

// The strip where it stands now (g_InventoryInLayer decides), or null.
extern IControllerInventory* (*g_ControllerInventoryFinder)();

inline IControllerInventory* FindControllerInventory() {
  return g_ControllerInventoryFinder ? g_ControllerInventoryFinder() : nullptr;
}

// Makes the inventory widget where it stands (GetInventoryWidget) the strip
// the controller finds.
void InstallControllerInventory();
