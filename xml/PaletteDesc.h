// The colour palette's description file ("palette_desc"): back pictures and
// the brushes and paints, a brush holding its own paints.
#pragma once

#include <string>
#include <vector>

#include "xml/XmlBinding.h"

class engQuadSprite;
struct TPaletteElementXML;
class PaletteElementTiXmlBinding;

inline constexpr const char* kPaletteDescRoot = "palette_desc";

// Elements nest through their paints; reads stop at this depth so a file
// cannot drive the reader's recursion without bound.
inline constexpr int kMaxPaletteElementDepth = 16;

template <>
struct BindingOf<TPaletteElementXML> {
  using type = PaletteElementTiXmlBinding;
};

// One brush or paint ("element" items).
struct TPaletteElementXML {
  int type = 0;
  std::string mini_sprite;
  std::string big_sprite;
  std::string big_sprite_mask;
  std::string big_sprite_paint_mask;
  std::string cursor;

  // Resolved by the palette after reading.
  engQuadSprite* spr_mini = nullptr;
  engQuadSprite* spr_big = nullptr;
  engQuadSprite* spr_big_mask = nullptr;
  engQuadSprite* spr_big_paint_mask = nullptr;

  engVector position_mini;
  engVector position_big;
  std::vector<TPaletteElementXML> paints;

  bool operator==(const TPaletteElementXML&) const = default;

  static void BindMembers(MemberTiXmlBinding<TPaletteElementXML>& b);
};

// The record binding of TPaletteElementXML behind a depth count: an element
// below kMaxPaletteElementDepth others fails to read, so the paints list
// holding it stays empty.
class PaletteElementTiXmlBinding final : public TiXmlBinding<TPaletteElementXML> {
 public:
  [[nodiscard]] bool ReadXml(const TiXmlElement& element, TPaletteElementXML* object,
                             const TBindParams& params) const override;
  [[nodiscard]] bool WriteXml(TiXmlElement* element, const TPaletteElementXML& object,
                              const TBindParams& params) const override;

  const MemberTiXmlBinding<TPaletteElementXML>& Record() const { return m_Record; }

 private:
  MemberTiXmlBinding<TPaletteElementXML> m_Record;
};

// The palette file's record.
struct TPaletteDesc {
  std::vector<TPaletteElementXML> Brushes;
  std::vector<TPaletteElementXML> Paints;
  bool default_active = false;
  std::string back_mini;
  std::string back_mini_maska;
  std::string back_big;
  std::string back_big_maska;

  // Resolved by the palette after reading.
  engQuadSprite* spr_back_mini = nullptr;
  engQuadSprite* spr_back_big_maska = nullptr;
  engQuadSprite* spr_back_mini_maska = nullptr;
  engQuadSprite* spr_back_big = nullptr;

  engVector position_mini;
  engVector position_big;

  bool operator==(const TPaletteDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TPaletteDesc>& b) {
    b.Optional("default_active", &TPaletteDesc::default_active);
    b.Optional("back_mini", &TPaletteDesc::back_mini);
    b.Optional("back_mini_maska", &TPaletteDesc::back_mini_maska);
    b.Optional("back_big", &TPaletteDesc::back_big);
    b.Optional("back_big_maska", &TPaletteDesc::back_big_maska);
    b.Optional("position_mini", &TPaletteDesc::position_mini);
    b.Optional("position_big", &TPaletteDesc::position_big);
    b.Optional("Brushes", &TPaletteDesc::Brushes);
    b.Optional("Paints", &TPaletteDesc::Paints);
  }
};
