// The GUI frame against the reference frame.
// A layer of 20 buttons, 10 labels, a 40-line rich text and a 200-item list
// is updated and drawn on the GUI test kit's recording engine, so its quads
// are recorded, not rasterised: what is measured is the GUI's own work. The
// peer, run alternately in the same loop, is the reference frame drawn
// through the engine on the software device. Target: the GUI frame costs at
// most 0.1 of the reference frame ("ratio").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "ReferenceFrame.h"
#include "gui/BaseListBox.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/RichText.h"
#include "support/GuiTestKit.h"

namespace {

constexpr int kButtons = 20, kLabels = 10, kTextLines = 40, kListItems = 200;

std::string Pos(int x, int y) {
  return "<pos x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
}

std::string LayerFile() {
  std::string body = "<ctrls>";
  for (int i = 0; i < kButtons; ++i)
    body += "<ctrl><type>Button</type><name>b" + std::to_string(i) + "</name>" +
            Pos(10 + (i % 10) * 70, 700 + (i / 10) * 34) +
            "<width>64</width><height>32</height><subtype>box</subtype>"
            "<sprites><spt>spt_64x32</spt></sprites></ctrl>";
  for (int i = 0; i < kLabels; ++i)
    body += "<ctrl><type>Text</type><name>t" + std::to_string(i) + "</name>" +
            Pos(720, 10 + i * 20) +
            "<width>300</width><height>16</height><font_name>fnt_test</font_name>"
            "<default_text>Label number " +
            std::to_string(i) + "</default_text></ctrl>";
  body += "<ctrl><type>RichText</type><name>rich</name>" + Pos(720, 220) +
          "<width>300</width><height>" + std::to_string(kTextLines * 16) +
          "</height><font_name>fnt_test</font_name></ctrl>";
  body += "<ctrl><type>ListBox</type><name>list</name>" + Pos(10, 10) +
          "<width>700</width><height>680</height><ext_path>Gui/rows.xml</ext_path>"
          "<text_id>1</text_id><height_step>16</height_step><max_in_column>40</max_in_column>"
          "<width_step>140</width_step></ctrl>";
  return body + "</ctrls>";
}

struct GuiFrame {
  GuiTestKit kit;
  bool ready = false;

  GuiFrame() {
    kit.AddFile("Gui/rows.xml",
                GuiTestKit::GuiFile("<ctrls><ctrl><type>Text</type><name>row</name><id>1</id>"
                                    "<width>130</width><height>16</height>"
                                    "<font_name>fnt_test</font_name></ctrl></ctrls>"));
    if (!kit.LoadLayer(GL_HIDING, GuiTestKit::GuiFile(LayerFile()))) return;
    auto* rich = dynamic_cast<CRichText*>(g_GuiManager.GetDialog(GL_HIDING, "rich"));
    auto* list = dynamic_cast<CBaseListBox*>(g_GuiManager.GetDialog(GL_HIDING, "list"));
    if (!rich || !list) return;
    std::u16string text;
    for (int i = 0; i < kTextLines; ++i) text += u"A line of the text@";
    rich->SetText(text);
    for (int i = 0; i < kListItems; ++i)
      (void)list->AddText(u"Item " + std::u16string(1, char16_t(u'0' + i % 10)), i + 1, nullptr);
    ready = true;
  }

  // The mouse over a row and over a button on alternate frames.
  void Run(int frame) {
    const bool even = frame % 2 == 0;
    kit.RunFrame({.mouseX = even ? 50.0f : 40.0f, .mouseY = even ? 60.0f : 715.0f});
  }
};

void BM_GuiFrame(benchmark::State& state) {
  GuiFrame gui;
  EngineFrame reference(1024, 768, false);
  if (!gui.ready) {
    state.SkipWithError("the GUI layer could not be built");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double ours = 0, theirs = 0, oursBest = 1e9, theirsBest = 1e9;
  int frame = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    gui.Run(frame++);
    const auto t1 = Clock::now();
    if (!reference.Draw()) {
      state.SkipWithError("the engine could not draw the reference frame");
      break;
    }
    const auto t2 = Clock::now();
    const double own = std::chrono::duration<double>(t1 - t0).count();
    const double other = std::chrono::duration<double>(t2 - t1).count();
    ours += own;
    theirs += other;
    oursBest = std::min(oursBest, own);
    theirsBest = std::min(theirsBest, other);
    state.SetIterationTime(own);
  }
  state.counters["gui_ms"] = ours / double(std::max<int64_t>(1, state.iterations())) * 1000;
  state.counters["reference_ms"] = theirs / double(std::max<int64_t>(1, state.iterations())) * 1000;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
  state.counters["best_ratio"] = theirsBest < 1e9 ? oursBest / theirsBest : 0;
}
BENCHMARK(BM_GuiFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
