#include "world/controller/ControllerInventory.h"

#include "gui/hud/InventoryWidget.h"
#include "gui/hud/MultiElement.h"

IControllerInventory* (*g_ControllerInventoryFinder)() = nullptr;

namespace {

// The controller's view of the widget found at each call; the widget may
// move between layer 2 and the toolbar panel from one level to the next.
class CWidgetInventory : public IControllerInventory {
 public:
  CInventory* widget = nullptr;

  bool IsDragging() const override { return widget->GetHoldState() != HS_IDLE; }
  void CancelDrag() override {
    widget->CancelDrag(true);
    widget->Update(0.0f);
  }
  void SelectChildState(int state) override { widget->SelectChildState(state); }
  void Rebuild() override { widget->Rebuild(); }
  void ForgetClick() override { widget->ClearButtonWasDown(); }
};

IControllerInventory* FindWidgetInventory() {
  static CWidgetInventory view;
  view.widget = GetInventoryWidget();
  return view.widget ? &view : nullptr;
}

}  // namespace

void InstallControllerInventory() { g_ControllerInventoryFinder = &FindWidgetInventory; }
