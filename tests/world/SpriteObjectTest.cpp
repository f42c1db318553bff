/*
 * Steps sprite world objects through their states, looks and effects in frames of 0.1 seconds and
 * checks what they show, draw and report. One fixture works with bare quads and compares image
 * pointers, and a second draws real sprites and reads the kit's draw log. A third builds on the
 * first and records what reaches the notepad and the toolbar list. An object goes on using the
 * description it was loaded from, even writing to it, so the description has to outlive it. The
 * registry, profiles, view and hooks are global, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/player/ProfileManager.h"
#include "dialogs/GlobalHelpDialog.h"
#include "dialogs/SubSubLocationDialog.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ViewTransform.h"
#include "gui/GuiManager.h"
#include "gui/HintPosts.h"
#include "support/GuiTestKit.h"
#include "world/DraggedObject.h"
#include "world/SpriteWorldObject.h"
#include "world/SubWindowFrame.h"
#include "world/TaskDisplay.h"
#include "world/WorldObjectRegistry.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"

namespace {

class SpriteObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit.Engine().frameDelta = 0.1f;
    desc.name = "lamp";
    // State 0 shows the first quad and holds it for 0.5 seconds before a fade; state 1 shows the
    // second.
    desc.states.resize(2);
    desc.states[0].sprite_image = &first;
    desc.states[0].translate_time = 0.5f;
    desc.states[1].sprite_image = &second;
  }

  GuiTestKit kit;
  // An empty texture handle is enough, since these tests compare which image is chosen and do not
  // look at pixels.
  engQuadSprite first{engTextureHandle(), 0, 0, 4, 4};
  engQuadSprite second{engTextureHandle(), 0, 0, 4, 4};
  THidingObjectDesc desc;
};

// The delay of 0.5 seconds takes five frames at full alpha. After that each frame removes 300 *
// 0.1 = 30, so the sixth gives 225. Eight more would bring it to -15, which ends the fade and
// clears both images.
TEST_F(SpriteObjectTest, CrossFadeStartsAfterTheTranslateTimeAndFadesAt300) {
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  object.NextState();
  EXPECT_EQ(object.crossfade_from, &first);
  EXPECT_EQ(object.crossfade_to, &second);
  EXPECT_TRUE(object.IsEffectRunning());
  for (int frame = 0; frame < 5; ++frame) object.Update(0.1f);  // the delay
  EXPECT_EQ(object.crossfade_alpha, 255.0f);
  object.Update(0.1f);
  EXPECT_NEAR(object.crossfade_alpha, 225.0f, 0.01f);
  for (int frame = 0; frame < 8; ++frame) object.Update(0.1f);
  EXPECT_EQ(object.crossfade_from, nullptr);
  EXPECT_EQ(object.crossfade_to, nullptr);
}

// The flag counts on the state being left, not on the one entered. The change then skips both the
// delay and the fade.
TEST_F(SpriteObjectTest, FastIterateShowsTheNewImageAtOnce) {
  desc.states[0].fast_iterate = true;
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  object.NextState();
  EXPECT_FALSE(object.IsEffectRunning());
  EXPECT_EQ(object.crossfade_alpha, 0.0f);
  EXPECT_EQ(object.GetDisplayImage(), &second);
}

// OnFound only starts the effect, so the object stays in its field until an Update finds the
// effect over. It then moves from the field to the registry's detached objects.
TEST_F(SpriteObjectTest, FoundObjectRunsItsEffectThenIsDetached) {
  desc.states[0].sprite_image = nullptr;  // no image: the effect ends at once
  desc.states[1].sprite_image = nullptr;
  THidingObjectDesc* kept = g_WorldObjectRegistry.AddDescription(desc);
  TWorldFieldGroup* field = g_WorldObjectRegistry.AddField(TWorldField{}, nullptr);
  auto owned = std::make_unique<CSpriteWorldObject>();
  // The raw pointer is taken before ownership moves into the field, as the test still has to drive
  // the object.
  CSpriteWorldObject* object = owned.get();
  ASSERT_TRUE(object->LoadFromDescription(kept));
  field->objects.insert(std::move(owned));
  object->OnFound();
  EXPECT_EQ(object->effect_mode, 1);
  EXPECT_EQ(field->objects.size(), 1u);
  object->Update(0.1f);
  EXPECT_TRUE(field->objects.empty());
  EXPECT_EQ(g_WorldObjectRegistry.detached_objects.count(object), 1u);
  // Objects go first, detached ones and then those in fields, while the descriptions they point to
  // still exist. Clear removes the descriptions last.
  g_WorldObjectRegistry.detached_objects.clear();
  g_WorldObjectRegistry.DeleteAllFields();
  g_WorldObjectRegistry.Clear();
}

// A state with a second image has two looks, and the switch fades between them as a state change
// does. A second call during the fade is ignored; otherwise it would flip the look back to the
// primary one.
TEST_F(SpriteObjectTest, LookSwitchCrossFadesBetweenTheTwoImages) {
  desc.states[0].second_image = &second;
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  object.PutIntoNotebook();
  EXPECT_FALSE(object.primary_look);
  EXPECT_EQ(object.crossfade_from, &first);
  EXPECT_EQ(object.GetDisplayImage(), &second);
  object.PutIntoNotebook();  // ignored while fading
  EXPECT_FALSE(object.primary_look);
}

// Objects drawn with the kit's sprites: "spt_4x4" (columns 0 and 1 opaque)
// as the image, the opaque "spt_4x4_mask" as the over image.
class SpriteDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit.Engine().frameDelta = 0.1f;
    // Makes own 4x4 copies that share the loaded textures, so a test can change a sprite's blend
    // mode without touching the resource set. The sprites are held by pointer, so image and over
    // stay valid while the vector grows.
    for (auto [name, out] : {std::pair{"spt_4x4", &image}, {"spt_4x4_mask", &over}}) {
      const engQuadSprite* loaded = resources.GetSprite(name);
      ASSERT_NE(loaded, nullptr) << name;
      sprites.push_back(std::make_unique<engQuadSprite>(loaded->quad.tex, 0.0f, 0.0f, 4.0f, 4.0f));
      *out = sprites.back().get();
    }
    drawn.name = "vase";
    drawn.states.resize(1);
    drawn.states[0].sprite_image = image;
    // Tests change the global view, so TearDown restores this copy.
    kept = g_ViewTransform;
  }
  // The dragged object and the dialog are locals of the tests. Clearing both pointers here keeps
  // them from dangling even when a failed assertion ends a test early.
  void TearDown() override {
    g_ViewTransform = kept;
    g_DraggedSpriteObject = nullptr;
    g_RenderSubSubLocationDialog = nullptr;
  }
  // Picks the quads of one sprite from the log and keeps their drawing order.
  std::vector<TDrawn> Drawn(const std::string& what) const {
    std::vector<TDrawn> found;
    for (const TDrawn& quad : kit.DrawLog())
      if (quad.what == what) found.push_back(quad);
    return found;
  }
  // Takes screen coordinates; the view offset is not applied here.
  void MouseAt(float x, float y) {
    kit.Engine().input.mouseX = x;
    kit.Engine().input.mouseY = y;
  }

  GuiTestKit kit;
  engResourceSet resources{GuiTestKit::kResources};
  std::vector<std::unique_ptr<engQuadSprite>> sprites;
  engQuadSprite* image = nullptr;
  engQuadSprite* over = nullptr;
  THidingObjectDesc drawn;
  CViewTransform kept;
};

// With hide_alpha at 0 a hidden object leaves no quad in the log, but the hit test still goes by
// the pixels of its image. The object stands at x 100, so 100.5 falls in column 0 and 102.5 in
// column 2.
TEST_F(SpriteDrawTest, HiddenAtAlphaZeroDrawsNothingButStillHitTests) {
  drawn.hide_alpha = 0;
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(&drawn));
  object.SetPosition(100.0f, 50.0f);
  object.hidden = true;
  kit.ClearDrawLog();
  object.Render();
  EXPECT_TRUE(kit.DrawLog().empty());
  EXPECT_TRUE(object.HitTest(100.5f, 50.5f));   // an opaque column
  EXPECT_FALSE(object.HitTest(102.5f, 50.5f));  // a clear one

  object.hidden = false;
  object.Render();
  ASSERT_EQ(Drawn("spt_4x4").size(), 1u);
  // The top byte of the colour is the alpha, here fully opaque again.
  EXPECT_EQ(Drawn("spt_4x4")[0].argb >> 24, 255u);
}

// Render compares the object with the global dragged one and skips it, so a carried object does
// not also appear at its old place.
TEST_F(SpriteDrawTest, CarriedObjectIsNotDrawnInPlace) {
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(&drawn));
  g_DraggedSpriteObject = &object;
  kit.ClearDrawLog();
  object.Render();
  EXPECT_TRUE(kit.DrawLog().empty());
  g_DraggedSpriteObject = nullptr;
  object.Render();
  EXPECT_EQ(Drawn("spt_4x4").size(), 1u);
}

TEST_F(SpriteDrawTest, HoverUnderAViewOffsetLightsTheObjectUnderTheMouse) {
  TProfile profile;
  profile.name = u"tester";
  profile.options.sound_volume = 70;
  g_ProfileManager.AddProfile(profile);
  kit.AddManagerSound("snd_over");
  drawn.states[0].over_image = over;
  drawn.states[0].over_sprite_sound = "snd_over";
  // One object lies under the mouse in world coordinates, the other at the mouse's bare screen
  // point. If the hit test left out the view offset, the wrong one would light up.
  CSpriteWorldObject under, onScreenPoint;
  ASSERT_TRUE(under.LoadFromDescription(&drawn));
  ASSERT_TRUE(onScreenPoint.LoadFromDescription(&drawn));
  under.SetPosition(400.0f, 100.0f);
  onScreenPoint.SetPosition(100.0f, 100.0f);
  g_ViewTransform.scale = 1.0f;
  g_ViewTransform.offsetX = 300.0f;
  g_ViewTransform.offsetY = 0.0f;
  MouseAt(100.5f, 100.5f);  // world (400.5, 100.5)
  kit.ClearDrawLog();
  under.Render();
  onScreenPoint.Render();
  // One frame adds 400 * 0.1 = 40.
  EXPECT_FLOAT_EQ(under.hover_alpha, 40.0f);  // 400 a second
  EXPECT_FLOAT_EQ(onScreenPoint.hover_alpha, 0.0f);
  const std::vector<TDrawn> lit = Drawn("spt_4x4_mask");
  ASSERT_EQ(lit.size(), 1u);
  // World x 400 less the offset of 300 gives 100 on the screen.
  EXPECT_FLOAT_EQ(lit[0].x, 100.0f);  // drawn through the view
  EXPECT_EQ(lit[0].argb >> 24, 40u);
  under.Render();
  EXPECT_FLOAT_EQ(under.hover_alpha, 80.0f);
  // Two frames of hovering have passed, but the sound belongs to the moment the mouse enters.
  EXPECT_EQ(kit.ManagerPlays(), std::vector<std::string>{"snd_over"});  // once

  MouseAt(700.0f, 500.0f);
  under.Render();
  // The light fades at the rate it rose: 80 - 40.
  EXPECT_FLOAT_EQ(under.hover_alpha, 40.0f);
  g_ProfileManager.Clear();
}

// The object belongs to sub-window 4, the one being rendered, so its position counts from the
// dialog's corner: 200 + 10 and 100 + 20. The mouse at (210.5, 120.5) therefore hovers over it,
// while the view offset of 300 plays no part.
TEST_F(SpriteDrawTest, InFrameDrawKeepsTheSpritesBlendModeAndHoversInTheFrame) {
  CSubSubLocationDialog dialog;
  dialog.SetWindowId(4);
  dialog.PlaceAt({200.0f, 100.0f});
  dialog.SetRect(0, 0, 300, 200);
  g_RenderSubSubLocationDialog = &dialog;
  drawn.states[0].over_image = over;
  const int additive = BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE;
  image->quad.blend = additive;
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(&drawn));
  object.SetPosition(10.0f, 20.0f);
  object.sub_object = 4;
  g_ViewTransform.offsetX = 300.0f;  // a frame is not scrolled
  MouseAt(210.5f, 120.5f);
  kit.ClearDrawLog();
  object.Render();
  const std::vector<TDrawn> quads = Drawn("spt_4x4");
  // The image enters the log twice in a frame, and both quads must carry its own blend mode.
  ASSERT_EQ(quads.size(), 2u);
  for (const TDrawn& quad : quads) {
    EXPECT_FLOAT_EQ(quad.x, 210.0f);
    EXPECT_FLOAT_EQ(quad.y, 120.0f);
    EXPECT_EQ(quad.blend, additive);
  }
  // The sprite may be shared by several objects, so drawing has to leave its blend mode as it was.
  EXPECT_EQ(image->quad.blend, additive);
  EXPECT_FALSE(object.draw_in_view);
  EXPECT_FLOAT_EQ(object.hover_alpha, 40.0f);
  // While drawn in the frame, GetPosition gives the place on the screen, but the stored position
  // stays relative to the window.
  EXPECT_EQ(object.GetPosition(), engVector(210.0f, 120.0f));
  EXPECT_EQ(object.position, engVector(10.0f, 20.0f));

  // Another sub-window's object is not in this frame.
  object.sub_object = 3;
  // Window 3 is not the one being rendered, so the offset of the frame must no longer show in
  // GetPosition.
  object.Render();
  EXPECT_EQ(object.GetPosition(), engVector(10.0f, 20.0f));
}

// The two alphas complement each other: the old image has 225 left and the new one gets 255 - 225
// = 30.
TEST_F(SpriteDrawTest, CrossFadeDrawsBothImagesByItsAlpha) {
  drawn.states.resize(2);
  drawn.states[1].sprite_image = over;
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(&drawn));
  object.NextState();
  object.Update(0.1f);  // no delay: 255 - 30
  kit.ClearDrawLog();
  object.Render();
  ASSERT_EQ(Drawn("spt_4x4").size(), 1u);
  ASSERT_EQ(Drawn("spt_4x4_mask").size(), 1u);
  EXPECT_EQ(Drawn("spt_4x4")[0].argb >> 24, 225u);
  EXPECT_EQ(Drawn("spt_4x4_mask")[0].argb >> 24, 30u);
}

// With a real image the effect lasts several frames, unlike the version without images. The object
// has to stay in its field and be drawn on the way, and leave the field only when the effect ends.
TEST_F(SpriteDrawTest, FoundObjectDrawsItsEffectUntilItEndsThenIsDetached) {
  THidingObjectDesc* kept_desc = g_WorldObjectRegistry.AddDescription(drawn);
  TWorldFieldGroup* field = g_WorldObjectRegistry.AddField(TWorldField{}, nullptr);
  auto owned = std::make_unique<CSpriteWorldObject>();
  CSpriteWorldObject* object = owned.get();
  ASSERT_TRUE(object->LoadFromDescription(kept_desc));
  object->SetPosition(300.0f, 300.0f);
  field->objects.insert(std::move(owned));
  object->OnFound();
  int frames = 0;
  int effectDraws = 0;
  // The limit turns an effect that never ends into a failed check below instead of a hang.
  while (g_WorldObjectRegistry.detached_objects.count(object) == 0 && frames < 2000) {
    EXPECT_EQ(field->objects.size(), 1u);
    kit.ClearDrawLog();
    // Drawn before the update, because the update may be the one that detaches the object.
    object->Render();
    // Counts frames in which the image appeared, not quads.
    effectDraws += Drawn("spt_4x4").empty() ? 0 : 1;
    object->Update(0.1f);
    ++frames;
  }
  EXPECT_GT(frames, 1);
  EXPECT_GT(effectDraws, 0);
  EXPECT_TRUE(field->objects.empty());
  EXPECT_EQ(g_WorldObjectRegistry.detached_objects.count(object), 1u);
  g_WorldObjectRegistry.detached_objects.clear();
  g_WorldObjectRegistry.DeleteAllFields();
  g_WorldObjectRegistry.Clear();
}

// What the notepad and the toolbar list hear.
std::vector<std::string> s_TaskCalls;

// Replaces the notepad and list hooks with ones that append to s_TaskCalls, so a test can check
// both which calls came and in what order.
class SpriteTaskTest : public SpriteObjectTest {
 protected:
  void SetUp() override {
    SpriteObjectTest::SetUp();
    s_TaskCalls.clear();
    g_TaskDisplayHooks.start_notepad_particle = [] { s_TaskCalls.push_back("particle"); };
    g_TaskDisplayHooks.play_notepad_add_animation = [] { s_TaskCalls.push_back("animation"); };
    g_TaskDisplayHooks.set_list_item_template_font = [](CBaseGui& list,
                                                        const std::u16string& text) {
      // Narrows the text character by character, which is enough for the ASCII names used here.
      s_TaskCalls.push_back(list.GetName() + ":" + std::string(text.begin(), text.end()));
    };
    // Emptied first so that the tester is the profile GetCurrentProfile returns.
    g_ProfileManager.Clear();
    TProfile profile;
    profile.name = u"tester";
    g_ProfileManager.AddProfile(profile);
  }
  void TearDown() override {
    g_TaskDisplayHooks = {};
    g_ProfileManager.Clear();
    g_HintEvents.notebook_first_write = false;
    g_LevelStartNotepadPageCount = 0;
  }
  // Layer 2 with the notepad and the toolbar panel with its game list.
  void LoadPanels() {
    // The list sits in a file of its own, which must be known before the layer that names it is
    // loaded.
    kit.AddFile("Gui/toolbar.xml",
                GuiTestKit::GuiFile("<ctrls><ctrl><type>BackGround</type><name>list_game</name>"
                                    "<sprites><spt>spt_64x32</spt></sprites></ctrl></ctrls>"));
    // The class name makes the notepad a CGlobalHelpDialog, the type the tests cast it to; both
    // dialogs start out invisible.
    const std::string body =
        "<ctrls><ctrl><type>Dialog</type><class_name>CGlobalHelpDialog</class_name>"
        "<name>notepad_dialog</name><unique_name>notepad_u</unique_name><visible>0</visible>"
        "</ctrl><ctrl><type>Dialog</type><name>toolbar_panel</name>"
        "<unique_name>toolbar_u</unique_name><visible>0</visible>"
        "<ext_path>Gui/toolbar.xml</ext_path></ctrl></ctrls>";
    ASSERT_TRUE(kit.LoadLayer(2, GuiTestKit::GuiFile(body)));
  }
};

// Entering state 1 adds task 5; entering state 2 removes 5 and adds 7. The third step goes past
// the last of the three states, where there are no tasks to apply.
TEST_F(SpriteTaskTest, NextStateMovesTheNotepadTasksOfTheNewState) {
  desc.states.resize(3);
  desc.states[1].add_task = 5;
  desc.states[2].delete_task = 5;
  desc.states[2].add_task = 7;
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  object.NextState();  // without the dialog nothing happens
  LoadPanels();
  auto* notepad = dynamic_cast<CGlobalHelpDialog*>(g_GuiManager.GetDialog(2, "notepad_dialog"));
  ASSERT_NE(notepad, nullptr);
  // The first step was taken without a dialog, so the object goes back to repeat it with the
  // notepad present.
  object.SetState(0);
  object.NextState();
  EXPECT_EQ(notepad->GetShownTasks(), std::vector<int>{5});
  object.NextState();
  EXPECT_EQ(notepad->GetShownTasks(), std::vector<int>{7});
  object.NextState();  // past the last state: no change
  EXPECT_EQ(notepad->GetShownTasks(), std::vector<int>{7});
}

// The links of the state being left decide, not those of the one entered. The list entry is found
// by the description's name_desc, and the hook receives the list together with that text.
TEST_F(SpriteTaskTest, LeavingALinkedStateMarksTheGameListEntry) {
  desc.name_desc = "Lamp";
  desc.states[0].linked_objects = "wick";
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  object.NextState();  // without the panel nothing happens
  EXPECT_TRUE(s_TaskCalls.empty());
  LoadPanels();
  object.SetState(0);
  object.NextState();
  EXPECT_EQ(s_TaskCalls, std::vector<std::string>{"list_game:Lamp"});
  object.NextState();  // the second state links nothing
  EXPECT_EQ(s_TaskCalls.size(), 1u);
}

// The stored page is one less than iterate_notebook: 3 becomes page 2. The profile held one page,
// the same count as at the start of the level, so this write is the level's first.
TEST_F(SpriteTaskTest, LookSwitchWritesTheNotebookOnce) {
  desc.states[0].second_image = &second;
  desc.states[0].iterate_notebook = 3;
  desc.states[0].particle = "fx_test";
  g_ProfileManager.GetCurrentProfile()->notepad_pages = {0};
  g_LevelStartNotepadPageCount = 1;
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  object.PutIntoNotebook();
  EXPECT_EQ(g_ProfileManager.GetCurrentProfile()->notepad_pages, (std::vector<int32_t>{0, 2}));
  EXPECT_TRUE(g_HintEvents.notebook_first_write);
  EXPECT_EQ(s_TaskCalls, (std::vector<std::string>{"particle", "animation"}));
  // Both values are used up in the description itself, so a later switch finds nothing more to
  // write.
  EXPECT_EQ(desc.states[0].iterate_notebook, 0);
  EXPECT_TRUE(desc.states[0].particle.empty());

  g_HintEvents.notebook_first_write = false;
  // Ends the fade that is still running; otherwise the next switch would be ignored.
  object.ClearEffects();
  object.PutIntoNotebook();  // switches back, writes nothing
  EXPECT_TRUE(object.primary_look);
  EXPECT_EQ(g_ProfileManager.GetCurrentProfile()->notepad_pages.size(), 2u);
  EXPECT_FALSE(g_HintEvents.notebook_first_write);
  EXPECT_EQ(s_TaskCalls.size(), 2u);
}

// The profile already has two pages against one at the start of the level, so the event is not
// raised. The value 1 appends page 0 although the list holds a 0 already, so pages are not checked
// for duplicates.
TEST_F(SpriteTaskTest, ALaterNotebookWriteOfTheLevelIsNotTheFirst) {
  desc.states[0].second_image = &second;
  desc.states[0].iterate_notebook = 1;
  g_ProfileManager.GetCurrentProfile()->notepad_pages = {0, 4};
  g_LevelStartNotepadPageCount = 1;
  CSpriteWorldObject object;
  ASSERT_TRUE(object.LoadFromDescription(&desc));
  object.PutIntoNotebook();
  EXPECT_FALSE(g_HintEvents.notebook_first_write);
  EXPECT_EQ(g_ProfileManager.GetCurrentProfile()->notepad_pages.back(), 0);
}

}  // namespace
