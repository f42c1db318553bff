// Layer 2 as the hint tests need it: "hint_splash" (a CHintDialog with its
// four buttons, the kill box and the text "text_desc"), "right_menu" with
// "NotepadBtn", and further top-level dialogs, hidden or shown.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gui/GuiTypes.h"
#include "support/GuiTestKit.h"

// The one flag goes into both visible and enable, so a control built here is never shown but
// disabled or the reverse. The name doubles as unique_name, and extra is placed as raw XML just
// before the closing ctrl tag, so it must be well-formed by itself.
inline std::string HintControl(const char* type, const std::string& name, bool on,
                               const std::string& extra = "") {
  const char* flag = on ? "1" : "0";
  return std::string("<ctrl><type>") + type + "</type><name>" + name + "</name><unique_name>" +
         name + "</unique_name><visible>" + flag + "</visible><enable>" + flag + "</enable>" +
         extra + "</ctrl>";
}

// splashExtra goes into the pop-up's own control (its parameters).
[[nodiscard]] inline bool LoadHintLayer(
    GuiTestKit& kit, const std::vector<std::pair<std::string, bool>>& dialogs = {},
    const std::string& splashExtra = "") {
  const std::string sprite =
      "<width>64</width><height>32</height><sprites><spt>spt_64x32</spt></sprites>";
  std::string children;
  for (const char* button : {"button_ok", "button_yes", "button_no", "button_skip"})
    children += HintControl("Button", button, true, sprite);
  children += HintControl("CheckBox", "ch_kill_tutorial", true,
                          "<width>64</width><height>32</height><sprites><spt>spt_64x32</spt>"
                          "<spt>spt_64x32</spt><spt>spt_64x32</spt><spt>spt_64x32</spt>"
                          "</sprites>");
  children += HintControl("Text", "text_desc", true,
                          "<width>100</width><height>20</height><font_name>fnt_test</font_name>");
  // Both dialog files are added under the exact paths that the ext_path tags below name, and
  // before LoadLayer, which reads the layer that refers to them.
  kit.AddFile("Gui/hint_splash.xml", GuiTestKit::GuiFile("<ctrls>" + children + "</ctrls>"));
  kit.AddFile("Gui/right_menu.xml",
              GuiTestKit::GuiFile("<ctrls>" + HintControl("Button", "NotepadBtn", true, sprite) +
                                  "</ctrls>"));
  // The pop-up starts hidden and disabled, so a test that sees it shown knows its own call did
  // that, while the toolbar is on from the start.
  std::string ctrls =
      HintControl("Dialog", "right_menu", true, "<ext_path>Gui/right_menu.xml</ext_path>") +
      HintControl("Dialog", "hint_splash", false,
                  "<class_name>CHintDialog</class_name><ext_path>Gui/hint_splash.xml</ext_path>" +
                      splashExtra);
  // These dialogs carry only a name and the flag, and come after hint_splash in the caller's
  // order.
  for (const auto& [name, shown] : dialogs) ctrls += HintControl("Dialog", name, shown);
  return kit.LoadLayer(GL_HIDING, GuiTestKit::GuiFile("<ctrls>" + ctrls + "</ctrls>"));
}
