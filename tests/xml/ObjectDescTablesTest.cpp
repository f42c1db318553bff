// Member lists of the object description records and the global objects.
#include <gtest/gtest.h>

#include "RecordTableCheck.h"
#include "xml/GlobalObject.h"
#include "xml/HidingObjectDesc.h"

using namespace record_table;

namespace {

// Pins which members the record has, in which order, and which of them are required. The order is
// part of the format: reading matches members in sequence, so moving an entry changes which texts
// can be read and which defaults survive.
TEST(ObjectDescTables, HidingObjectDesc) {
  using D = THidingObjectDesc;
  // The text shows a record at its defaults. The four required members appear even when empty, as
  // name does, while of the optional ones only decor and max_emotion appear, whose defaults are 1
  // and 100. The position of layer matters: it is the first required member after name_desc, so a
  // blocked element empties the optional members between them, sprite included, and stops the read
  // there. Decor stands between two required members, which is why a text that goes straight from
  // layer to hide_alpha turns it off.
  CheckRecord(
      RecordTable<D>{"THidingObjectDesc",
                     "<r><name></name><name_desc></name_desc><layer>1</layer><decor>1</decor>"
                     "<hide_alpha>255</hide_alpha><max_emotion>100</max_emotion></r>",
                     {REQ(D, name),
                      REQ(D, name_desc),
                      OPT(D, name_desc_sprite),
                      OPT(D, type),
                      OPT(D, global_desc),
                      OPT(D, on_get_desc),
                      OPT(D, on_get_desc_sprite),
                      OPT(D, states),
                      OPT(D, inventory_slot),
                      OPT(D, particle_to_inventory),
                      OPT(D, particle_to_inventory_delta),
                      OPT(D, particle_combine_objects),
                      OPT(D, accept_no_effect),
                      OPT(D, inventory_combi),
                      OPT(D, combi_result),
                      OPT(D, sprite),
                      OPT(D, mask_sprite),
                      OPT(D, to_image_anim),
                      OPT(D, to_shirt_anim),
                      OPT(D, animation_descs),
                      OPT(D, left_gui_norm_spt),
                      OPT(D, left_gui_back_spt),
                      OPT(D, animation_base_default),
                      OPT(D, animation_base_block),
                      OPT(D, animation_base_block_ni),
                      OPT(D, animation),
                      OPT(D, animation_selected),
                      OPT(D, animation_block),
                      OPT(D, animation_block_free),
                      OPT(D, animation_no_image),
                      OPT(D, animation_no_image_free),
                      OPT(D, animation_accepted),
                      OPT(D, sprite_silhouette),
                      OPT(D, sprite_desc),
                      OPT(D, sprite_path),
                      OPT(D, sprite_icon),
                      OPT(D, sprite_icon_add),
                      OPT(D, sprite_icon_back),
                      OPT(D, drag_spt),
                      OPT(D, window_spt),
                      OPT(D, clip_textures),
                      OPT(D, inventory_max_parts),
                      OPT(D, complete_inv_obj),
                      OPT(D, text_inv_desc),
                      OPT(D, text_inv_desc_sprite),
                      OPT(D, on_get_title),
                      OPT(D, parts_names),
                      OPT(D, general_object_name),
                      REQ(D, layer),
                      OPT(D, decor),
                      REQ(D, hide_alpha),
                      OPT(D, search_magnifier),
                      OPT(D, part_of_global_obj),
                      OPT(D, alternative_font),
                      OPT(D, accept_particle),
                      OPT(D, money),
                      OPT(D, fallen_down),
                      OPT(D, blocked),
                      OPT(D, hard_blocked),
                      OPT(D, artefact),
                      OPT(D, wall),
                      OPT(D, mutex),
                      OPT(D, radius_effect),
                      OPT(D, move_particle),
                      OPT(D, inventory_obj),
                      OPT(D, inventory_need_obj),
                      OPT(D, inventory_need_objects),
                      OPT(D, inventory_need_cnt),
                      OPT(D, inventory_use_cnt),
                      OPT(D, min_emotion),
                      OPT(D, max_emotion)}});
}

// Has no required member, so even an empty state element reads successfully and a broken part
// costs values instead of the whole state.
TEST(ObjectDescTables, StateHidingObjDesc) {
  using S = TStateHidingObjDesc;
  // Only the two tasks have a default that is written, -1 each. They stand at the very end, so
  // most elements of a state are consumed before the read gets to them and the -1 survives. If
  // add_task moved forward, an element meant for a later member would reset it to 0. The place of
  // activated_objects before cursor matters too: a broken entry there empties what follows it, but
  // not the sprites and particles listed earlier.
  CheckRecord(RecordTable<S>{"TStateHidingObjDesc",
                             "<r><add_task>-1</add_task><delete_task>-1</delete_task></r>",
                             {OPT(S, sprite),
                              OPT(S, over_sprite),
                              OPT(S, over_sprite_sound),
                              OPT(S, sprite_second_state),
                              OPT(S, no_sprite_mask),
                              OPT(S, mask_sprite),
                              OPT(S, mask_sprite_second_state),
                              OPT(S, sprite_drag),
                              OPT(S, spritelight),
                              OPT(S, sprite_effect),
                              OPT(S, LightTypeTemplate),
                              OPT(S, LightDelta),
                              OPT(S, particle),
                              OPT(S, trans_particle),
                              OPT(S, particle_pos),
                              OPT(S, trans_particle_pos),
                              OPT(S, particle_wait_min_limit),
                              OPT(S, particle_wait_max_limit),
                              OPT(S, particle_fire_min_limit),
                              OPT(S, particle_fire_max_limit),
                              OPT(S, show_hint),
                              OPT(S, particles_array),
                              OPT(S, trans_particle_time),
                              OPT(S, movie),
                              OPT(S, mode),
                              OPT(S, mode_param),
                              OPT(S, mode_param2),
                              OPT(S, mode_delta),
                              OPT(S, auto_play),
                              OPT(S, click_anim),
                              OPT(S, no_hint),
                              OPT(S, active_obj),
                              OPT(S, iterate_obj),
                              OPT(S, accept_obj),
                              OPT(S, activated_objects),
                              OPT(S, iterated_objects),
                              OPT(S, accepted_objects),
                              OPT(S, kill_inventory),
                              OPT(S, inventory_cast_obj),
                              OPT(S, false_inventory_click_dialog),
                              OPT(S, inventory_add_obj),
                              OPT(S, cursor),
                              OPT(S, arrow_hint_pos),
                              OPT(S, arrow_hint_rot),
                              OPT(S, sound_fx),
                              OPT(S, loop_sound),
                              OPT(S, iterate_notebook),
                              OPT(S, translate_movie),
                              OPT(S, translate_avi),
                              OPT(S, avi_pos),
                              OPT(S, scale_translate),
                              OPT(S, fast_iterate),
                              OPT(S, hide_cursor_object),
                              OPT(S, linked_objects),
                              OPT(S, translate_time),
                              OPT(S, hint_delta),
                              OPT(S, pre_cash_anim),
                              OPT(S, add_task),
                              OPT(S, delete_task)}});
}

// Both records consist of optional members with empty defaults, so a new one is written as a bare
// element without children.
TEST(ObjectDescTables, AnimationBindsAndParticles) {
  using A = TWorldAnimBind;
  CheckRecord(RecordTable<A>{
      "TWorldAnimBind", "<r />", {OPT(A, name), OPT(A, states), OPT(A, states_second)}});

  using P = TObjectParticles;
  // The same six names also occur as members of a state. Here they form the item type of its
  // particles_array list, so one state can hold several sets.
  CheckRecord(RecordTable<P>{"TObjectParticles",
                             "<r />",
                             {OPT(P, particle), OPT(P, particle_pos),
                              OPT(P, particle_wait_min_limit), OPT(P, particle_wait_max_limit),
                              OPT(P, particle_fire_min_limit), OPT(P, particle_fire_max_limit)}});
}

// Global objects are stricter than descriptions: no member may be missing.
TEST(ObjectDescTables, GlobalObjects) {
  using G = TGlobalObject;
  // Because the members are required, a new object writes all six, the empty strings as tag pairs
  // and the empty parts list as an element with size 0. Making one of them optional would drop it
  // from this text, and a file without it would begin to read successfully.
  CheckRecord(RecordTable<G>{"TGlobalObject",
                             "<r><name></name><name_desc></name_desc><parts size=\"0\" />"
                             "<sprite></sprite><desc></desc><scores>0</scores></r>",
                             {REQ(G, name), REQ(G, name_desc), REQ(G, parts), REQ(G, sprite),
                              REQ(G, desc), REQ(G, scores)}});

  using C = TGlobalObjectStr;
  // The member name starts with a capital letter, and the tag takes it over as it is.
  CheckRecord(RecordTable<C>{"TGlobalObjectStr", "<r><Images size=\"0\" /></r>", {REQ(C, Images)}});
}

// Items are written under their element type's name, whatever the member.
TEST(ObjectDescTables, ListItemNames) {
  // Item names on reading are free for states, so a wrong name written here would go unnoticed in
  // a round trip. This test fixes them by writing one record and looking at the element names.
  THidingObjectDesc desc;
  // One item per list is enough, but it has to exist: an empty list is written without children
  // and would have no name to look at. The two nested lists can only be filled once states has its
  // item.
  desc.states.resize(1);
  desc.states[0].particles_array.resize(1);
  desc.states[0].activated_objects.resize(1);
  desc.animation_descs.resize(1);
  desc.parts_names = {"a"};
  // The root stands alone without a document, since the binding writes into a given element. It
  // owns the children added to it, so the pointers taken below are valid as long as it lives.
  TiXmlElement root("r");
  // Stops the test if writing fails, as the lookups below follow the written elements.
  ASSERT_TRUE(GetBinding<THidingObjectDesc>()->WriteXml(&root, desc, TBindParams{}));
  // Gives an empty string for a missing or empty list, so the comparison reports a readable
  // mismatch instead of following a null pointer.
  const auto firstItem = [&](const char* member) -> std::string {
    const TiXmlElement* list = root.FirstChildElement(member);
    if (!list || !list->FirstChildElement()) return "";
    return list->FirstChildElement()->Value();
  };
  // For states the item happens to share the name of its list. The next two show that this is no
  // rule: animation_descs holds animation items, and a list of plain strings holds action items.
  EXPECT_EQ(firstItem("states"), "states");
  EXPECT_EQ(firstItem("animation_descs"), "animation");
  EXPECT_EQ(firstItem("parts_names"), "action");
  // Goes from the states list to its single item, the element that contains the nested lists.
  const TiXmlElement* state = root.FirstChildElement("states")->FirstChildElement();
  // The naming by type holds one level down as well: particles_array contains particle items and
  // activated_objects contains object items.
  EXPECT_STREQ(state->FirstChildElement("particles_array")->FirstChildElement()->Value(),
               "particle");
  EXPECT_STREQ(state->FirstChildElement("activated_objects")->FirstChildElement()->Value(),
               "object");
}

}  // namespace
