// One row of a list box: its text and the owner's data, with an optional
// icon and number, picture, open or closed sign, animation, particle effect,
// a control bound to it, and sub-items the linked list shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Vector.h"
#include "gui/MediaHolders.h"

class CBaseListBox;
class CText;
class CWorldObject;
class engBitmapFont;
class engQuadSprite;
struct THidingObjectDesc;

class CListBoxBaseElement {
 public:
  CListBoxBaseElement() = default;
  virtual ~CListBoxBaseElement() = default;
  // A copy makes an animation of its own from the name and starts without
  // an emitter, so neither copy frees what the other draws.
  CListBoxBaseElement(const CListBoxBaseElement& other);
  CListBoxBaseElement& operator=(const CListBoxBaseElement& other);
  CListBoxBaseElement(CListBoxBaseElement&&) noexcept = default;
  CListBoxBaseElement& operator=(CListBoxBaseElement&&) noexcept = default;

  // Draws the row at (x, y) through the list's text template (may be null);
  // offset (may be null) moves the picture and what follows it, for the
  // dragged row.
  virtual void Render(CBaseListBox& list, CText* text, float x, float y, const engVector* offset);

  // Appends a sub-item with that picture and data; null (nothing) for a
  // null picture.
  CListBoxBaseElement* AddSubItem(engQuadSprite* sprite, intptr_t value);
  // Empties the list and appends every sub-item to it.
  void FillListBox(CBaseListBox* list) const;
  // A started emitter of the effect that runs for two seconds.
  void SetParticle(const std::string& effect);
  // The animation of that name, unless the item has one.
  void SetAnimation(const std::string& name);
  int GetAnimation() const { return m_Animation.Get(); }
  const std::string& GetAnimationName() const { return m_AnimationName; }
  int GetEmitter() const { return m_Emitter.Get(); }

  int control_id = -1;  // unique id of a control bound to the item
  std::u16string text;
  std::string icon_name;  // a location sprite a rich-text template shows instead of the text
  int number = -1;        // drawn after the icon when not -1
  intptr_t data = 0;      // the owner's value; 0 marks a placeholder row
  CWorldObject* object = nullptr;            // the world object the row names, when made from one
  THidingObjectDesc* description = nullptr;  // the description a find-list row names
  std::vector<CListBoxBaseElement> sub_items;
  bool expanded = false;
  engQuadSprite* picture = nullptr;
  engVector text_offset;
  engVector picture_offset;  // where the picture sits in the row
  bool available = true;     // otherwise drawn at "alpha_word", its animation held, not draggable
  bool hold_last_frame = false;
  float alpha = 255.0f;           // recomputed every draw
  engBitmapFont* font = nullptr;  // the template's font while this row is drawn
  float particle_time = 0.0f;     // seconds the emitter has left

 private:
  CEmitterHolder m_Emitter;
  CAnimInstanceHolder m_Animation;
  std::string m_AnimationName;
};
