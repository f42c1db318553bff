// The control factory: the GUI's own classes by "class_name" (exact) and by
// "type" (ignoring case), and the classes registered from above. An element
// whose class has no maker is skipped.
#include <array>
#include <map>

#include "gui/BackGround.h"
#include "gui/BaseListBox.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/CompositeListBox.h"
#include "gui/ControlRegistry.h"
#include "gui/EditField.h"
#include "gui/GuiManager.h"
#include "gui/RichText.h"
#include "gui/StatusCheck.h"
#include "gui/Text.h"
#include "gui/ToolTip.h"
#include "gui/XDialog.h"
#include "platform/text/AsciiCase.h"

namespace {

// The table is built at the first call, so a registration made while globals are still being
// constructed finds it ready. std::less<> allows a lookup by string_view without building a
// std::string.
std::map<std::string, ControlMaker, std::less<>>& ClassMakers() {
  static std::map<std::string, ControlMaker, std::less<>> makers = {
      {"CBackGround", &MakeControl<CBackGround>},
      {"CButton", &MakeControl<CButton>},
      {"CXDialog", &MakeControl<CXDialog>},
      {"CCheckBox", &MakeControl<CCheckBox>},
      {"CStatusCheck", &MakeControl<CStatusCheck>},
      {"CText", &MakeControl<CText>},
      {"CBaseListBox", &MakeControl<CBaseListBox>},
      {"CEditField", &MakeControl<CEditField>},
      {"CRichText", &MakeControl<CRichText>},
      {"CCompositeListBox", &MakeControl<CCompositeListBox>},
      {"CToolTip", &MakeControl<CToolTip>},
  };
  return makers;
}

// Indexed by EGuiType.
std::array<ControlMaker, kGuiTypeCount>& TypeMakers() {
  // The order must also match g_GuiTypeNames, whose index CreateByType uses here: "CheckBox" is 3
  // in both. A null entry makes CreateByType return null until a maker is registered.
  static std::array<ControlMaker, kGuiTypeCount> makers = {
      &MakeControl<CBackGround>,   // BackGround
      &MakeControl<CButton>,       // Button
      &MakeControl<CXDialog>,      // Dialog
      &MakeControl<CCheckBox>,     // CheckBox
      &MakeControl<CStatusCheck>,  // StatusCheck
      &MakeControl<CText>,         // Text
      &MakeControl<CBaseListBox>,  // ListBox
      &MakeControl<CEditField>,    // Edit
      &MakeControl<CRichText>,     // RichText
      nullptr,                     // MultiElement, registered by the HUD
      nullptr,                     // Palette, registered by the HUD
  };
  return makers;
}

}  // namespace

void RegisterControlClass(const std::string& name, ControlMaker make) {
  // An existing name is overwritten, so registering "CButton" replaces the GUI's own button for
  // later elements.
  ClassMakers()[name] = make;
}

void RegisterControlType(EGuiType type, ControlMaker make) {
  // A type outside the table is ignored, as it would index past the array.
  if (type >= 0 && type < kGuiTypeCount) TypeMakers()[size_t(type)] = make;
}

// A new type needs its name here in enum order; a missing one would leave a null at the end for
// FindGuiTypeIndex to compare.
const char* const g_GuiTypeNames[kGuiTypeCount] = {
    "BackGround", "Button", "Dialog",   "CheckBox",     "StatusCheck", "Text",
    "ListBox",    "Edit",   "RichText", "MultiElement", "Palette"};

// Gives the EGuiType value of a name: "button" and "Button" both give 1, an unknown or null name
// -1.
int FindGuiTypeIndex(const char* name) {
  if (!name) return -1;
  for (int i = 0; i < kGuiTypeCount; ++i)
    if (EqualsIgnoringAsciiCase(name, g_GuiTypeNames[i])) return i;
  return -1;
}

std::unique_ptr<CBaseGui> CGuiManager::CreateByClassName(const char* name) {
  if (!name) return nullptr;
  const auto& makers = ClassMakers();
  // Uses find and not operator[], which would insert unknown names and so change the table while
  // other threads read it.
  const auto found = makers.find(std::string_view(name));
  return found != makers.end() && found->second ? found->second() : nullptr;
}

std::unique_ptr<CBaseGui> CGuiManager::CreateByType(const char* name) {
  const int index = FindGuiTypeIndex(name);
  if (index < 0) return nullptr;
  // A known type may still have no maker, so null here can mean either that or an unknown name.
  const ControlMaker make = TypeMakers()[size_t(index)];
  return make ? make() : nullptr;
}
