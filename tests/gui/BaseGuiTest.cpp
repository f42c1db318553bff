// The control bases: fades and slides, random sounds, the game type rule,
// the picture control's clicks and highlight, copies that own their media,
// releasing shared state lists, and the developer position overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/player/DeveloperFlags.h"
#include "games/CurrentGame.h"
#include "gui/BackGround.h"
#include "gui/GuiManager.h"
#include "media/AnimationLibrary.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "support/GuiTestKit.h"
#include "xml/Game.h"

namespace {

// Fixture for tests that load controls from layer XML into the global GUI manager and drive them
// with frames; the kit records the events, sounds and draws they cause.
class BaseGuiTest : public testing::Test {
 protected:
  // Loads a main menu layer of the controls at the offset; the first one.
  CBaseGui* Load(const std::string& ctrls, float x = 0.0f, float y = 0.0f) {
    // Fatal assertions need a function that returns void, so a failed load is just recorded here
    // and the callers check the pointer. The control belongs to the layer's container, and the
    // offset is added to the position its own XML gives.
    EXPECT_TRUE(
        kit.LoadLayer(GL_MAIN_MENU, GuiTestKit::GuiFile("<ctrls>" + ctrls + "</ctrls>", x, y)));
    const std::vector<CBaseGui*>& list = g_GuiManager.GetLayerContainer(GL_MAIN_MENU)->Controls();
    return list.empty() ? nullptr : list.front();
  }
  // A 4 x 4 picture control at that place; 'more' is raw XML put in just before the closing tag,
  // which is how the tests add the properties they need.
  static std::string Picture(const std::string& name, int x, int y, const std::string& more = "") {
    return "<ctrl><type>BackGround</type><name>" + name + "</name><pos x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) +
           "\"/><width>4</width><height>4</height><sprites><spt>spt_4x4</spt></sprites>" + more +
           "</ctrl>";
  }
  // Keeps the order in which the events were posted. The kit's list grows from frame to frame, so
  // tests clear it before the part they measure.
  std::vector<int> EventsFrom(const void* sender) const {
    std::vector<int> events;
    for (const TPostedEvent& e : kit.events)
      if (e.sender == sender && e.channel == GUI_CHANNEL_INTERFACE) events.push_back(e.event);
    return events;
  }
  // Does nothing when called. What matters is that a subscriber exists, since the picture control
  // looks for one before it tests a click.
  static void Ignore(void*, void*) {}

  GuiTestKit kit;
};

// The alpha falls by about 10 a frame: 25 frames take 250 of 255 and leave about 5, with the
// control still visible. The 26th reaches 0, and that is when it becomes invisible and the fade
// state returns to 0.
TEST_F(BaseGuiTest, FadesOutOverTwentySixFramesAndInAtOnce) {
  CBaseGui* control = Load(Picture("p", 0, 0, "<coeff_visible_speed>1000</coeff_visible_speed>"));
  ASSERT_NE(control, nullptr);
  EXPECT_FLOAT_EQ(control->GetFadeSpeed(), 1000.0f);
  control->StartFade(false, false);
  for (int frame = 1; frame <= 25; ++frame) kit.RunFrame({});
  EXPECT_TRUE(control->IsVisible());
  EXPECT_NEAR(control->GetAlpha(), 5, 1);
  kit.RunFrame({});
  EXPECT_FALSE(control->IsVisible());
  EXPECT_EQ(control->GetAlpha(), 0);
  EXPECT_EQ(control->GetFadeState(), 0);

  // Fading in makes the control visible at once, while its alpha is still 0. The first frame then
  // brings it to about 10, the same step as on the way out.
  control->StartFade(true, false);
  EXPECT_TRUE(control->IsVisible());
  EXPECT_EQ(control->GetAlpha(), 0);
  kit.RunFrame({});
  const int alpha = control->GetAlpha();
  EXPECT_NEAR(alpha, 10, 1);
  control->StartFade(true, true);  // keeps the alpha it has
  EXPECT_EQ(control->GetAlpha(), alpha);
}

// The second position is a shift from the first: (20 + 100, 30 - 10) = (120, 20). With a frame
// time of zero, an instant slide that needed the clock would never get there.
TEST_F(BaseGuiTest, InstantSlideLandsOnItsTargetWithoutTheClock) {
  CBaseGui* control = Load(Picture("p", 20, 30, "<delta_second x=\"100\" y=\"-10\"/>"));
  ASSERT_NE(control, nullptr);
  kit.Engine().frameDelta = 0.0f;
  // The result tells whether a slide is now running: false for an instant one, which is already
  // finished and leaves the slide state at 0, true for the animated one further down.
  EXPECT_FALSE(control->StartSlide(true, true));
  EXPECT_EQ(control->GetPos(), engVector(120, 20));
  EXPECT_TRUE(control->IsAtSecondPosition());
  EXPECT_EQ(control->GetSlideState(), 0);
  EXPECT_FALSE(control->StartSlide(false, true));
  EXPECT_EQ(control->GetPos(), engVector(20, 30));

  EXPECT_TRUE(control->StartSlide(true, false));
  kit.RunFrame({});  // the default speed arrives at once
  EXPECT_TRUE(control->IsAtSecondPosition());
  EXPECT_EQ(control->GetSlideState(), 0);
}

// Three sounds with short waits, run for 400 frames, must give at least four full cycles. Cut into
// threes, the plays must hold each name once, in whatever order.
TEST_F(BaseGuiTest, RandomSoundsPlayEachOncePerCycle) {
  std::string sounds = "<sounds>";
  for (const char* name : {"one", "two", "three"})
    sounds += std::string("<sound><name>") + name +
              "</name><period_min>0.05</period_min><period_max>0.1</period_max></sound>";
  ASSERT_NE(Load(Picture("p", 0, 0, sounds + "</sounds>")), nullptr);
  EXPECT_TRUE(kit.soundPlays.empty());  // none plays before its wait
  for (int frame = 0; frame < 400; ++frame) kit.RunFrame({});
  ASSERT_GE(kit.soundPlays.size(), 12u);
  std::set<std::vector<std::string>> orders;
  // The condition leaves out an unfinished cycle at the end: with 14 plays the starts are 0, 3, 6
  // and 9, and the last two plays are not judged.
  for (size_t cycle = 0; cycle + 3 <= kit.soundPlays.size(); cycle += 3) {
    std::vector<std::string> played(kit.soundPlays.begin() + long(cycle),
                                    kit.soundPlays.begin() + long(cycle) + 3);
    // The order is stored before the sort below destroys it; the sort gives "one", "three", "two",
    // which is alphabetical.
    orders.insert(played);
    std::sort(played.begin(), played.end());
    EXPECT_EQ(played, (std::vector<std::string>{"one", "three", "two"})) << "cycle " << cycle / 3;
  }
  EXPECT_GT(orders.size(), 1u);  // the order changes from cycle to cycle
}

// A control of game type 7 is shown without a record, hidden and disabled by a record of type 3,
// then shown and enabled again by type 7. The rows run on the same control, so the third proves
// that it comes back.
TEST_F(BaseGuiTest, GameTypeRuleFollowsTheRecordBeingPlayed) {
  CBaseGui* control = Load(Picture("p", 0, 0, "<game_type>7</game_type>"));
  ASSERT_NE(control, nullptr);
  TGame game;
  struct Case {
    TGame* record;
    int gameType;
    bool shown;
  };
  const Case cases[] = {{nullptr, 0, true}, {&game, 3, false}, {&game, 7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameType);
    game.game_type = c.gameType;
    g_CurrentGameDesc = c.record;
    kit.RunFrame({});
    EXPECT_EQ(control->IsVisible(), c.shown);
    EXPECT_EQ(control->IsEnabled(), c.shown);
  }
  // Without a record nothing changes, whatever the flags are.
  g_CurrentGameDesc = nullptr;
  // The record has a foreign type but is no longer the current one, so the rule must not run: the
  // control stays hidden as set by hand, and stays enabled. Clearing the global also keeps it from
  // pointing at this test's local record.
  game.game_type = 3;
  control->SetVisible(false);
  kit.RunFrame({});
  EXPECT_FALSE(control->IsVisible());
  EXPECT_TRUE(control->IsEnabled());
}

// The offset of 5 puts the picture at x 15 to 19 and y 20 to 24. A click at 16 is column 16 - 15 =
// 1, opaque; 18 is column 3, transparent; 20 is past the edge; 11 would hit only if the offset
// were left out.
TEST_F(BaseGuiTest, PictureClicksOnTheFourByFourFixture) {
  // Columns 0 and 1 of the picture are opaque, 2 and 3 transparent.
  auto* picture = dynamic_cast<CBackGround*>(Load(
      Picture("p", 10, 20, "<selected>1</selected><select_spt>spt_select</select_spt>"), 5, 0));
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->IsSelectable());
  EXPECT_NE(picture->GetSelectSprite(), nullptr);

  // Nobody listens: a click reads no texel.
  kit.RunFrame({.mouseX = 16, .mouseY = 21, .wentDown = {1}});
  EXPECT_TRUE(EventsFrom(picture).empty());
  EXPECT_EQ(g_SelectedBackGround, nullptr);

  // A subscription to one click event is enough to turn the whole test on: an opaque hit then
  // posts all three events, inside first, then opaque, then activate.
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_CLICK_INSIDE, picture, this, &Ignore);
  struct Case {
    float x, y;
    std::vector<int> events;
  };
  const Case cases[] = {
      {16, 21, {GE_CLICK_INSIDE, GE_CLICK_OPAQUE, GE_ACTIVATE}},  // column 1
      {18, 23, {GE_CLICK_INSIDE}},                                // column 3
      {20, 21, {}},                                               // outside
      {11, 21, {}},                                               // at the file's position
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    kit.events.clear();
    kit.RunFrame({.mouseX = c.x, .mouseY = c.y, .wentDown = {1}});
    EXPECT_EQ(EventsFrom(picture), c.events);
  }
  // The picture was selected by the opaque click of the first case. The later click on a
  // transparent column and the two outside did not take the selection away.
  EXPECT_EQ(g_SelectedBackGround, picture);
  kit.events.clear();
  kit.RunFrame({.mouseX = 16, .mouseY = 21});  // no button went down
  EXPECT_TRUE(EventsFrom(picture).empty());
}

// Reading a texel means locking the texture, which is costly, so it must not happen when nobody
// listens. The same click on opaque column 1 is made twice, and the lock count leaves zero only
// after the subscription.
TEST_F(BaseGuiTest, NoTexelIsLockedWithoutSubscribers) {
  CBaseGui* picture = Load(Picture("p", 10, 20));
  ASSERT_NE(picture, nullptr);
  kit.RunFrame({.mouseX = 11, .mouseY = 21, .wentDown = {1}});
  EXPECT_EQ(kit.Engine().locks, 0);
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_CLICK_OPAQUE, picture, this, &Ignore);
  kit.RunFrame({.mouseX = 11, .mouseY = 21, .wentDown = {1}});
  EXPECT_GT(kit.Engine().locks, 0);
}

// A picture inside another one's ext_path file is drawn at the sum of all offsets. The highlight
// must test the mouse against that place and not against the position written in the inner file.
TEST_F(BaseGuiTest, NestedSelectablePictureHighlightsWhereItIsDrawn) {
  kit.AddFile(
      "Gui/inner.xml",
      GuiTestKit::GuiFile(
          "<ctrls>" +
              Picture("n", 20, 30, "<selected>1</selected><select_spt>spt_select</select_spt>") +
              "</ctrls>",
          5, 5));
  ASSERT_NE(Load(Picture("owner", 100, 50, "<ext_path>Gui/inner.xml</ext_path>"), 10, 0), nullptr);
  // Collects the draws of the highlight sprite from the log. It is called again after each frame,
  // since the result is a copy.
  const auto highlights = [&] {
    std::vector<TDrawn> found;
    for (const TDrawn& d : kit.DrawLog())
      if (d.what == "spt_select") found.push_back(d);
    return found;
  };
  // Drawn at 10 + 100 + 5 + 20 = 135 and 0 + 50 + 5 + 30 = 85.
  kit.RunFrame({.mouseX = 136, .mouseY = 86});
  const std::vector<TDrawn> drawn = highlights();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].x, 135.0f);
  EXPECT_EQ(drawn[0].y, 85.0f);
  // 138 - 135 = 3, a transparent column: the mouse is within the rectangle, but the highlight
  // follows the opaque part.
  kit.RunFrame({.mouseX = 138, .mouseY = 86});  // a transparent column
  EXPECT_TRUE(highlights().empty());
  kit.RunFrame({.mouseX = 21, .mouseY = 31});  // where the file puts it
  EXPECT_TRUE(highlights().empty());
}

// The source owns one of each thing a copy could wrongly share: an animation, an emitter, a sound
// and a child container whose kid has its own animation. The copy must get its own, and destroying
// it must leave those of the source running.
TEST_F(BaseGuiTest, DeletingACloneLeavesItsSourceWhole) {
  kit.AddFile("Gui/kids.xml",
              GuiTestKit::GuiFile(
                  "<ctrls>" + Picture("kid", 1, 1, "<gui_anim>anim_test</gui_anim>") + "</ctrls>"));
  auto* source = dynamic_cast<CBackGround*>(
      Load(Picture("source", 0, 0,
                   "<gui_anim>anim_test</gui_anim><ext_path>Gui/kids.xml</ext_path>"
                   "<particles><instance><name>fx_test</name></instance></particles>"
                   "<sounds><sound><name>hum</name><loop>1</loop></sound></sounds>")));
  ASSERT_NE(source, nullptr);
  kit.RunFrame({});
  CBaseGui* kid = source->FindChild("kid");
  ASSERT_NE(kid, nullptr);
  // The source's ids are kept for comparison; -1 would mean that no animation instance was made,
  // and the test would prove nothing.
  const int anim = source->GetGuiAnimInstance(), kidAnim = kid->GetGuiAnimInstance();
  const int emitter = source->Particles().Records()[0].emitter_id;
  ASSERT_NE(anim, -1);
  ASSERT_TRUE(g_ParticleManager.IsAlive(emitter));
  const size_t registry = g_GuiManager.Registry().size();
  // Held by reference, so size() below gives the current number of child containers, while
  // 'containers' keeps the number before any copy.
  const auto& subs = g_GuiManager.GetLayerContainer(GL_MAIN_MENU)->SubContainers();
  const size_t containers = subs.size();

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    std::unique_ptr<CBaseGui> copy;
    // The caller owns the copy through the unique_ptr, so resetting it is what destroys it below.
    source->Clone("copy", copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "copy");
    // A copy has no unique id and does not enter the registry, whose size stays the same both
    // while the copy lives and after it is gone.
    EXPECT_EQ(copy->GetUniqueControlId(), -1);
    EXPECT_NE(copy->GetGuiAnimInstance(), -1);
    EXPECT_NE(copy->GetGuiAnimInstance(), anim);
    const int copyEmitter = copy->Particles().Records()[0].emitter_id;
    EXPECT_NE(copyEmitter, emitter);
    EXPECT_TRUE(g_ParticleManager.IsAlive(copyEmitter));
    EXPECT_NE(copy->GetChildContainerId(), source->GetChildContainerId());
    CBaseGui* copiedKid = copy->FindChild("kid");
    ASSERT_NE(copiedKid, nullptr);
    EXPECT_NE(copiedKid, kid);
    EXPECT_NE(copiedKid->GetGuiAnimInstance(), kidAnim);
    // The copied child lives in a container of its own, hence exactly one more than before.
    EXPECT_EQ(subs.size(), containers + 1);
    EXPECT_EQ(g_GuiManager.Registry().size(), registry);

    // Two ways to go: the first round destroys the children and then the copy, the second leaves
    // the children to the copy's destructor. Both must end with the container count back where it
    // began.
    if (round == 0) copy->DestroyChildren();  // the second copy goes as it is
    copy.reset();
    EXPECT_FALSE(g_ParticleManager.IsAlive(copyEmitter));
    EXPECT_EQ(subs.size(), containers);
    EXPECT_NE(g_AnimationLibrary.GetPlayState(anim), nullptr);
    EXPECT_NE(g_AnimationLibrary.GetPlayState(kidAnim), nullptr);
    EXPECT_TRUE(g_ParticleManager.IsAlive(emitter));
    EXPECT_EQ(g_GuiManager.Registry().size(), registry);
    EXPECT_EQ(source->FindChild("kid"), kid);
  }
  // Updates and draws the source once more after both copies are gone, so that anything they took
  // with them would be touched here.
  kit.RunFrame({});
}

// Counts Release calls and deletions per control.
class CountingControl : public CBaseGui {
 public:
  // The map belongs to the test and must outlive the control, since the destructor still writes to
  // it.
  CountingControl(std::map<std::string, int>* counts, std::string name) : m_Counts(counts) {
    SetName(std::move(name));
  }
  ~CountingControl() override { ++(*m_Counts)[GetName() + " deleted"]; }
  // Counts and then passes on to the base, so the control is released as usual.
  void Release() override {
    ++(*m_Counts)[GetName() + " released"];
    CBaseGui::Release();
  }

 private:
  std::map<std::string, int>* m_Counts;
};

// The container owns the three controls through Adopt; the state lists hold plain pointers to
// them. "shared" stands in both lists, so a release that simply walked the lists would count it
// twice. The map is declared before the container and so outlives it.
TEST_F(BaseGuiTest, ReleasingAContainerOfTwoStatesReleasesEachControlOnce) {
  std::map<std::string, int> counts;
  CGuiContainer container(6, "two states");
  CBaseGui* shared = container.Adopt(std::make_unique<CountingControl>(&counts, "shared"));
  CBaseGui* first = container.Adopt(std::make_unique<CountingControl>(&counts, "first"));
  CBaseGui* second = container.Adopt(std::make_unique<CountingControl>(&counts, "second"));
  // The null entry stands for a place without a control; InitControls has to step over it.
  container.SetStateList(0, {shared, first, nullptr});
  container.SetStateList(1, {shared, second});
  container.SelectState(0);
  container.InitControls();  // a null entry is skipped, not the end
  EXPECT_TRUE(container.IsInitialised());
  container.Release();
  // Comparing the whole map catches missing calls as well as extra ones, because each control adds
  // its own two keys as it is released and deleted.
  EXPECT_EQ(counts, (std::map<std::string, int>{{"first deleted", 1},
                                                {"first released", 1},
                                                {"second deleted", 1},
                                                {"second released", 1},
                                                {"shared deleted", 1},
                                                {"shared released", 1}}));
  EXPECT_TRUE(container.Controls().empty());
  EXPECT_FALSE(container.HasState(1));
}

// The overlay needs three things together: cheats on, no pack, and Shift held. The first case has
// them all and each of the others breaks just one.
TEST_F(BaseGuiTest, PositionOverlayNeedsDeveloperModeAndPlainFiles) {
  CBaseGui* control = Load(Picture("p", 30, 40), 10, 0);
  ASSERT_NE(control, nullptr);
  struct Case {
    bool cheats, pack, shift, shown;
  };
  const Case cases[] = {{true, false, true, true},
                        {false, false, true, false},
                        {true, true, true, false},
                        {true, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cheats << c.pack << c.shift);
    g_CheatsOn = c.cheats;
    kit.SetHasPack(c.pack);
    TFrameInput input;
    // Key 16 is the Shift key here, given as held and not as newly pressed.
    if (c.shift) input.held = {16};
    kit.RunFrame(input);
    std::vector<TDrawn> texts;
    for (const TDrawn& d : kit.DrawLog())
      if (d.text) texts.push_back(d);
    if (!c.shown) {
      EXPECT_TRUE(texts.empty());
      continue;
    }
    ASSERT_EQ(texts.size(), 1u);
    // The text gives the position from the file, (30, 40), not the place on screen. The layer's
    // offset of 10 moves the control to x = 40, and the text is centred there.
    EXPECT_EQ(texts[0].what, "x = 30, y = 40");
    EXPECT_EQ(texts[0].argb, 0xFFFF0000u);
    // Centred on the position the control is drawn at.
    EXPECT_FLOAT_EQ(texts[0].x + texts[0].width / 2, 40.0f);
    EXPECT_FLOAT_EQ(texts[0].y, 40.0f);
  }
}

}  // namespace

namespace {

// The subscriber passes the address of its counter as the context; the sender is not needed.
void CountHeard(void* /*sender*/, void* context) { ++*static_cast<int*>(context); }

// A control made where a destroyed one lived must not inherit the
// subscriptions made to the old one.
TEST(ControlEvents, AControlAtAReusedAddressHearsNothingOfTheOldOnesSubscribers) {
  // Subscriptions are keyed by the sender's address. Were they to outlive the control, a new one
  // at the same address would wake the old subscribers.
  GuiTestKit kit;
  // Placement into a fixed, aligned buffer makes the second control land on the address of the
  // first for certain; with the heap that would be chance. It also means that the destructors must
  // be called by hand.
  alignas(CBackGround) unsigned char storage[sizeof(CBackGround)];
  int heard = 0;
  auto* first = new (storage) CBackGround;
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, first, &heard, CountHeard);
  PostGuiEvent(first, GE_ACTIVATE);
  EXPECT_EQ(heard, 1);
  // The destructor has to drop the subscriptions made to this control; nothing else in the test
  // does so before the second one is built.
  first->~CBackGround();

  auto* second = new (storage) CBackGround;
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
  EXPECT_FALSE(g_GuiEventRegistry.HasSubscribers(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, second));
  PostGuiEvent(second, GE_ACTIVATE);
  EXPECT_EQ(heard, 1);
  second->~CBackGround();
  // The counter is a local, so no subscription may still refer to it once the test returns.
  g_GuiEventRegistry.UnsubscribeAll(&heard);
}

}  // namespace
