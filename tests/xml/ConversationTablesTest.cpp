// Member lists of the conversation, hint, tutorial, object-hint and history
// records.
#include <gtest/gtest.h>

#include "RecordTableCheck.h"
#include "xml/DialogHintObj.h"
#include "xml/HintBehavior.h"
#include "xml/HistoryCommics.h"
#include "xml/PersDialogs.h"
#include "xml/TutorialDesc.h"

using namespace record_table;

namespace {

using record_table::Bump;
// Pins down the XML form of the conversation, hint, tutorial, object-hint and history records. For
// a record, a test passes CheckRecord a name, the text that a default record writes, and its
// members in file order, marked REQ or OPT. The Bump overloads give nested record types a value
// that differs from the default by lengthening one text member. They sit beside the
// using-declaration above, without which they would hide the library's own overloads of that name.
void Bump(TSoundDesc& v) { v.name += "x"; }
void Bump(TImage& v) { v.sprite += "x"; }
void Bump(THintDesc& v) { v.text += "x"; }
void Bump(TDialogHintObjDesc& v) { v.Sprite_Back += "x"; }

TEST(ConversationTables, Conversations) {
  using P = TPersDialogs;
  // All seven members are optional and start empty, so a default record is written as a bare root.
  CheckRecord(RecordTable<P>{
      "TPersDialogs",
      "<r />",
      {OPT(P, Resources), OPT(P, Dialogs), OPT(P, Static_Images), OPT(P, Static_Particles),
       OPT(P, Static_Animations), OPT(P, Static_Movies), OPT(P, Static_Sound)}});

  using D = TPersDialog;
  CheckRecord(RecordTable<D>{
      "TPersDialog", "<r />", {OPT(D, Conversations), OPT(D, no_black_blender), OPT(D, sound)}});

  using C = TConversation;
  // An optional member is left out when it is zero or empty, not when it equals its default. time
  // starts at 2, so even an untouched line writes it, while the other nine members are left out.
  CheckRecord(RecordTable<C>{
      "TConversation",
      "<r><time>2</time></r>",
      {OPT(C, image), OPT(C, Images), OPT(C, Particles), OPT(C, Animations), OPT(C, Movies),
       OPT(C, speech), OPT(C, align), OPT(C, type), OPT(C, talk_pos), OPT(C, time)}});

  using I = TImage;
  // An image's emitter_id and animation_id are not listed, as they are not part of the file.
  CheckRecord(
      RecordTable<I>{"TImage",
                     "<r />",
                     {OPT(I, part_name), OPT(I, sprite), OPT(I, draw_layer), OPT(I, pos),
                      OPT(I, start_time), OPT(I, life_time), OPT(I, coeff_int), OPT(I, sound)}});
}

TEST(ConversationTables, HintScripts) {
  using B = THintBehavior;
  // A required member is written even when it is empty; for a list that means an element with size
  // 0.
  CheckRecord(RecordTable<B>{"THintBehavior", "<r><Blocks size=\"0\" /></r>", {REQ(B, Blocks)}});

  using K = TBlockHint;
  CheckRecord(RecordTable<K>{"TBlockHint", "<r><steps size=\"0\" /></r>", {REQ(K, steps)}});

  using S = TStepHint;
  // The two type strings are required and so are written empty. An untouched hint_desc is left out
  // here, although a THintDesc written by itself shows its two arrow values. The parameter numbers
  // jump from 7 to 13, so the list can't be filled in by counting.
  CheckRecord(RecordTable<S>{
      "TStepHint",
      "<r><type_action></type_action><close_type></close_type></r>",
      {REQ(S, type_action), REQ(S, close_type), OPT(S, param1), OPT(S, param2), OPT(S, param3),
       OPT(S, param4), OPT(S, param5), OPT(S, param6), OPT(S, param7), OPT(S, param13),
       OPT(S, open_toolbar), OPT(S, radius), OPT(S, radius_in_pos), OPT(S, hint_desc)}});

  using H = THintDesc;
  // The two arrow values start at 10 and 0.1 rather than zero, so they appear in the default text.
  // Their place in the list matters for reading too: four members follow them, and a file that
  // gives one of those without the arrow values sets these to 0. Moving a member changes which
  // defaults survive.
  CheckRecord(
      RecordTable<H>{"THintDesc",
                     "<r><range_arrow_modulations>10</range_arrow_modulations>"
                     "<coeff_speed_arrow_modulations>0.1</coeff_speed_arrow_modulations></r>",
                     {OPT(H, back_spt),
                      OPT(H, back_positions),
                      OPT(H, check_positions),
                      OPT(H, image_spt),
                      OPT(H, image_local_pos),
                      OPT(H, text),
                      OPT(H, text_local_pos),
                      OPT(H, text_width),
                      OPT(H, text_height),
                      OPT(H, font),
                      OPT(H, ok_button),
                      OPT(H, ok_button_pos),
                      OPT(H, yes_button),
                      OPT(H, yes_button_pos),
                      OPT(H, no_button),
                      OPT(H, no_button_pos),
                      OPT(H, skip_button),
                      OPT(H, skip_button_pos),
                      OPT(H, array_spt),
                      OPT(H, array_pos),
                      OPT(H, array_rotate),
                      OPT(H, range_arrow_modulations),
                      OPT(H, coeff_speed_arrow_modulations),
                      OPT(H, upper_gui),
                      OPT(H, global),
                      OPT(H, time_close),
                      OPT(H, hiding_policy)}});
}

TEST(ConversationTables, TutorialsObjectHintsAndHistory) {
  using D = TTutorialDesc;
  CheckRecord(RecordTable<D>{"TTutorialDesc", "<r><Array size=\"0\" /></r>", {REQ(D, Array)}});

  using T = TTutorial;
  // Unlike the list that holds it, a tutorial has no required member, so an empty one is a bare
  // element.
  CheckRecord(RecordTable<T>{"TTutorial",
                             "<r />",
                             {OPT(T, game_type), OPT(T, inventory_obj), OPT(T, text_caption),
                              OPT(T, text_description), OPT(T, sprite_back), OPT(T, anim_name)}});

  // The default body of the object-hint panel, shared by the two checks below: once inside Dialog
  // and once directly under the root. A change to the panel's members must be made here and in its
  // member list. Positions are written as x and y even at zero, because the members are required.
  constexpr const char* kPanel =
      "<Sprite_Back></Sprite_Back><first_position><x>0</x><y>0</y></first_position>"
      "<view_position><x>0</x><y>0</y></view_position><interpolate_coeff>0</interpolate_coeff>"
      "<time_view>0</time_view><text_position><x>0</x><y>0</y></text_position>"
      "<width_text>0</width_text><height_text>0</height_text><list_text size=\"0\" />";
  using O = TDialogHintObj;
  // The joined text is a temporary that lives until the end of this whole statement, so its
  // pointer stays valid through the CheckRecord call. Building the table in a statement of its own
  // would not give that.
  CheckRecord(RecordTable<O>{
      "TDialogHintObj",
      (std::string("<r><Resources></Resources><Dialog>") + kPanel + "</Dialog></r>").c_str(),
      {REQ(O, Resources), REQ(O, Dialog)}});

  using P = TDialogHintObjDesc;
  CheckRecord(RecordTable<P>{"TDialogHintObjDesc",
                             (std::string("<r>") + kPanel + "</r>").c_str(),
                             {REQ(P, Sprite_Back), REQ(P, first_position), REQ(P, view_position),
                              REQ(P, interpolate_coeff), REQ(P, time_view), REQ(P, text_position),
                              REQ(P, width_text), REQ(P, height_text), REQ(P, list_text)}});

  using H = THistoryCommics;
  CheckRecord(RecordTable<H>{"THistoryCommics", "<r><vector size=\"0\" /></r>", {REQ(H, vector)}});
}

// Items are written under their element type's name, whatever the member.
TEST(ConversationTables, ListItemNames) {
  // Lists are given one default item at each level, enough to bring out the item tags.
  TPersDialogs dialogs;
  dialogs.Dialogs.resize(1);
  dialogs.Dialogs[0].Conversations.resize(1);
  dialogs.Dialogs[0].Conversations[0].Particles.resize(1);
  THintBehavior hints;
  hints.Blocks.resize(1);
  hints.Blocks[0].steps.resize(1);
  TTutorialDesc tutorials;
  tutorials.Array.resize(1);
  // A particle is written as image, so the list's own tag is what tells it from a picture. The
  // search covers just the opening part, since further text follows, such as the line's default
  // time.
  EXPECT_NE(WriteCompact(dialogs).find("<Dialogs size=\"1\"><Dialog><Conversations size=\"1\">"
                                       "<Conversation><Particles size=\"1\"><image />"),
            std::string::npos);
  EXPECT_NE(WriteCompact(hints).find("<Blocks size=\"1\"><Block><steps size=\"1\"><step>"),
            std::string::npos);
  // A default tutorial writes no members, so here the whole document can be compared.
  EXPECT_EQ(WriteCompact(tutorials), "<r><Array size=\"1\"><tutorial /></Array></r>");
}

}  // namespace
