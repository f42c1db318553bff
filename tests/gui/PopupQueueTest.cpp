// The achievement pop-up stack: two copies of "achiev_dialog" at most, the
// second placed directly below the first, removal by a click deferred to the
// queue's next update, the stack moving up at 800 per second, names that
// keep counting, and a release of the layer that leaves nothing dangling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/player/AchievementList.h"
#include "dialogs/AchievementDialog.h"
#include "gui/AchievementPopupQueue.h"
#include "gui/GuiManager.h"
#include "gui/ModalDialogs.h"
#include "gui/RichText.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "support/GuiTestKit.h"
#include "xml/GameParams.h"

namespace {

// Runs the global pop-up queue against a GUI layer built from in-memory XML. Push fills the free
// places with copies of a hidden template dialog and leaves further achievements pending. Remove
// takes a dialog off the stack, and Update then deletes it, moves the rest up and shows the next
// pending achievement once the stack has arrived. The queue outlives each test, so the fixture
// loads a fresh layer and notes the copy counter first.
constexpr float kDt = 0.01f;
constexpr float kHeight = 60.0f;

class PopupQueueTest : public testing::Test {
 protected:
  void SetUp() override {
    g_GameParams.achiev_dlg_pos = {800.0f, 100.0f};
    g_GameParams.achiev_dlg_y_offset = 10;
    g_GameParams.achiev_dlg_life_time = 4.0f;
    // The template's ext_path names this file, so it is registered before the layer is loaded.
    kit.AddFile("Gui/achiev.xml",
                GuiTestKit::GuiFile(
                    "<ctrls><ctrl><type>BackGround</type><name>bg</name><width>200</width>"
                    "<height>60</height><sprites><spt>spt_200x100</spt></sprites></ctrl>"
                    "<ctrl><type>RichText</type><name>rich_text_desc</name><width>150</width>"
                    "<height>40</height><font_name>fnt_test</font_name></ctrl>"
                    "<ctrl><type>BackGround</type><name>icon</name><width>4</width>"
                    "<height>4</height></ctrl></ctrls>"));
    ASSERT_TRUE(LoadLayer());
    for (int i = 0; i < 3; ++i) {
      achievements[i].name = "a";
      achievements[i].name += std::to_string(i);
      // One digit made from '0' + i, which works for i below 10: "found 0" to "found 2".
      achievements[i].desc_find = u"found " + std::u16string(1, char16_t(u'0' + i));
    }
    // The counter runs on from test to test, so expected names are built relative to this value.
    first = g_AchievementPopupQueue.GetCopyCounter();
  }

  // Tests also call this halfway through: loading over a current layer releases the pop-ups and
  // empties both lists of the queue.
  bool LoadLayer() {
    return kit.LoadLayer(
        GL_HIDING,
        GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CAchievementDialog</class_name><type>Dialog"
                            "</type><name>achiev_dialog</name><width>200</width><height>60</height>"
                            "<visible>0</visible><ext_path>Gui/achiev.xml</ext_path>"
                            "<particle>fx_test</particle></ctrl></ctrls>"));
  }
  // The n-th copy made since SetUp, counted from 0. Achievements still pending have not used up a
  // number.
  std::string Name(int n) const { return "achiev_dialog_" + std::to_string(first + n); }
  CXDialog* Template() const {
    return dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "achiev_dialog"));
  }
  void PushAll() {
    for (TAchievement& a : achievements) g_AchievementPopupQueue.Push(&a);
  }

  GuiTestKit kit;
  // The queue keeps pointers to these, not copies, as the comparison with GetPending shows.
  TAchievement achievements[3];
  int first = 0;
};

TEST_F(PopupQueueTest, ThreePushesShowTwoStackedAndKeepOneWaiting) {
  PushAll();
  const std::vector<CXDialog*>& shown = g_AchievementPopupQueue.GetShown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(g_AchievementPopupQueue.GetPending(), std::vector<TAchievement*>{&achievements[2]});
  EXPECT_EQ(shown[0]->GetName(), Name(0));
  EXPECT_EQ(shown[1]->GetName(), Name(1));
  EXPECT_NE(dynamic_cast<CAchievementDialog*>(shown[0]), nullptr);
  EXPECT_FLOAT_EQ(shown[0]->GetPos().x, 800.0f);
  EXPECT_FLOAT_EQ(shown[0]->GetPos().y, 100.0f);
  // Directly at its place: 100 + height + offset.
  EXPECT_FLOAT_EQ(shown[1]->GetPos().y, 100.0f + kHeight + 10.0f);
  EXPECT_TRUE(shown[0]->IsVisible());
  EXPECT_TRUE(g_ModalDialogs.empty());  // modeless: the scene keeps running
  auto* text = dynamic_cast<CRichText*>(shown[1]->FindChild("rich_text_desc"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), u"found 1");
  // The copies are in the layer, and the stack does not move by itself.
  EXPECT_EQ(g_GuiManager.GetDialog(GL_HIDING, Name(1).c_str()), shown[1]);
  // Both places are taken and the second pop-up is already at its target, 170, so this update
  // neither moves nor admits anything.
  g_AchievementPopupQueue.Update(kDt);
  EXPECT_FLOAT_EQ(shown[1]->GetPos().y, 170.0f);
  EXPECT_EQ(g_AchievementPopupQueue.GetPending().size(), 1u);
}

TEST_F(PopupQueueTest, AClickClosesThePopupWhichGoesInTheNextUpdateAndTheStackMovesUp) {
  PushAll();
  CXDialog* top = g_AchievementPopupQueue.GetShown()[0];
  CXDialog* second = g_AchievementPopupQueue.GetShown()[1];
  // Drops the events of loading and pushing, so the search below sees just those of the click.
  kit.events.clear();
  // The first pop-up covers x 800 to 1000 and y 100 to 160; the second starts at y 170, so this
  // click can hit the first alone.
  kit.RunFrame({.mouseX = 850.0f, .mouseY = 120.0f, .wentDown = {1}, .held = {1}}, kDt);
  // Closed as ok and off the stack, still in the layer until the queue runs.
  EXPECT_NE(std::find(kit.events.begin(), kit.events.end(),
                      TPostedEvent{GUI_CHANNEL_INTERFACE, GE_DIALOG_OK, top}),
            kit.events.end());
  EXPECT_EQ(g_AchievementPopupQueue.GetShown(), std::vector<CXDialog*>{second});
  EXPECT_EQ(g_GuiManager.GetDialog(GL_HIDING, Name(0).c_str()), top);
  // Moving as soon as the gap exists, before an update has shifted anything.
  EXPECT_TRUE(g_AchievementPopupQueue.IsMoving());

  g_AchievementPopupQueue.Update(kDt);
  EXPECT_EQ(g_GuiManager.GetDialog(GL_HIDING, Name(0).c_str()), nullptr);
  EXPECT_FLOAT_EQ(second->GetPos().y, 170.0f - 8.0f);        // 800 per second
  EXPECT_EQ(g_AchievementPopupQueue.GetShown().size(), 1u);  // the third waits for the stack
  int frames = 1;
  // The limit of 100 keeps a stack that never arrives from hanging the test. Eight steps bring 170
  // to 106; the ninth would reach 98, so it stops at 100 and the third pop-up is admitted in that
  // same update.
  while (g_AchievementPopupQueue.GetShown().size() < 2 && frames < 100) {
    g_AchievementPopupQueue.Update(kDt);
    ++frames;
  }
  EXPECT_EQ(frames, 9);  // 70 pixels at 8 a frame, the last one snapped
  EXPECT_FLOAT_EQ(second->GetPos().y, 100.0f);
  ASSERT_EQ(g_AchievementPopupQueue.GetShown().size(), 2u);
  EXPECT_EQ(g_AchievementPopupQueue.GetShown()[1]->GetName(), Name(2));
  EXPECT_FLOAT_EQ(g_AchievementPopupQueue.GetShown()[1]->GetPos().y, 170.0f);
  EXPECT_TRUE(g_AchievementPopupQueue.GetPending().empty());
}

TEST_F(PopupQueueTest, ThePopupAsksForItsRemovalWhenItsTimeIsOver) {
  g_AchievementPopupQueue.Push(&achievements[0]);
  // 4.0 s at 0.01 s a frame is 400 frames, so after 399 the pop-up must still show. Two more
  // frames follow, so the result does not hang on how the sum of float steps rounds.
  for (int i = 0; i < 399; ++i) kit.RunFrame({}, kDt);
  EXPECT_EQ(g_AchievementPopupQueue.GetShown().size(), 1u);
  kit.RunFrame({}, kDt);
  kit.RunFrame({}, kDt);
  EXPECT_TRUE(g_AchievementPopupQueue.GetShown().empty());
}

TEST_F(PopupQueueTest, NamesKeepCountingAfterALayerReload) {
  PushAll();
  ASSERT_TRUE(LoadLayer());
  EXPECT_TRUE(g_AchievementPopupQueue.GetShown().empty());
  EXPECT_TRUE(g_AchievementPopupQueue.GetPending().empty());
  g_AchievementPopupQueue.Push(&achievements[0]);
  ASSERT_EQ(g_AchievementPopupQueue.GetShown().size(), 1u);
  // The first PushAll made copies 0 and 1; its third achievement was dropped while pending and
  // took no number, so the next copy is 2.
  EXPECT_EQ(g_AchievementPopupQueue.GetShown()[0]->GetName(), Name(2));
}

TEST_F(PopupQueueTest, ALayerReleaseLeavesNothingToTouchAndTheTemplateKeepsItsEmitters) {
  const std::vector<int> templateEmitters = Template()->GetEmitterIds();
  ASSERT_EQ(templateEmitters.size(), 1u);
  // Started so that the IsAlive check below can tell whether deleting a copy took the template's
  // emitter along.
  g_ParticleManager.Start(templateEmitters[0]);
  PushAll();
  CXDialog* top = g_AchievementPopupQueue.GetShown()[0];
  // The copies have emitters of their own.
  EXPECT_NE(top->GetEmitterIds(), templateEmitters);
  g_AchievementPopupQueue.Remove(top);
  g_AchievementPopupQueue.Update(kDt);
  EXPECT_TRUE(g_ParticleManager.IsAlive(templateEmitters[0]));

  CXDialog* second = g_AchievementPopupQueue.GetShown()[0];
  g_AchievementPopupQueue.Remove(second);  // removed, not yet deleted
  g_GuiManager.ReleaseCurrentLayer();
  // The layer has deleted the dialog that was waiting for its removal, so the queue must have
  // forgotten it: a second deletion here would touch freed memory. Remove gets the old address
  // next and may compare it but not follow it; null is ignored as well.
  g_AchievementPopupQueue.Update(kDt);
  g_AchievementPopupQueue.Remove(second);
  g_AchievementPopupQueue.Remove(nullptr);
  EXPECT_TRUE(g_AchievementPopupQueue.GetShown().empty());
  EXPECT_TRUE(g_AchievementPopupQueue.GetPending().empty());

  // Released with two shown and one waiting.
  ASSERT_TRUE(LoadLayer());
  PushAll();
  ASSERT_EQ(g_AchievementPopupQueue.GetShown().size(), 2u);
  ASSERT_EQ(g_AchievementPopupQueue.GetPending().size(), 1u);
  // Kept past the release on purpose, to hand the queue an address that was on the stack rather
  // than waiting for deletion.
  CXDialog* stale = g_AchievementPopupQueue.GetShown()[1];
  g_GuiManager.ReleaseCurrentLayer();
  EXPECT_TRUE(g_AchievementPopupQueue.GetShown().empty());
  EXPECT_TRUE(g_AchievementPopupQueue.GetPending().empty());
  g_AchievementPopupQueue.Update(kDt);
  g_AchievementPopupQueue.Remove(stale);
  g_AchievementPopupQueue.Update(kDt);
}

}  // namespace
