/*
 * Checks the dependencies between laboratory objects by indexing them by name and searching depth
 * first from each object for a way back to itself.
 */
#include "StoreCheck.h"

#include <map>
#include <set>

#include "xml/LaboratoryDesc.h"

namespace {

// Whether target is reached from name along the dependencies.
bool Reaches(const std::map<std::string, const TLabDesc*>& byName, const std::string& name,
             const std::string& target, std::set<std::string>& seen) {
  const auto found = byName.find(name);
  if (found == byName.end()) return false;
  for (const std::string& dependency : found->second->dependes_objects) {
    // The target is compared before seen is consulted, so a cycle is found however the search
    // arrives.
    if (dependency == target) return true;
    // Each name is expanded once, which ends the search on cycles that miss the target. With A on
    // B, B on C and C on B, the search for A stops at the second B and returns false, while B and
    // C are reported.
    if (seen.insert(dependency).second && Reaches(byName, dependency, target, seen)) return true;
  }
  return false;
}

}  // namespace

std::vector<TStoreProblem> CheckLaboratoryDependencies(const TLaboratoryDesc& laboratory) {
  std::map<std::string, const TLabDesc*> byName;
  // The map is filled before any check, as a dependency may stand later in the file. For a
  // repeated name emplace keeps the first object.
  for (const TLabDesc& object : laboratory.Objects_Descs) byName.emplace(object.name, &object);
  std::vector<TStoreProblem> problems;
  for (const TLabDesc& object : laboratory.Objects_Descs) {
    const std::string element = "object \"" + object.name + "\"";
    for (const std::string& dependency : object.dependes_objects)
      if (!byName.count(dependency))
        problems.push_back({element, "depends on \"" + dependency + "\", no object of the file"});
    std::set<std::string> seen;
    if (Reaches(byName, object.name, object.name, seen))
      problems.push_back({element, "depends on itself, so it is never offered"});
  }
  return problems;
}
