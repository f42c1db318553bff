/*
 * Checks a hidden-object variant's record and scene for what its game type needs. CheckVariantGame
 * switches on the type and returns messages: the lens games are judged by their parameters alone,
 * the others by the scene's fields, the object descriptions or both. Names from the "finds"
 * parameter go through FindNames, and Describe links them or the placed objects to their
 * descriptions. A name without a description is passed over here and not reported as such.
 */
#include "VariantGameCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>

#include "games/BaseGame.h"
#include "games/GameType.h"
#include "xml/Game.h"
#include "xml/HOScene.h"
#include "xml/HidingObjectDesc.h"

namespace {

std::string ToLower(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char above 127 can become.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Returns the first description whose name matches without regard to case, or null. The pointer
// refers into descs and is valid only while that vector is unchanged.
const THidingObjectDesc* Describe(const std::vector<THidingObjectDesc>& descs,
                                  const std::string& name) {
  for (const THidingObjectDesc& desc : descs)
    if (ToLower(desc.name) == ToLower(name)) return &desc;
  return nullptr;
}

// The type names of a "finds" text, "type[,extra]#count[*]"; starred ones
// only when asked.
std::vector<std::string> FindNames(const std::string& finds, bool starred) {
  // For "cup,red#2|key#1*" the result is "cup" without starred entries and "cup", "key" with them.
  // An entry without a comma or # is taken whole, and one with no name before them is dropped.
  // Repeated names are kept.
  std::vector<std::string> names;
  std::stringstream entries(finds);
  for (std::string entry; std::getline(entries, entry, '|');) {
    const bool star = !entry.empty() && entry.back() == '*';
    if (star && !starred) continue;
    const std::string name = entry.substr(0, entry.find_first_of(",#"));
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

void NeedNumber(const TGame& game, const char* name, std::vector<std::string>& out) {
  if (LookUpGameParam(game.game_params, name).empty())
    out.push_back(std::string("no \"") + name + "\" parameter");
}

}  // namespace

bool FindsAreHandedOut(const TGame& game) { return game.game_type == GAME_REVERT_XO; }

std::vector<std::string> VariantMainSprites(const TGame& game) {
  switch (game.game_type) {
    case GAME_FIND_OBJECT_LANTERN:
      return {"spt_lantern"};
    case GAME_LUPA_FINDING:
      return {"spt_lupa"};
    case GAME_GLASS_FINDING:
      // The glass sprite's name comes from the record itself. Without one the list is empty, and
      // CheckVariantGame reports the parameter.
      if (const std::string glass = LookUpGameParam(game.game_params, "glass"); !glass.empty())
        return {glass};
      return {};
    default:
      return {};
  }
}

std::vector<std::string> CheckVariantGame(const TGame& game, const THOScene& scene,
                                          const std::vector<THidingObjectDesc>& descs) {
  std::vector<std::string> out;
  const auto param = [&game](const char* name) { return LookUpGameParam(game.game_params, name); };
  switch (game.game_type) {
    case GAME_FIND_OBJECT_LANTERN:
      NeedNumber(game, "hint_alpha", out);
      break;
    case GAME_LUPA_FINDING:
      // std::atof gives 0 for empty text or text that does not start with a number, so this one
      // test also covers an absent scale.
      if (std::atof(param("scale").c_str()) <= 0.0)
        out.push_back("magnifier \"scale\" not above 0");
      for (const char* name : {"width", "height", "dx", "dy"}) NeedNumber(game, name, out);
      break;
    case GAME_GLASS_FINDING:
      if (param("glass").empty()) out.push_back("no \"glass\" parameter");
      for (const char* name : {"width", "height", "dx", "dy"}) NeedNumber(game, name, out);
      break;
    case GAME_FIND_SILHOUETTE:
      // The list shows only silhouettes: a listed object without one has no line.
      for (const std::string& name : FindNames(param("finds"), true)) {
        const THidingObjectDesc* desc = Describe(descs, name);
        // Only a description that exists and lacks the silhouette is reported. Starred entries are
        // included, as they are listed too.
        if (desc && desc->sprite_silhouette.empty())
          out.push_back("\"" + name + "\" has no sprite_silhouette for the list");
      }
      break;
    case GAME_FIND_PAIR_OBJECT:
      // A type is listed only while two of it lie in the scene.
      for (const std::string& type : FindNames(param("finds"), true)) {
        // Counts placed objects over all fields by their description's type, not by their name.
        // Two differently named objects of type "glove" make a pair, while a single one gives 1
        // and is reported.
        int placed = 0;
        for (const TWorldField& field : scene.fields)
          for (const THOObject& object : field.objects)
            if (const THidingObjectDesc* desc = Describe(descs, object.name);
                desc && ToLower(desc->type) == ToLower(type))
              ++placed;
        if (placed < 2) out.push_back("fewer than two objects of the pair type \"" + type + "\"");
      }
      break;
    case GAME_FIND_DISTINCTION:
      if (scene.fields.size() != 2) out.push_back("a differences game needs two fields");
      break;
    case GAME_ALL_TO_INVENTORY_GAME: {
      bool any = false;
      for (const TWorldField& field : scene.fields)
        for (const THOObject& object : field.objects) {
          const THidingObjectDesc* desc = Describe(descs, object.name);
          // Only the first state counts: an object whose later state goes to the inventory does
          // not satisfy the rule. The mode is compared with its exact letter case, unlike the
          // names.
          if (desc && !desc->states.empty() && desc->states.front().mode == "ToInventory")
            any = true;
        }
      if (!any) out.push_back("no object goes to the inventory");
      break;
    }
    case GAME_REVERT_XO: {
      // Holds, in lower case, the items that some state of a placed object waits for. It must be
      // complete before the "finds" names are tested, since the waiting object may lie in any
      // field.
      std::set<std::string> waited;
      for (const TWorldField& field : scene.fields)
        for (const THOObject& object : field.objects)
          if (const THidingObjectDesc* desc = Describe(descs, object.name))
            for (const TStateHidingObjDesc& state : desc->states)
              if (!state.inventory_cast_obj.empty())
                waited.insert(ToLower(state.inventory_cast_obj));
      // Starred entries are left out here, unlike in the silhouette and pair games, so they need
      // no waiting object.
      for (const std::string& name : FindNames(param("finds"), false))
        if (!waited.count(ToLower(name)))
          out.push_back("no object waits for the handed-out item \"" + name + "\"");
      break;
    }
    default:
      break;
  }
  return out;
}
