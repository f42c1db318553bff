// Controls of the scenes' interface files, written as layer-file XML for the
// GUI test kit's fake file-system module.
#pragma once

#include <string>

#include "support/GuiTestKit.h"

// A top-level control of a layer file; type is an interface type name
// ("Button", "Dialog", "Text"). extra goes inside the "ctrl" element.
inline std::string SceneCtrl(const std::string& type, const std::string& name,
                             const std::string& extra = "") {
  return "<ctrl><type>" + type + "</type><name>" + name + "</name><unique_name>" + name +
         "_u</unique_name><pos x=\"10\" y=\"10\"/><width>100</width><height>50</height>"
         "<sprites><spt>spt_100x50</spt></sprites>" +
         extra + "</ctrl>";
}

// A dialog, hidden and disabled until shown.
inline std::string SceneDialog(const std::string& name, const std::string& extra = "") {
  return SceneCtrl("Dialog", name, "<visible>0</visible><enable>0</enable>" + extra);
}

// Serves the layer file of a scene layer with those controls.
inline void ServeLayer(GuiTestKit& kit, const char* path, const std::string& ctrls) {
  kit.AddFile(path, GuiTestKit::GuiFile("<ctrls>" + ctrls + "</ctrls>"));
}
