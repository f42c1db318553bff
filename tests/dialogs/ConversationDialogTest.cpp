// The conversation dialog played frame by frame: the order of its states and
// its single ok, the deferred start, the black overlay between speeches,
// clicks on release, the skip button, speech times, refused files, the
// buttons' delay, the draw order and the media given back at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "dialogs/DialogsDialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/Text.h"
#include "media/AnimationLibrary.h"
#include "media/GuiEventRegistry.h"
#include "media/ParticleManager.h"
#include "support/GuiTestKit.h"
#include "xml/GameParams.h"

namespace {

constexpr int kLeftButton = 1;
// The skip button's rectangle: (900, 700) to (964, 732).
constexpr float kSkipX = 910.0f, kSkipY = 710.0f;

// The extra XML goes in front of the speech element, inside the same Conversation. The text is
// pasted in as it stands, so tokens must not contain markup.
std::string Speech(const char* token, int type, int time, const std::string& extra = "") {
  return "<Conversation>" + extra + "<speech>" + std::string(token) + "</speech><type>" +
         std::to_string(type) + "</type><time>" + std::to_string(time) + "</time></Conversation>";
}

// Despite its name, list is the tag of the element itself. The same form serves pictures, effects,
// animations and movies; the element around it decides which kind it is.
std::string Picture(const char* sprite, int layer, const char* list = "image") {
  std::string text = "<";
  text += list;
  text += "><sprite>";
  text += sprite;
  text += "</sprite><draw_layer>";
  text += std::to_string(layer);
  text += "</draw_layer></";
  text += list;
  text += ">";
  return text;
}

// Two Dialogs of two speeches, the first without the overlay; each speech
// has a picture, the first Dialog an effect and an animation too.
std::string TwoByTwo(int time = 2) {
  // Particles and Animations each get their own wrapper, while the picture of a speech stands
  // directly in the Conversation.
  const std::string media = "<Particles>" + Picture("fx_test", 1, "image") +
                            "</Particles><Animations>" + Picture("anim_test", 1, "image") +
                            "</Animations>";
  return "<Talk><Resources>Fixtures/gui.res</Resources><Dialogs>"
         "<Dialog><Conversations>" +
         Speech("hello", 0, time, Picture("spt_64x32", 2) + media) + Speech("there", 1, time) +
         "</Conversations><no_black_blender>1</no_black_blender></Dialog>"
         "<Dialog><Conversations>" +
         Speech("again", 0, time, Picture("spt_100x50", 2)) + Speech("bye", 0, time) +
         "</Conversations></Dialog></Dialogs></Talk>";
}

// Three Dialogs of two speeches: the first without the overlay by its flag,
// the middle one with it, the last without (as every last one).
std::string ThreeDialogs(int time) {
  // The tokens a to f run across the Dialogs, two to each, so Dialog 1 is "c" and "d". With one
  // time for all speeches, a test picks either quick turns or speeches that do not run out on
  // their own.
  return "<Talk><Resources>Fixtures/gui.res</Resources><Dialogs><Dialog><Conversations>" +
         Speech("a", 0, time) + Speech("b", 0, time) +
         "</Conversations><no_black_blender>1</no_black_blender></Dialog><Dialog><Conversations>" +
         Speech("c", 0, time) + Speech("d", 0, time) +
         "</Conversations></Dialog><Dialog><Conversations>" + Speech("e", 0, time) +
         Speech("f", 0, time) + "</Conversations></Dialog></Dialogs></Talk>";
}

// Play loads a script, Frame advances it and logs the state, and Click and PlayOut are built on
// Frame, so the state log covers every frame a test plays through them.
class ConversationDialogTest : public testing::Test {
 protected:
  ConversationDialogTest() {
    // Half a second before the buttons appear; a test that needs them at once sets it to 0 before
    // it calls Play.
    g_GameParams.delay_skip = 0.5f;
    const std::string button = [] {
      return "<ctrl><type>Button</type><name>button_skip_to_next</name><id>3</id>"
             "<pos x=\"900\" y=\"700\"/><width>64</width><height>32</height>"
             "<sprites><spt>spt_64x32</spt><spt>spt_64x32</spt><spt>spt_64x32</spt>"
             "<spt>spt_64x32</spt></sprites></ctrl>"
             "<ctrl><type>Button</type><name>button_ok</name><id>4</id>"
             "<pos x=\"800\" y=\"700\"/><width>64</width><height>32</height>"
             "<sprites><spt>spt_64x32</spt><spt>spt_64x32</spt><spt>spt_64x32</spt>"
             "<spt>spt_64x32</spt></sprites></ctrl>";
    }();
    // Registered before the layer is loaded, because the dialog takes its controls from this file
    // through ext_path.
    kit.AddFile("Gui/talk.xml",
                GuiTestKit::GuiFile(
                    "<ctrls><ctrl><type>BackGround</type><name>bg</name><width>1024</width>"
                    "<height>768</height></ctrl>"
                    "<ctrl><type>Text</type><name>all_text</name><id>1</id><width>400</width>"
                    "<height>16</height><font_name>fnt_test</font_name></ctrl>"
                    "<ctrl><type>Text</type><name>pers_text</name><id>2</id><width>400</width>"
                    "<height>16</height><font_name>fnt_test</font_name></ctrl>" +
                    button + "</ctrls>"));
    EXPECT_TRUE(kit.LoadLayer(
        GL_HIDING,
        GuiTestKit::GuiFile("<ctrls><ctrl><class_name>CDialogsDialog</class_name>"
                            "<type>Dialog</type><name>dialog_dialogs</name><visible>0</visible>"
                            "<enable>0</enable><ext_path>Gui/talk.xml</ext_path></ctrl></ctrls>")));
    talk = dynamic_cast<CDialogsDialog*>(g_GuiManager.GetDialog(GL_HIDING, "dialog_dialogs"));
    // The observers count calls by name, so created and given back media can be compared at the
    // end. They hold this fixture's address and are cleared in the destructor before the maps go.
    g_ParticleManager.observer = [this](const char* call, int, const char*) {
      ++particleCalls[call];
    };
    g_AnimationLibrary.observer = [this](const char* call, int, const char*) {
      ++animationCalls[call];
    };
  }
  ~ConversationDialogTest() override {
    g_ParticleManager.observer = nullptr;
    g_AnimationLibrary.observer = nullptr;
    g_GameParams = TGameParams{};
  }

  // The file has to be in place and named before LoadConversation reads it. Each call replaces the
  // same path, so a test can play several scripts in turn. With immediate the first speech is up
  // on return, before any frame.
  void Play(const std::string& xml, bool immediate = true) {
    kit.AddFile("Talk/talk.xml", xml);
    talk->SetDialogFile("Talk/talk.xml");
    talk->LoadConversation(immediate);
  }
  // One frame; the conversation's state after it is logged when it changed.
  void Frame(const TFrameInput& input = {}, float dt = 0.25f) {
    kit.RunFrame(input, dt);
    // Equal states in a row are logged once. A state entered and left within a single frame is not
    // seen.
    if (states.empty() || states.back() != talk->GetConversationState())
      states.push_back(talk->GetConversationState());
  }
  // A click takes two frames, 0.5 s of play in all, so speeches must be long enough not to end by
  // themselves meanwhile. The default point lies on neither button.
  void Click(float x = 100.0f, float y = 100.0f) {
    Frame({.mouseX = x, .mouseY = y, .wentDown = {kLeftButton}, .held = {kLeftButton}});
    Frame({.mouseX = x, .mouseY = y, .wentUp = {kLeftButton}});
  }
  // Frames until the dialog has closed (at most a minute of play).
  void PlayOut() {
    for (int i = 0; i < 240 && talk->IsVisible(); ++i) Frame();
  }
  // Counts since the events were last cleared; tests that play several scripts have to clear them
  // to count per script.
  int OkCount() const {
    return int(std::count(kit.events.begin(), kit.events.end(),
                          TPostedEvent{GUI_CHANNEL_INTERFACE, GE_DIALOG_OK, talk}));
  }
  // Null if there is no such child or it is not a text.
  CText* Text(const char* name) const { return dynamic_cast<CText*>(talk->FindChild(name)); }

  GuiTestKit kit;
  CDialogsDialog* talk = nullptr;
  std::vector<EConversationState> states;
  std::map<std::string, int> particleCalls, animationCalls;
};

TEST_F(ConversationDialogTest, PlaysEverySpeechInOrderAndClosesOnceWithOk) {
  ASSERT_NE(talk, nullptr);
  Play(TwoByTwo());
  EXPECT_TRUE(talk->IsVisible());
  EXPECT_EQ(talk->GetConversationState(), CS_SPEAKING);
  EXPECT_TRUE(Text("pers_text")->IsVisible());
  EXPECT_EQ(Text("pers_text")->GetText(), u"hello");  // no table: the token shows
  // Starts with the first speech, which Play has already begun; the loop adds a pair only when it
  // differs from the last one.
  std::vector<std::pair<int, int>> seen{{0, 0}};
  for (int i = 0; i < 240 && talk->IsVisible(); ++i) {
    Frame();
    const std::pair<int, int> at{talk->GetDialogIndex(), talk->GetSpeechIndex()};
    // The index is -1 once the dialog is idle, and that pair is left out.
    if (at.first >= 0 && at != seen.back()) seen.push_back(at);
  }
  EXPECT_FALSE(talk->IsVisible());
  // The last pair, {2, 0}, is no speech: the index has moved past the two Dialogs while the
  // conversation finishes and fades.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}));
  // No Dialog blends (the first by its flag, the last always); then the fade.
  EXPECT_EQ(states, (std::vector<EConversationState>{CS_SPEAKING, CS_NEXT, CS_SPEAKING, CS_NEXT,
                                                     CS_SPEAKING, CS_NEXT, CS_SPEAKING, CS_NEXT,
                                                     CS_FINISHED, CS_CLOSING, CS_IDLE}));
  EXPECT_EQ(OkCount(), 1);
  EXPECT_EQ(talk->GetDialogIndex(), -1);
}

TEST_F(ConversationDialogTest, OverlayRisesOnlyBetweenSpeechesOfADialogThatAllowsIt) {
  Play(ThreeDialogs(1));
  std::map<int, float> highest;
  std::map<int, int> blendingFrames;
  for (int i = 0; i < 400 && talk->IsVisible(); ++i) {
    // Read before the frame, so a frame that moves on to the next Dialog is booked to the one it
    // started in. Read afterwards, the end of an overlay could be counted for the wrong Dialog.
    const int dialog = talk->GetDialogIndex();
    Frame({}, 0.05f);
    highest[dialog] = std::max(highest[dialog], talk->GetOverlayAlpha());
    if (talk->GetConversationState() == CS_BLENDING) ++blendingFrames[dialog];
  }
  // Exactly 0: the flag keeps the overlay from rising at all, not just from covering fully.
  EXPECT_EQ(highest[0], 0.0f);
  EXPECT_EQ(highest[1], 255.0f);
  // Both speeches of the middle Dialog blend: the frame that starts it, then
  // 255 at 15 a frame (300 a second).
  EXPECT_EQ(blendingFrames[1], 2 * (1 + 17));
  // No overlay after the last Dialog either, even though it has no flag.
  EXPECT_EQ(blendingFrames[2], 0);
  EXPECT_EQ(OkCount(), 1);
}

TEST_F(ConversationDialogTest, DeferredStartWaitsForTheFaderToCover) {
  // Without immediate, loading only arms the start: the state stays idle and no pictures are held
  // until the fader covers the screen.
  Play(TwoByTwo(), false);
  EXPECT_TRUE(talk->IsStartPending());
  EXPECT_EQ(talk->GetConversationState(), CS_IDLE);
  EXPECT_TRUE(talk->GetDialogImages().empty());
  // At most 5 s of play; a start that never comes fails on the next line.
  for (int i = 0; i < 100 && talk->IsStartPending(); ++i) Frame({}, 0.05f);
  EXPECT_FALSE(talk->IsStartPending());
  EXPECT_EQ(talk->GetConversationState(), CS_SPEAKING);
  EXPECT_EQ(talk->GetDialogIndex(), 0);
  EXPECT_FALSE(talk->GetDialogImages().empty());
  // The wait must not look like an end to whoever listens for the ok.
  EXPECT_EQ(OkCount(), 0);
}

TEST_F(ConversationDialogTest, AClickCountsOnReleaseButNotInsideTheSkipButton) {
  // The skip button must be there for the very first click; with the usual delay it would still be
  // hidden.
  g_GameParams.delay_skip = 0.0f;
  // The second Dialog blends: a click there raises the overlay first.
  Play(ThreeDialogs(30));
  // Lets the zero delay run out, so the button is up before it is pressed.
  Frame();
  Click(kSkipX, kSkipY);  // the skip button's own press: no click of the talk
  // One step forward, made by the button. Had the release counted as a click of the talk too, the
  // conversation would have gone two steps and be in the second Dialog by now.
  EXPECT_EQ(talk->GetSpeechIndex(), 1);
  EXPECT_EQ(talk->GetConversationState(), CS_SPEAKING);
  Frame({.mouseX = 100, .mouseY = 100, .wentDown = {kLeftButton}, .held = {kLeftButton}});
  EXPECT_EQ(talk->GetSpeechIndex(), 1) << "a press alone is no click";
  // The button is simply no longer held, with no wentUp reported, and that is enough for a
  // release. The frame after it carries out the move to the next speech.
  Frame({.mouseX = 100, .mouseY = 100});
  Frame();
  EXPECT_EQ(talk->GetDialogIndex(), 1);
  EXPECT_EQ(talk->GetSpeechIndex(), 0);
  // Dialog 1 has no flag, so the same click that went straight on before now starts the overlay.
  Click();
  EXPECT_EQ(talk->GetConversationState(), CS_BLENDING);
  // The skip button goes on at once, without the overlay.
  PostGuiEvent(talk->FindChild("button_skip_to_next"), GE_ACTIVATE);
  // Checked without a frame in between: the event moves the speech on right away and ends the
  // overlay that had just started.
  EXPECT_EQ(talk->GetSpeechIndex(), 1);
  EXPECT_EQ(talk->GetConversationState(), CS_SPEAKING);
}

TEST_F(ConversationDialogTest, ASpeechLastsItsTime) {
  for (const int time : {0, 1, 3}) {
    SCOPED_TRACE(time);
    // The second speech lasts a minute, so the talk cannot end while the first is being timed. The
    // script names no resources, and speeches play without them.
    Play("<Talk><Dialogs><Dialog><Conversations>" + Speech("a", 0, time) + Speech("b", 0, 60) +
         "</Conversations></Dialog></Dialogs></Talk>");
    int frames = 0;
    while (talk->GetSpeechIndex() == 0 && frames < 100) {
      Frame({}, 0.25f);
      ++frames;
    }
    // A frame to see the time out, one to move on.
    EXPECT_EQ(frames, std::max(1, time * 4) + 1);
    // Ends this script before the next one is loaded, so each time is measured from a closed
    // dialog.
    talk->Close(true);
    PlayOut();
  }
}

TEST_F(ConversationDialogTest, AFileWithoutSpeechesClosesAtOnceWithOk) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"missing", ""},
      {"no Dialogs", "<Talk><Resources>Fixtures/gui.res</Resources></Talk>"},
      {"empty first Dialog", "<Talk><Dialogs><Dialog/><Dialog><Conversations>" + Speech("a", 0, 1) +
                                 "</Conversations></Dialog></Dialogs></Talk>"},
      {"outside the data", ""}};
  for (const auto& [name, xml] : cases) {
    SCOPED_TRACE(name);
    // The count below is per case, so the ok of the case before must go.
    kit.events.clear();
    // An empty text marks a case that adds no file: "missing" then asks for Talk/none.xml, and the
    // last case climbs out of the data with "..", which is refused although Talk/case.xml exists
    // by then. The third case closes too, though its second Dialog has a speech: an empty first
    // Dialog is enough.
    if (!xml.empty()) kit.AddFile("Talk/case.xml", xml);
    talk->SetDialogFile(std::string(name) == "outside the data" ? "../Talk/case.xml"
                        : xml.empty()                           ? "Talk/none.xml"
                                                                : "Talk/case.xml");
    talk->LoadConversation(true);
    // No frame has run since the load, so the close and its ok come from LoadConversation itself.
    EXPECT_FALSE(talk->IsVisible());
    EXPECT_EQ(OkCount(), 1);
    EXPECT_EQ(talk->GetConversationState(), CS_IDLE);
  }
}

TEST_F(ConversationDialogTest, ButtonsStayHiddenForTheDelayAfterEveryLoad) {
  // Looked up once and used for both loads: loading another script keeps the controls of the
  // dialog.
  CBaseGui* skip = talk->FindChild("button_skip_to_next");
  CBaseGui* ok = talk->FindChild("button_ok");
  // The second round shows that the delay starts afresh with each load and the buttons are hidden
  // again.
  for (int load = 0; load < 2; ++load) {
    Play(TwoByTwo(30));
    EXPECT_FALSE(skip->IsVisible());
    Frame({}, 0.25f);
    // 0.25 + 0.2 is 0.45 s, just under the delay of 0.5.
    Frame({}, 0.2f);
    EXPECT_FALSE(skip->IsVisible());
    EXPECT_FALSE(ok->IsVisible());
    // This brings the sum to 0.55 s, past the delay; the tiny frame after it leaves one more
    // update for the buttons to show.
    Frame({}, 0.1f);
    Frame({}, 0.01f);
    EXPECT_TRUE(skip->IsVisible());
    EXPECT_TRUE(ok->IsEnabled());
    talk->Close(true);
    PlayOut();
  }
}

// Pictures are given in both forms here, directly in the Conversation and inside an Images
// element.
TEST_F(ConversationDialogTest, EqualLayersKeepTheKindOrder) {
  // A static picture and a Dialog picture on layer 5, one on layer 1 drawn
  // first though listed last.
  Play("<Talk><Resources>Fixtures/gui.res</Resources><Dialogs><Dialog><Conversations>" +
       Speech(
           "a", 0, 30,
           Picture("spt_64x32", 5) + "<Images>" + Picture("spt_100x50", 1, "image") + "</Images>") +
       "</Conversations></Dialog></Dialogs><Static_Images>" + Picture("spt_200x100", 5, "image") +
       "</Static_Images></Talk>");
  Frame({}, 0.1f);
  std::vector<std::string> pictures;
  // Keeps the three pictures and drops whatever else the frame drew, so the comparison is about
  // order alone.
  for (const TDrawn& drawn : kit.DrawLog())
    if (drawn.what == "spt_200x100" || drawn.what == "spt_64x32" || drawn.what == "spt_100x50")
      pictures.push_back(drawn.what);
  // Layer 1 comes first; on layer 5 the static picture is drawn before the Dialog's, so equal
  // layers put the static kind underneath.
  EXPECT_EQ(pictures, (std::vector<std::string>{"spt_100x50", "spt_200x100", "spt_64x32"}));
}

TEST_F(ConversationDialogTest, MediaGoBackWhenTheConversationEnds) {
  std::string xml = TwoByTwo();
  // Puts the static sections just before the closing tag, beside Dialogs rather than inside it, so
  // they belong to the whole talk.
  xml.insert(xml.size() - std::string("</Talk>").size(),
             "<Static_Particles>" + Picture("fx_test", 0, "image") +
                 "</Static_Particles><Static_Animations>" + Picture("anim_test", 0, "image") +
                 "</Static_Animations><Static_Movies>" + Picture("undeclared_movie", 0, "image") +
                 "</Static_Movies>");
  Play(xml);
  EXPECT_EQ(talk->GetStaticParticles().size(), 1u);
  EXPECT_EQ(talk->GetStaticAnimations().size(), 1u);
  // A movie nobody declared keeps its entry but has no instance, so code that walks the list must
  // expect null.
  ASSERT_EQ(talk->GetStaticMovies().size(), 1u);
  EXPECT_EQ(talk->GetStaticMovies()[0].movie_instance, nullptr);
  // Static particles start like the Dialog's (whose emitter is made when
  // first drawn).
  Frame();
  Frame();
  // One start for the static effect and one for the first Dialog's.
  EXPECT_GE(particleCalls["start"], 2);
  PlayOut();
  EXPECT_EQ(particleCalls["create"], particleCalls["delete"]);
  // Without this the comparison below would also hold if no animation had ever been made.
  EXPECT_GT(animationCalls["create"], 0);
  EXPECT_EQ(animationCalls["create"], animationCalls["release"]);
  EXPECT_TRUE(talk->GetStaticParticles().empty());
  EXPECT_TRUE(talk->GetDialogAnimations().empty());
  EXPECT_TRUE(talk->GetStaticMovies().empty());
  // The resource set is let go as well, so after the end the dialog holds nothing of the script's
  // media.
  EXPECT_EQ(talk->GetResources(), nullptr);
}

}  // namespace
