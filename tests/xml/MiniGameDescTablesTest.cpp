// Member lists of the mini-game, match-3 and palette description records:
// tag, order and optional flag of every member, the field each tag binds,
// and the constructor defaults as the writer shows them.
#include <gtest/gtest.h>

#include <cstdint>

#include "RecordTableCheck.h"
#include "xml/BonusDesc.h"
#include "xml/CirclesDesc.h"
#include "xml/ClassicPuzzleDesc.h"
#include "xml/PaletteDesc.h"
#include "xml/PuzzleDesc.h"
#include "xml/ReadWordsDesc.h"
#include "xml/SpriteStates.h"
#include "xml/WordsDesc.h"

using namespace record_table;

namespace {

using record_table::Bump;
// Together with the two overloads below, this adds to the set from record_table, which the using
// line keeps visible; a local Bump alone would hide it. Unsigned addition wraps instead of
// overflowing, so the result differs from any starting value.
void Bump(std::uint32_t& v) { v += 0x11; }
// A record has no addition of its own, so one member is changed, which is enough to make it
// unequal to a default one. It serves the field_data member of TPuzzleDesc.
void Bump(TMiniGameField& v) { v.width += 1; }
// Does the same one level deeper, through the grid inside the puzzle. It serves the Puzzle member
// of TWordsDesc.
void Bump(TPuzzleDesc& v) { v.field_data.width += 1; }

// Each table gives the type name, the text a default record is written as, and the members in
// their declared order. In that text a required member appears even when empty or zero, while an
// optional one appears only when its default is something other than empty or zero. The order
// matters as much as the names, because the reader takes members in declared order.
TEST(MiniGameDescTables, Match3Records) {
  using B = TBonusDesc;
  // The -1 defaults of index and type and the empty animation are written because they are
  // required. object_name and param1 are optional and empty, so they leave no trace in the text.
  CheckRecord(RecordTable<B>{
      "TBonusDesc",
      "<r><index>-1</index><type>-1</type><animation></animation></r>",
      {REQ(B, index), REQ(B, type), REQ(B, animation), OPT(B, object_name), OPT(B, param1)}});

  using S = TBonusesSpecArray;
  // With nothing required and each default empty or zero, the default record is written as a bare
  // root.
  CheckRecord(
      RecordTable<S>{"TBonusesSpecArray",
                     "<r />",
                     {OPT(S, type_bonus), OPT(S, type_init), OPT(S, percent), OPT(S, max),
                      OPT(S, special_bonus_cell_fx), OPT(S, special_bonus_cell_fx_delta),
                      OPT(S, min_limit_start), OPT(S, max_limit_start), OPT(S, no_active_cell_spt),
                      OPT(S, no_active_cell_index), OPT(S, no_active_collect)}});

  using C = TSpecialCounter;
  // x and y start at -1, not 0, and are written as required members. random is optional and unset,
  // so it is left out.
  CheckRecord(RecordTable<C>{"TSpecialCounter",
                             "<r><type_name></type_name><x>-1</x><y>-1</y></r>",
                             {REQ(C, type_name), REQ(C, x), REQ(C, y), OPT(C, random)}});

  using G = TCellCounterGui;
  // position comes first but is optional, so an item may begin directly with counter_type. index
  // is optional too, yet it is written, because its default is -1 and leaving it out would lose
  // that value.
  CheckRecord(RecordTable<G>{"TCellCounterGui",
                             "<r><counter_type></counter_type><index>-1</index></r>",
                             {OPT(G, position), REQ(G, counter_type), OPT(G, index)}});

  using U = TSpecialObjectUp;
  // Shows the rule for optional members at its smallest: the empty name is left out, and index is
  // written because it starts at -1.
  CheckRecord(RecordTable<U>{
      "TSpecialObjectUp", "<r><index>-1</index></r>", {OPT(U, name), OPT(U, index)}});
}

// Both palette records consist of optional members with empty or zero defaults, so a file may
// leave out any of them and the default text is a bare root.
TEST(MiniGameDescTables, PaletteRecords) {
  using P = TPaletteDesc;
  // Brushes and Paints start with a capital letter here, while the element record below has paints
  // in lower case; the two must not be unified.
  CheckRecord(RecordTable<P>{"TPaletteDesc",
                             "<r />",
                             {OPT(P, default_active), OPT(P, back_mini), OPT(P, back_mini_maska),
                              OPT(P, back_big), OPT(P, back_big_maska), OPT(P, position_mini),
                              OPT(P, position_big), OPT(P, Brushes), OPT(P, Paints)}});

  using E = TPaletteElementXML;
  // The two positions stand near the end, after the sprites and the cursor, and paints closes the
  // list. A file has to keep to this order for its members to be read.
  CheckRecord(
      RecordTable<E>{"TPaletteElementXML",
                     "<r />",
                     {OPT(E, type), OPT(E, mini_sprite), OPT(E, big_sprite),
                      OPT(E, big_sprite_mask), OPT(E, big_sprite_paint_mask), OPT(E, cursor),
                      OPT(E, position_mini), OPT(E, position_big), OPT(E, paints)}});
}

// Covers the records of the mini-games from the outer one inwards: TWordsDesc requires a
// TPuzzleDesc, which in turn requires a TMiniGameField. The remaining tables cover list items and
// the records of single games.
TEST(MiniGameDescTables, MiniGameRecords) {
  using W = TWordsDesc;
  // Puzzle is the one required member. Its default text is nested because field_data is required
  // inside it, and the grid itself is empty because its members are optional zeros.
  // prompt_life_time is written since the constructor sets it to 3. When adding a member, put it
  // at its declared place in this list: a tag in the wrong place changes which elements of a file
  // are read. Odd spellings such as divide_anim_arroy and divide_life_Time are the real member
  // names and must be kept.
  CheckRecord(
      RecordTable<W>{"TWordsDesc",
                     "<r><Puzzle><field_data /></Puzzle><prompt_life_time>3</prompt_life_time></r>",
                     {REQ(W, Puzzle),
                      OPT(W, start_origin),
                      OPT(W, back_fx),
                      OPT(W, back_fx_pos),
                      OPT(W, back_fx_time_on),
                      OPT(W, back_fx_up),
                      OPT(W, back_fx_up_pos),
                      OPT(W, back_fx_up_time_on),
                      OPT(W, border_spt),
                      OPT(W, border_local_position),
                      OPT(W, dynamic_border_spt),
                      OPT(W, dynamic_border_local_position),
                      OPT(W, Memory_Desc),
                      OPT(W, CheckButtonNeed),
                      OPT(W, Sprites_Desc_States),
                      OPT(W, points),
                      OPT(W, Second_Sprites_Desc_States),
                      OPT(W, final_cells),
                      OPT(W, coeff_swap),
                      OPT(W, user_particle1),
                      OPT(W, user_particle2),
                      OPT(W, user_particle_fx_delta),
                      OPT(W, particle_effect),
                      OPT(W, particle_effect_time),
                      OPT(W, max_count),
                      OPT(W, mask_boiler),
                      OPT(W, fire_anim),
                      OPT(W, fire_position),
                      OPT(W, steam_def_anim),
                      OPT(W, steam_right_anim),
                      OPT(W, steam_wrong_anim),
                      OPT(W, steam_position),
                      OPT(W, steam_time),
                      OPT(W, wait_press_demo),
                      OPT(W, wait_demo_step),
                      OPT(W, mask_spt),
                      OPT(W, mask_position),
                      OPT(W, pause_time),
                      OPT(W, words),
                      OPT(W, matrix_fill),
                      OPT(W, type_no_demo),
                      OPT(W, iterations_matrix),
                      OPT(W, alpha_matrix),
                      OPT(W, special_counters_pos),
                      OPT(W, find_counters_interface_pos),
                      OPT(W, bonuses_desc_array),
                      OPT(W, bonus_matrix),
                      OPT(W, spec_obj_matrix),
                      OPT(W, special_objects_up),
                      OPT(W, bonus_special_array),
                      OPT(W, hint_anim),
                      OPT(W, divide_anim_arroy),
                      OPT(W, gun_anim),
                      OPT(W, trap_anim),
                      OPT(W, arroy_pos),
                      OPT(W, gun_delta_pos),
                      OPT(W, gun_delta_pos_kernel),
                      OPT(W, gun_default_strings),
                      OPT(W, time_spawn_period),
                      OPT(W, time_gun_spawn),
                      OPT(W, arroy_rotation),
                      OPT(W, divide_min_lim),
                      OPT(W, divide_max_lim),
                      OPT(W, divide_life_Time),
                      OPT(W, accept_particle),
                      OPT(W, width),
                      OPT(W, height),
                      OPT(W, step),
                      OPT(W, width_segment),
                      OPT(W, height_segment),
                      OPT(W, random_objects),
                      OPT(W, min_time_limit),
                      OPT(W, max_time_limit),
                      OPT(W, prompt_time_min_limit),
                      OPT(W, prompt_time_max_limit),
                      OPT(W, prompt_life_time),
                      OPT(W, back_counter_spt),
                      OPT(W, wall_spt),
                      OPT(W, back_counter_check_spt1),
                      OPT(W, back_counter_check_spt2),
                      OPT(W, back_counter_check_spt3),
                      OPT(W, back_counter_check_spt4),
                      OPT(W, back_counter_check_spt5),
                      OPT(W, back_translate_1),
                      OPT(W, back_translate_2),
                      OPT(W, back_translate_3),
                      OPT(W, back_translate_4),
                      OPT(W, back_translate_5),
                      OPT(W, color_cast),
                      OPT(W, color_stat),
                      OPT(W, user_sound1),
                      OPT(W, user_sound2),
                      OPT(W, cursor)}});

  using P = TPuzzleDesc;
  // Only field_data is required, so the images, positions and sounds may be missing. This is also
  // why a jigsaw file, which has the same root but no field_data, can't be read as this record.
  CheckRecord(RecordTable<P>{"TPuzzleDesc",
                             "<r><field_data /></r>",
                             {REQ(P, field_data), OPT(P, inactive_image), OPT(P, active_image),
                              OPT(P, over_image), OPT(P, back_image), OPT(P, back_position),
                              OPT(P, over_back_image), OPT(P, over_back_position),
                              OPT(P, check_button_pos), OPT(P, user_sound1), OPT(P, user_sound2)}});

  using F = TMiniGameField;
  // A grid may be given as an empty element, since none of its members is required; width, height
  // and segments then stay zero.
  CheckRecord(RecordTable<F>{"TMiniGameField",
                             "<r />",
                             {OPT(F, width), OPT(F, height), OPT(F, segments), OPT(F, position),
                              OPT(F, length_between_segments)}});

  using S = TSpriteStates;
  // The required States list is written with size 0 even when empty, while the optional lists
  // States_Over, States_Press and States_Finished are left out. position is required too, although
  // it stands in the middle of the optional members. angles is optional but starts at 1, so it is
  // written.
  CheckRecord(RecordTable<S>{
      "TSpriteStates",
      "<r><States size=\"0\" /><position><x>0</x><y>0</y></position><angles>1</angles></r>",
      {REQ(S, States),
       OPT(S, States_Over),
       OPT(S, States_Press),
       OPT(S, States_Finished),
       OPT(S, mutex),
       OPT(S, sequence),
       OPT(S, brush),
       OPT(S, paint),
       OPT(S, cursor),
       OPT(S, dialog),
       OPT(S, error_dialog),
       OPT(S, mask_spt),
       REQ(S, position),
       OPT(S, need_position),
       OPT(S, min_height),
       OPT(S, max_height),
       OPT(S, min_length),
       OPT(S, first_state),
       OPT(S, need_state),
       OPT(S, rotate),
       OPT(S, accept_good_state),
       OPT(S, angles),
       OPT(S, first_angle),
       OPT(S, need_delta_first_angle),
       OPT(S, icon_spt),
       OPT(S, icon_position),
       OPT(S, drop_spt),
       OPT(S, particle_fx),
       OPT(S, particle_fx_delta),
       OPT(S, press_sound),
       OPT(S, user_sound1),
       OPT(S, user_sound2),
       OPT(S, user_sound_rotate),
       OPT(S, user_sound_place),
       OPT(S, neighbors)}});

  using M = TMemoryDesc;
  // Both members are required, so a pair without cnt fails to read, and a default pair still
  // writes its empty name and its zero.
  CheckRecord(RecordTable<M>{
      "TMemoryDesc", "<r><name></name><cnt>0</cnt></r>", {REQ(M, name), REQ(M, cnt)}});

  using J = TClassicPuzzleDesc;
  // The masks numbered 2 to 4 are optional and sit between mask_blur1 and position, so the default
  // text passes from the one straight to the other. The other members are required, which is why
  // even the empty particle, the zero numbers and the empty rects list are written.
  CheckRecord(RecordTable<J>{
      "TClassicPuzzleDesc",
      "<r><back></back><back_delta><x>0</x><y>0</y></back_delta><Name_Puzzle></Name_Puzzle>"
      "<mask_alghorithm1></mask_alghorithm1><mask_blur1></mask_blur1>"
      "<position><x>0</x><y>0</y></position><width>0</width><height>0</height>"
      "<position_mini><x>0</x><y>0</y></position_mini><scale_mini>0</scale_mini>"
      "<alpha_back>0</alpha_back><particle></particle><particle_time>0</particle_time>"
      "<rects size=\"0\" /></r>",
      {REQ(J, back),          REQ(J, back_delta),
       REQ(J, Name_Puzzle),   REQ(J, mask_alghorithm1),
       REQ(J, mask_blur1),    OPT(J, mask_alghorithm2),
       OPT(J, mask_blur2),    OPT(J, mask_alghorithm3),
       OPT(J, mask_blur3),    OPT(J, mask_alghorithm4),
       OPT(J, mask_blur4),    REQ(J, position),
       REQ(J, width),         REQ(J, height),
       REQ(J, position_mini), REQ(J, scale_mini),
       REQ(J, alpha_back),    REQ(J, particle),
       REQ(J, particle_time), REQ(J, rects)}});

  using R = TReadWordsDesc;
  // cursor is the single optional member and stands between Letters and position. The two sounds
  // are required here, unlike the members of the same name in TWordsDesc and TPuzzleDesc, so a
  // file has to give both.
  CheckRecord(
      RecordTable<R>{"TReadWordsDesc",
                     "<r><Letters></Letters><position><x>0</x><y>0</y></position><width>0</width>"
                     "<height>0</height><words size=\"0\" /><user_sound1></user_sound1>"
                     "<user_sound2></user_sound2></r>",
                     {REQ(R, Letters), OPT(R, cursor), REQ(R, position), REQ(R, width),
                      REQ(R, height), REQ(R, words), REQ(R, user_sound1), REQ(R, user_sound2)}});

  using L = TLettersDesc;
  // Nothing is optional here, so the default text shows the complete record: an empty Resources
  // and a Letters list of size 0.
  CheckRecord(RecordTable<L>{"TLettersDesc",
                             "<r><Resources></Resources><Letters size=\"0\" /></r>",
                             {REQ(L, Resources), REQ(L, Letters)}});

  using C = TCirclesDesc;
  // The three names and the four wait and play limits are required and written even when empty or
  // zero. The offset and the positions after them are optional and start at zero, so the default
  // text ends with max_random_limit_play.
  CheckRecord(RecordTable<C>{
      "TCirclesDesc",
      "<r><Circle_Light1></Circle_Light1><Circle_Light2></Circle_Light2>"
      "<Circle_Open></Circle_Open><min_random_limit_wait>0</min_random_limit_wait>"
      "<max_random_limit_wait>0</max_random_limit_wait>"
      "<min_random_limit_play>0</min_random_limit_play>"
      "<max_random_limit_play>0</max_random_limit_play></r>",
      {REQ(C, Circle_Light1), REQ(C, Circle_Light2), REQ(C, Circle_Open),
       REQ(C, min_random_limit_wait), REQ(C, max_random_limit_wait), REQ(C, min_random_limit_play),
       REQ(C, max_random_limit_play), OPT(C, counters_delta), OPT(C, Circles1_pos),
       OPT(C, Circles2_pos), OPT(C, Open_Pos)}});
}

}  // namespace
