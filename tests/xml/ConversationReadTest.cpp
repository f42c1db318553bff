// Reading conversation, hint, tutorial, object-hint and history files: the
// object-hint text pick, defaults that survive a read, exact roots, and the
// player block's conversation sets that no file holds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "FakeVfs.h"
#include "XmlTestUtil.h"
#include "engine/Localization.h"
#include "xml/DialogHintObj.h"
#include "xml/HintBehavior.h"
#include "xml/HistoryCommics.h"
#include "xml/Location.h"
#include "xml/PersDialogs.h"
#include "xml/TutorialDesc.h"

namespace {

// The location texts hold one token while a test runs.
class HintObjText : public testing::Test {
 protected:
  // With one known token, "vase_note" resolves to its text, while another token has no entry and
  // comes back as itself.
  void SetUp() override {
    TiXmlDocument texts;
    texts.Parse(
        "<Localization><Element><Token>vase_note</Token><Text>An old vase</Text></Element>"
        "</Localization>");
    g_Localization.Load(texts);
  }
  void TearDown() override { g_Localization.Load(TiXmlDocument()); }
};

TEST_F(HintObjText, ShowsThePictureWhenTheResourcesHaveItElseTheText) {
  struct Case {
    std::vector<std::string> list;
    int index;
    std::u16string text;
    std::string sprite;
  };
  // An entry is a token, optionally followed by a bar and a picture name. The picture is chosen
  // when the resource check accepts it: "vase_pic" passes, "missing_pic" does not and leaves the
  // sprite empty. A token without a text is shown as it stands, and an empty list gives index -1.
  const Case cases[] = {
      {{"vase_note"}, 0, u"An old vase", ""},
      {{"vase_note|vase_pic"}, 0, u"An old vase", "vase_pic"},
      {{"vase_note|missing_pic"}, 0, u"An old vase", ""},
      {{"unknown_token|"}, 0, u"unknown_token", ""},
      {{}, -1, u"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.empty() ? "(empty)" : c.list.front());
    TDialogHintObjDesc desc;
    desc.list_text = c.list;
    // Splitting comes before Pick, because Pick takes its picture from the separate list. Both
    // lists must stay equally long, since one index serves both.
    desc.SplitPictures();
    ASSERT_EQ(desc.pictures.size(), desc.list_text.size());
    std::vector<std::pair<int, int>> draws;
    // Pick gets its resource check and its random draw as callbacks, which makes the result
    // predictable here. Returning the upper bound picks the last entry.
    const THintObjChoice choice =
        desc.Pick([](std::string_view name) { return name == "vase_pic"; },
                  [&](int low, int high) {
                    draws.emplace_back(low, high);
                    return high;
                  });
    EXPECT_EQ(choice.index, c.index);
    EXPECT_EQ(choice.text, c.text);
    EXPECT_EQ(choice.sprite, c.sprite);
    // An empty list draws nothing: there is no range to draw from.
    EXPECT_EQ(draws.size(), c.list.empty() ? 0u : 1u);
  }
}

TEST_F(HintObjText, SplitKeepsTheTokenAndPicksOverTheWholeList) {
  TDialogHintObj file;
  // The three entries cover no bar, a bar with a picture, and a bar with nothing after it. The
  // first and last both end up with an empty picture, so the picture list keeps its place for
  // them.
  ASSERT_TRUE(ReadText(
      "<Desc><Resources>hint.res</Resources><Dialog><Sprite_Back>back</Sprite_Back>"
      "<first_position><x>-300</x><y>0</y></first_position>"
      "<view_position><x>10</x><y>0</y></view_position><interpolate_coeff>2</interpolate_coeff>"
      "<time_view>3</time_view><text_position><x>5</x><y>6</y></text_position>"
      "<width_text>200</width_text><height_text>80</height_text><list_text>"
      "<action>a</action><action>vase_note|vase_pic</action><action>c|</action>"
      "</list_text></Dialog></Desc>",
      &file));
  TDialogHintObjDesc& desc = file.Dialog;
  desc.SplitPictures();
  EXPECT_EQ(desc.list_text, (std::vector<std::string>{"a", "vase_note", "c"}));
  EXPECT_EQ(desc.pictures, (std::vector<std::string>{"", "vase_pic", ""}));

  // Starting at -1 shows whether the draw was made at all, as a real range starts at 0.
  int low = -1, high = -1;
  // The range includes both ends: three entries give 0 to 2. Returning 1 takes the middle entry,
  // and since the check accepts any name its picture is used.
  const THintObjChoice choice = desc.Pick([](std::string_view) { return true; },
                                          [&](int l, int h) {
                                            low = l;
                                            high = h;
                                            return 1;
                                          });
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 2);
  EXPECT_EQ(choice.sprite, "vase_pic");
}

TEST(HintDefaults, ArrowSwingSurvivesOnlyWhenNothingFollowsItsPlace) {
  struct Case {
    const char* xml;
    float range, speed;
  };
  // Members are read in a fixed order, and a missing one is set to zero if an element for a later
  // member is present. text and array_rotate come before the arrow values, so 10 and 0.1 survive.
  // A speed of 2 clears the range before it, while a range of 4 leaves the speed after it at 0.1.
  // upper_gui and hiding_policy follow both, so both become 0.
  const Case cases[] = {
      {"<h/>", 10.0f, 0.1f},
      {"<h><text>t</text><array_rotate>1</array_rotate></h>", 10.0f, 0.1f},
      {"<h><range_arrow_modulations>4</range_arrow_modulations></h>", 4.0f, 0.1f},
      {"<h><coeff_speed_arrow_modulations>2</coeff_speed_arrow_modulations></h>", 0.0f, 2.0f},
      {"<h><upper_gui>1</upper_gui></h>", 0.0f, 0.0f},
      {"<h><hiding_policy>1</hiding_policy></h>", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    THintDesc desc;
    EXPECT_TRUE(ReadText(c.xml, &desc));
    EXPECT_FLOAT_EQ(desc.range_arrow_modulations, c.range);
    EXPECT_FLOAT_EQ(desc.coeff_speed_arrow_modulations, c.speed);
  }

  // A step's pop-up starts from the defaults as well.
  TStepHint step;
  EXPECT_TRUE(
      ReadText("<step><type_action>FIND_OBJ</type_action><close_type>ET_START_GAME</close_type>"
               "<hint_desc><text>tip</text></hint_desc></step>",
               &step));
  // The nested pop-up gives just a text, which stands before the arrow values, so the range keeps
  // its default of 10.
  EXPECT_EQ(step.hint_desc.text, "tip");
  EXPECT_FLOAT_EQ(step.hint_desc.range_arrow_modulations, 10.0f);
  // The event numbers stay at -1 although the step names its action and close type as text:
  // reading stores those strings and does not turn them into numbers.
  EXPECT_EQ(step.show_event, -1);
  EXPECT_EQ(step.close_event, -1);
}

TEST(HintDefaults, ConversationLineTimeIsTwoUnlessGiven) {
  TConversation line;
  // speech and type both come before time, so nothing after its place clears the default of 2.
  EXPECT_TRUE(ReadText("<c><speech>hello</speech><type>1</type></c>", &line));
  EXPECT_EQ(line.time, 2);
  // The same record is read again. time comes after speech, so the missing speech is emptied
  // rather than kept as "hello".
  EXPECT_TRUE(ReadText("<c><time>5</time></c>", &line));
  EXPECT_EQ(line.time, 5);
  EXPECT_EQ(line.speech, "");
}

TEST(ConversationFile, ReadsLinesPicturesAndTheirSounds) {
  TPersDialogs dialogs;
  // The root is called "anything" because ReadText does not check root names; that check belongs
  // to ReadDescriptionFile. The line carries one single image and a list of further images, which
  // are separate members.
  EXPECT_TRUE(ReadText(
      "<anything><Resources>talk.res</Resources><Dialogs><Dialog><Conversations>"
      "<Conversation><image><sprite>face</sprite><pos><x>1</x><y>2</y></pos></image>"
      "<Images><image><part_name>p</part_name><sprite>pic</sprite><draw_layer>3</draw_layer>"
      "<start_time>0.5</start_time><sound><name>chime</name><loop>1</loop></sound></image>"
      "</Images><speech>line_1</speech><time>4</time></Conversation>"
      "</Conversations><sound>music</sound></Dialog></Dialogs>"
      "<Static_Sound>door</Static_Sound></anything>",
      &dialogs));
  EXPECT_EQ(dialogs.Resources, "talk.res");
  ASSERT_EQ(dialogs.Dialogs.size(), 1u);
  const TPersDialog& dialog = dialogs.Dialogs[0];
  // The flag is absent while the sound after it is given, so it reads as false.
  EXPECT_FALSE(dialog.no_black_blender);
  EXPECT_EQ(dialog.sound, "music");
  ASSERT_EQ(dialog.Conversations.size(), 1u);
  const TConversation& line = dialog.Conversations[0];
  EXPECT_EQ(line.image.sprite, "face");
  EXPECT_EQ(line.image.pos, engVector(1, 2));
  ASSERT_EQ(line.Images.size(), 1u);
  EXPECT_EQ(line.Images[0].part_name, "p");
  EXPECT_EQ(line.Images[0].draw_layer, 3);
  EXPECT_FLOAT_EQ(line.Images[0].start_time, 0.5f);
  EXPECT_EQ(line.Images[0].sound.name, "chime");
  EXPECT_TRUE(line.Images[0].sound.loop);
  // No element in the text sets these two ids, and they keep -1 after the image has been read.
  EXPECT_EQ(line.Images[0].emitter_id, -1);
  EXPECT_EQ(line.Images[0].animation_id, -1);
  EXPECT_EQ(line.speech, "line_1");
  EXPECT_EQ(line.time, 4);
  EXPECT_EQ(dialogs.Static_Sound, "door");
}

using DialogFiles = DataRootTest;

TEST_F(DialogFiles, RootsAreComparedExactly) {
  FakeVfs::files["hint.xml"] = "<Hint_Behavior><Blocks/></Hint_Behavior>";
  FakeVfs::files["hint2.xml"] =
      "<hint_behavior><Blocks><Block><steps><step><type_action>A</type_action>"
      "<close_type>B</close_type></step></steps></Block></Blocks></hint_behavior>";
  THintBehavior hints;
  // The expected root is all lower case here, so a document that differs just in its capitals is
  // refused.
  EXPECT_FALSE(ReadDescriptionFile("hint.xml", kHintBehaviorRoot, &hints,
                                   DescriptionSource::DiskThenVfs, kFakeVfs));
  EXPECT_TRUE(ReadDescriptionFile("hint2.xml", kHintBehaviorRoot, &hints,
                                  DescriptionSource::DiskThenVfs, kFakeVfs));
  // The accepted file fills one block with one step, so the match is followed by a full read and
  // not just a check of the root.
  ASSERT_EQ(hints.Blocks.size(), 1u);
  ASSERT_EQ(hints.Blocks[0].steps.size(), 1u);
  EXPECT_EQ(hints.Blocks[0].steps[0].close_type, "B");

  FakeVfs::files["tutorial.xml"] =
      "<Tutorial_Desc><Array><tutorial><game_type>7</game_type></tutorial></Array>"
      "</Tutorial_Desc>";
  FakeVfs::files["tutorial_lower.xml"] = "<tutorial_desc><Array/></tutorial_desc>";
  TTutorialDesc tutorials;
  // The tutorial root goes the other way: it has capitals, and the lower-case form is refused. The
  // roots follow no common spelling, so a new file must use the exact constant of its reader.
  EXPECT_FALSE(ReadDescriptionFile("tutorial_lower.xml", kTutorialDescRoot, &tutorials,
                                   DescriptionSource::DiskThenVfs, kFakeVfs));
  EXPECT_TRUE(ReadDescriptionFile("tutorial.xml", kTutorialDescRoot, &tutorials,
                                  DescriptionSource::DiskThenVfs, kFakeVfs));
  ASSERT_EQ(tutorials.Array.size(), 1u);
  EXPECT_EQ(tutorials.Array[0].game_type, 7);

  FakeVfs::files["history.xml"] = "<HISTORY><vector/></HISTORY>";
  THistoryCommics history;
  EXPECT_FALSE(ReadDescriptionFile("history.xml", kHistoryCommicsRoot, &history,
                                   DescriptionSource::DiskThenVfs, kFakeVfs));

  FakeVfs::files["desc.xml"] = "<desc><Resources>r</Resources></desc>";
  TDialogHintObj hint;
  EXPECT_FALSE(ReadDescriptionFile("desc.xml", kDialogHintObjRoot, &hint,
                                   DescriptionSource::DiskThenVfs, kFakeVfs));
  // The root is checked before any member is read, so a refused file leaves the record at its
  // defaults.
  EXPECT_EQ(hint, TDialogHintObj{});
}

TEST(PlayerBlock, ConversationSetsAndRoomsAreNotPartOfTheFile) {
  TPlayerBlockDesc block;
  // Written before the members below are changed, to compare with afterwards.
  const std::string plain = WriteCompact(block);
  block.dialogs.Resources = "a.res";
  block.dialogs_end.Static_Sound = "s";
  block.global_map_rooms.emplace_back();
  // Filling both conversation sets and the room list changes nothing in the output, so a saved
  // block does not carry them and they must be filled some other way.
  EXPECT_EQ(WriteCompact(block), plain);

  EXPECT_TRUE(ReadText("<block><Name>n</Name><player_index>1</player_index></block>", &block));
  // Reading into the same block replaces the file's members but leaves these three as they were.
  // This differs from a missing file member, which may be cleared when a later one is present.
  EXPECT_EQ(block.dialogs.Resources, "a.res");
  EXPECT_EQ(block.dialogs_end.Static_Sound, "s");
  EXPECT_EQ(block.global_map_rooms.size(), 1u);
  EXPECT_TRUE(TPlayerBlockDesc{}.dialogs.Dialogs.empty());
}

}  // namespace
