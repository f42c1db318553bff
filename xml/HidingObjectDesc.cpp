/*
 * Maps XML descriptions of world objects onto structs, decides whether a read object is usable,
 * and turns a picture's alpha into a click mask. ReadHidingObjectDescFile loads the document,
 * finds its root and lets ReadFromElement fill the struct through the BindMembers tables, which
 * nest: an object holds states, and a state holds further particle effects. IsDescriptionTaken
 * then gives the verdict. Mask building is separate and works at run time on a state already read;
 * it shares the mask fields with other threads under g_GraphicsLock.
 */
#include "xml/HidingObjectDesc.h"

#include <algorithm>

#include "engine/Mutex.h"
#include "engine/QuadSprite.h"
#include "engine/TexelLock.h"

#include <memory>

// The quoted strings are the keys of the file format, so a member may be renamed freely but its
// key may not. The clocks wait and fire and the emitter are left unbound because they are run-time
// values.
void TObjectParticles::BindMembers(MemberTiXmlBinding<TObjectParticles>& b) {
  using P = TObjectParticles;
  b.Optional("particle", &P::particle);
  b.Optional("particle_pos", &P::particle_pos);
  b.Optional("particle_wait_min_limit", &P::particle_wait_min_limit);
  b.Optional("particle_wait_max_limit", &P::particle_wait_max_limit);
  b.Optional("particle_fire_min_limit", &P::particle_fire_min_limit);
  b.Optional("particle_fire_max_limit", &P::particle_fire_max_limit);
}

// With every key optional, a state may name just what differs from the defaults in the struct.
// Images, mask bits, movies, players and timers are not bound, so reading a file never sets them.
void TStateHidingObjDesc::BindMembers(MemberTiXmlBinding<TStateHidingObjDesc>& b) {
  using S = TStateHidingObjDesc;
  b.Optional("sprite", &S::sprite);
  b.Optional("over_sprite", &S::over_sprite);
  b.Optional("over_sprite_sound", &S::over_sprite_sound);
  b.Optional("sprite_second_state", &S::sprite_second_state);
  b.Optional("no_sprite_mask", &S::no_sprite_mask);
  b.Optional("mask_sprite", &S::mask_sprite);
  b.Optional("mask_sprite_second_state", &S::mask_sprite_second_state);
  b.Optional("sprite_drag", &S::sprite_drag);
  b.Optional("spritelight", &S::spritelight);
  b.Optional("sprite_effect", &S::sprite_effect);
  b.Optional("LightTypeTemplate", &S::LightTypeTemplate);
  b.Optional("LightDelta", &S::LightDelta);
  b.Optional("particle", &S::particle);
  b.Optional("trans_particle", &S::trans_particle);
  b.Optional("particle_pos", &S::particle_pos);
  b.Optional("trans_particle_pos", &S::trans_particle_pos);
  b.Optional("particle_wait_min_limit", &S::particle_wait_min_limit);
  b.Optional("particle_wait_max_limit", &S::particle_wait_max_limit);
  b.Optional("particle_fire_min_limit", &S::particle_fire_min_limit);
  b.Optional("particle_fire_max_limit", &S::particle_fire_max_limit);
  b.Optional("show_hint", &S::show_hint);
  // Each item is a TObjectParticles with its own table above; these effects come in addition to
  // the single particle described by the keys before it.
  b.Optional("particles_array", &S::particles_array);
  b.Optional("trans_particle_time", &S::trans_particle_time);
  b.Optional("movie", &S::movie);
  b.Optional("mode", &S::mode);
  b.Optional("mode_param", &S::mode_param);
  b.Optional("mode_param2", &S::mode_param2);
  b.Optional("mode_delta", &S::mode_delta);
  b.Optional("auto_play", &S::auto_play);
  b.Optional("click_anim", &S::click_anim);
  b.Optional("no_hint", &S::no_hint);
  b.Optional("active_obj", &S::active_obj);
  b.Optional("iterate_obj", &S::iterate_obj);
  b.Optional("accept_obj", &S::accept_obj);
  b.Optional("activated_objects", &S::activated_objects);
  b.Optional("iterated_objects", &S::iterated_objects);
  b.Optional("accepted_objects", &S::accepted_objects);
  b.Optional("kill_inventory", &S::kill_inventory);
  b.Optional("inventory_cast_obj", &S::inventory_cast_obj);
  b.Optional("false_inventory_click_dialog", &S::false_inventory_click_dialog);
  b.Optional("inventory_add_obj", &S::inventory_add_obj);
  b.Optional("cursor", &S::cursor);
  b.Optional("arrow_hint_pos", &S::arrow_hint_pos);
  b.Optional("arrow_hint_rot", &S::arrow_hint_rot);
  b.Optional("sound_fx", &S::sound_fx);
  b.Optional("loop_sound", &S::loop_sound);
  b.Optional("iterate_notebook", &S::iterate_notebook);
  b.Optional("translate_movie", &S::translate_movie);
  b.Optional("translate_avi", &S::translate_avi);
  b.Optional("avi_pos", &S::avi_pos);
  b.Optional("scale_translate", &S::scale_translate);
  b.Optional("fast_iterate", &S::fast_iterate);
  b.Optional("hide_cursor_object", &S::hide_cursor_object);
  b.Optional("linked_objects", &S::linked_objects);
  b.Optional("translate_time", &S::translate_time);
  b.Optional("hint_delta", &S::hint_delta);
  b.Optional("pre_cash_anim", &S::pre_cash_anim);
  // Both task numbers start at -1, so a file that leaves them out can be told from one that gives
  // 0.
  b.Optional("add_task", &S::add_task);
  b.Optional("delete_task", &S::delete_task);
}

// Order matters here, because a missing required member stops the read and leaves later members
// unread. A file without name_desc never reaches sprite or animation, so a fresh description is
// refused. One without layer has already read both and can still be taken, but with layer 1 and
// with decor, the blocking flags and the inventory needs at their defaults.
void THidingObjectDesc::BindMembers(MemberTiXmlBinding<THidingObjectDesc>& b) {
  using D = THidingObjectDesc;
  b.Required("name", &D::name);
  b.Required("name_desc", &D::name_desc);
  b.Optional("name_desc_sprite", &D::name_desc_sprite);
  b.Optional("type", &D::type);
  b.Optional("global_desc", &D::global_desc);
  b.Optional("on_get_desc", &D::on_get_desc);
  b.Optional("on_get_desc_sprite", &D::on_get_desc_sprite);
  b.Optional("states", &D::states);
  b.Optional("inventory_slot", &D::inventory_slot);
  b.Optional("particle_to_inventory", &D::particle_to_inventory);
  b.Optional("particle_to_inventory_delta", &D::particle_to_inventory_delta);
  b.Optional("particle_combine_objects", &D::particle_combine_objects);
  b.Optional("accept_no_effect", &D::accept_no_effect);
  b.Optional("inventory_combi", &D::inventory_combi);
  b.Optional("combi_result", &D::combi_result);
  b.Optional("sprite", &D::sprite);
  b.Optional("mask_sprite", &D::mask_sprite);
  b.Optional("to_image_anim", &D::to_image_anim);
  b.Optional("to_shirt_anim", &D::to_shirt_anim);
  b.Optional("animation_descs", &D::animation_descs);
  b.Optional("left_gui_norm_spt", &D::left_gui_norm_spt);
  b.Optional("left_gui_back_spt", &D::left_gui_back_spt);
  b.Optional("animation_base_default", &D::animation_base_default);
  b.Optional("animation_base_block", &D::animation_base_block);
  b.Optional("animation_base_block_ni", &D::animation_base_block_ni);
  b.Optional("animation", &D::animation);
  b.Optional("animation_selected", &D::animation_selected);
  b.Optional("animation_block", &D::animation_block);
  b.Optional("animation_block_free", &D::animation_block_free);
  b.Optional("animation_no_image", &D::animation_no_image);
  b.Optional("animation_no_image_free", &D::animation_no_image_free);
  b.Optional("animation_accepted", &D::animation_accepted);
  b.Optional("sprite_silhouette", &D::sprite_silhouette);
  b.Optional("sprite_desc", &D::sprite_desc);
  b.Optional("sprite_path", &D::sprite_path);
  b.Optional("sprite_icon", &D::sprite_icon);
  b.Optional("sprite_icon_add", &D::sprite_icon_add);
  b.Optional("sprite_icon_back", &D::sprite_icon_back);
  b.Optional("drag_spt", &D::drag_spt);
  b.Optional("window_spt", &D::window_spt);
  b.Optional("clip_textures", &D::clip_textures);
  b.Optional("inventory_max_parts", &D::inventory_max_parts);
  b.Optional("complete_inv_obj", &D::complete_inv_obj);
  b.Optional("text_inv_desc", &D::text_inv_desc);
  b.Optional("text_inv_desc_sprite", &D::text_inv_desc_sprite);
  b.Optional("on_get_title", &D::on_get_title);
  b.Optional("parts_names", &D::parts_names);
  b.Optional("general_object_name", &D::general_object_name);
  b.Required("layer", &D::layer);
  b.Optional("decor", &D::decor);
  // Second point where the read can stop late: without this key the description keeps 255 here,
  // and everything from search_magnifier down to max_emotion stays at its default.
  b.Required("hide_alpha", &D::hide_alpha);
  b.Optional("search_magnifier", &D::search_magnifier);
  b.Optional("part_of_global_obj", &D::part_of_global_obj);
  b.Optional("alternative_font", &D::alternative_font);
  b.Optional("accept_particle", &D::accept_particle);
  b.Optional("money", &D::money);
  b.Optional("fallen_down", &D::fallen_down);
  b.Optional("blocked", &D::blocked);
  b.Optional("hard_blocked", &D::hard_blocked);
  b.Optional("artefact", &D::artefact);
  b.Optional("wall", &D::wall);
  b.Optional("mutex", &D::mutex);
  b.Optional("radius_effect", &D::radius_effect);
  b.Optional("move_particle", &D::move_particle);
  b.Optional("inventory_obj", &D::inventory_obj);
  b.Optional("inventory_need_obj", &D::inventory_need_obj);
  b.Optional("inventory_need_objects", &D::inventory_need_objects);
  b.Optional("inventory_need_cnt", &D::inventory_need_cnt);
  b.Optional("inventory_use_cnt", &D::inventory_use_cnt);
  b.Optional("min_emotion", &D::min_emotion);
  b.Optional("max_emotion", &D::max_emotion);
}

// Only the object's own sprite or animation counts. An object whose pictures are given solely in
// its states, or that has only a mask_sprite, is not taken.
bool IsDescriptionTaken(const THidingObjectDesc& desc) {
  return !desc.name.empty() && (!desc.sprite.empty() || !desc.animation.empty());
}

bool ReadHidingObjectDescFile(const char* path, THidingObjectDesc* desc, const VfsFileReader& vfs) {
  // Checked before loading, so a call with no target does not touch the file system.
  if (!desc) return false;
  const std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::VfsOnly, vfs);
  // A document that failed to load and one without a root both end up as a null root, so the
  // single test below covers them and desc stays untouched.
  const TiXmlElement* root = document ? DescriptionRoot(*document, nullptr) : nullptr;
  if (!root) return false;
  // A member missing in the middle ends the read with the rest at their
  // defaults; the name and image alone decide whether the object is usable.
  (void)ReadFromElement(*root, desc);
  // Judges the struct's contents and not the read's result, so values already in desc before the
  // call count too; pass a fresh description to judge the file alone.
  return IsDescriptionTaken(*desc);
}

namespace {

// Holds g_GraphicsLock for a scope.
class GraphicsLockHold {
 public:
  // Copying is deleted because a second holder would unlock the mutex again on destruction.
  // g_GraphicsLock must exist before the first hold.
  GraphicsLockHold() { g_GraphicsLock->Lock(); }
  ~GraphicsLockHold() { g_GraphicsLock->Unlock(); }
  GraphicsLockHold(const GraphicsLockHold&) = delete;
  GraphicsLockHold& operator=(const GraphicsLockHold&) = delete;
};

}  // namespace

// Works in three steps: copy the texture handle and rectangle under the graphics lock, scan the
// texels without it, then take it again to publish. The slow scan therefore does not keep other
// users of the lock waiting.
void TStateHidingObjDesc::BuildHitMaskFromAlpha(engQuadSprite* image) {
  engTextureHandle texture;
  int x = 0, y = 0, right = 0, bottom = 0;
  {
    GraphicsLockHold hold;
    // Image and quad are read only under the lock; the early return also releases it through the
    // destructor.
    if (!mask_bits.empty() || !image || !image->quad.tex) return;
    texture = image->quad.tex;
    // The casts drop fractions, and position and size are cut separately: texX 10.6 with width 5.6
    // gives columns 10 to 14.
    x = static_cast<int>(image->texX);
    y = static_cast<int>(image->texY);
    right = x + static_cast<int>(image->width);
    bottom = y + static_cast<int>(image->height);
  }
  // Read outside the lock into a local mask, published under it.
  const engTexelLock lock(texture, true);
  // On failure mask_bits stays empty, so a later call may try again.
  if (!lock) return;
  // Left and top are clamped first since they serve as lower bounds for right and bottom, and
  // std::clamp needs its low bound not above its high one. In a texture 64 wide, x 60 with width
  // 10 gives right 64, a mask 4 wide; a negative width gives 0.
  x = std::clamp(x, 0, lock.Width());
  y = std::clamp(y, 0, lock.Height());
  right = std::clamp(right, x, lock.Width());
  bottom = std::clamp(bottom, y, lock.Height());
  const int64_t width = right - x, height = bottom - y;
  // Rounds up to whole bytes: 5 by 3 pixels are 15 bits, and (15 + 7) / 8 gives 2 bytes.
  std::vector<std::uint8_t> bits(static_cast<size_t>((width * height + 7) / 8), 0);
  // Runs on across rows without padding, lowest bit first. With width 5, row 1 column 2 is n = 7,
  // the top bit of byte 0, and the next pixel is bit 0 of byte 1. Any nonzero alpha sets the bit,
  // even 1 of 255. Code that tests the mask must use the same numbering.
  int64_t n = 0;
  for (int row = y; row < bottom; ++row)
    for (int column = x; column < right; ++column, ++n)
      if ((*lock.At(column, row) >> 24) != 0)
        bits[static_cast<size_t>(n / 8)] |= static_cast<std::uint8_t>(1u << (n % 8));
  GraphicsLockHold hold;
  // Another thread may have published a mask during the scan; the first one stays and this copy is
  // dropped.
  if (!mask_bits.empty()) return;
  // Stores the clamped corner in texture pixels, which can differ from the image's own texX and
  // texY. Origin, size and bits change under one hold, so a reader holding the lock never sees
  // them mixed.
  mask_origin = engVector(static_cast<float>(x), static_cast<float>(y));
  mask_width = static_cast<float>(width);
  mask_height = static_cast<float>(height);
  mask_bits = std::move(bits);
}
