/*
 * Binds the hint panel's description, separates picture names from text tokens and chooses the
 * entry to show. SplitPictures runs after the file is read and before Pick, which finds an entry's
 * picture under the same index as its text.
 */
#include "xml/DialogHintObj.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/Localization.h"

void TDialogHintObjDesc::BindMembers(MemberTiXmlBinding<TDialogHintObjDesc>& b) {
  using D = TDialogHintObjDesc;
  b.Required("Sprite_Back", &D::Sprite_Back);
  b.Required("first_position", &D::first_position);
  b.Required("view_position", &D::view_position);
  b.Required("interpolate_coeff", &D::interpolate_coeff);
  b.Required("time_view", &D::time_view);
  b.Required("text_position", &D::text_position);
  b.Required("width_text", &D::width_text);
  b.Required("height_text", &D::height_text);
  b.Required("list_text", &D::list_text);
}

void TDialogHintObjDesc::SplitPictures() {
  // Run this once per read: the entries are cut at their first bar, so a second run would leave
  // every picture name empty.
  pictures.clear();
  for (std::string& entry : list_text) {
    const std::size_t bar = entry.find('|');
    if (bar == std::string::npos) {
      pictures.emplace_back();
      continue;
    }
    const std::size_t next = entry.find('|', bar + 1);
    // Without a second bar, npos takes the rest. For "a|b|c", bar is 1 and next is 3, so substr(2,
    // 1) gives "b" and the entry becomes "a".
    pictures.push_back(entry.substr(bar + 1, next == std::string::npos ? next : next - bar - 1));
    entry.resize(bar);
  }
}

THintObjChoice TDialogHintObjDesc::Pick(const std::function<bool(std::string_view)>& hasSprite,
                                        const std::function<int(int, int)>& draw) const {
  THintObjChoice choice;
  // An empty list has no entry to draw from: the panel shows nothing.
  if (list_text.empty()) return choice;
  const int count = static_cast<int>(list_text.size());
  const int index = draw(0, count - 1);
  // An index outside the list returns the default choice, with index -1.
  if (index < 0 || index >= count) return choice;
  choice.index = index;
  const auto slot = static_cast<std::size_t>(index);
  choice.text = g_Localization.GetText(list_text[slot].c_str());
  if (slot < pictures.size() && !pictures[slot].empty() && hasSprite(pictures[slot]))
    choice.sprite = pictures[slot];
  return choice;
}

THintObjChoice TDialogHintObjDesc::Pick(
    const std::function<bool(std::string_view)>& hasSprite) const {
  return Pick(hasSprite, [](int low, int high) { return g_Engine->Random_IntInRange(low, high); });
}
