/*
 * Compares the arrow points of placed objects with the size of the game's background. It walks the
 * scene's fields and their objects, finds each object's description by name, and tests all states
 * of that description once. A scene without matching descriptions gives an empty result.
 */
#include "HintArrowCheck.h"

#include <set>
#include <string>

#include "xml/Game.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"

namespace {

// Only the letters A to Z change; other bytes stay as they are, so accented letters must match
// exactly.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

std::vector<THintArrowProblem> CheckHintArrows(const TGame& game, const THOScene& scene,
                                               const std::vector<THidingObjectDesc>& descs) {
  std::vector<THintArrowProblem> problems;
  std::set<std::string> told;  // one report per description, however often placed
  for (const TWorldField& field : scene.fields)
    for (const THOObject& object : field.objects)
      for (const THidingObjectDesc& desc : descs) {
        // The order of the two tests matters: a name is put into the set only after it matched a
        // placed object, otherwise the first object would mark unrelated descriptions as told.
        if (Lower(desc.name) != Lower(object.name) || !told.insert(Lower(desc.name)).second)
          continue;
        for (size_t i = 0; i < desc.states.size(); ++i) {
          const engVector& at = desc.states[i].arrow_hint_pos;
          // The far edges are excluded: on a width of 1024, x = 1023.5 passes and x = 1024 is
          // reported.
          if (at.x >= 0.0f && at.y >= 0.0f && at.x < game.back_width && at.y < game.back_height)
            continue;
          // Appended, not a literal before a temporary: g++ 12 at -O3 warns
          // falsely (-Wrestrict) about that.
          std::string why = "(";
          why += std::to_string(static_cast<int>(at.x)) + ", " +
                 std::to_string(static_cast<int>(at.y)) + ") lies off the background of " +
                 std::to_string(static_cast<int>(game.back_width)) + " by " +
                 std::to_string(static_cast<int>(game.back_height));
          problems.push_back(
              {"object \"" + desc.name + "\" state " + std::to_string(i) + " <arrow_hint_pos>",
               why});
        }
      }
  return problems;
}
