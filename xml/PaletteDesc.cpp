/*
 * Binds palette elements to XML and limits how deeply they nest while being read. An element's
 * paints are elements of the same type, so reading one through m_Record comes back to ReadXml for
 * the nested ones; a per-thread count, raised for the span of each read, ends that recursion.
 * Writing goes straight to the record.
 */
#include "xml/PaletteDesc.h"

namespace {

// Elements being read on this thread, outermost included. Each thread keeps
// its own count, so readers on several threads do not disturb each other.
thread_local int t_ElementDepth = 0;

class DepthStep {
 public:
  DepthStep() { ++t_ElementDepth; }
  ~DepthStep() { --t_ElementDepth; }
  DepthStep(const DepthStep&) = delete;
  DepthStep& operator=(const DepthStep&) = delete;
};

}  // namespace

void TPaletteElementXML::BindMembers(MemberTiXmlBinding<TPaletteElementXML>& b) {
  b.Optional("type", &TPaletteElementXML::type);
  b.Optional("mini_sprite", &TPaletteElementXML::mini_sprite);
  b.Optional("big_sprite", &TPaletteElementXML::big_sprite);
  b.Optional("big_sprite_mask", &TPaletteElementXML::big_sprite_mask);
  b.Optional("big_sprite_paint_mask", &TPaletteElementXML::big_sprite_paint_mask);
  b.Optional("cursor", &TPaletteElementXML::cursor);
  b.Optional("position_mini", &TPaletteElementXML::position_mini);
  b.Optional("position_big", &TPaletteElementXML::position_big);
  b.Optional("paints", &TPaletteElementXML::paints);
}

bool PaletteElementTiXmlBinding::ReadXml(const TiXmlElement& element, TPaletteElementXML* object,
                                         const TBindParams& params) const {
  // The outermost element sees 0 and the sixteenth level sees 15, so both are read; a seventeenth
  // sees 16 and fails before the count is raised.
  if (t_ElementDepth >= kMaxPaletteElementDepth) return false;
  // Lowers the count again on a failed read too, so later reads start from the right depth.
  DepthStep step;
  return m_Record.ReadXml(element, object, params);
}

bool PaletteElementTiXmlBinding::WriteXml(TiXmlElement* element, const TPaletteElementXML& object,
                                          const TBindParams& params) const {
  return m_Record.WriteXml(element, object, params);
}
