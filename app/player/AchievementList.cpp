/*
 * Reads the achievement list from an XML file and adds an achievement's score for the current
 * profile. LoadFile replaces the whole list together with the resource set its sprites come from;
 * Find searches it by name, and Award checks the profile before adding the score. Load has to
 * succeed first, as an empty list finds and awards nothing.
 */
#include "app/player/AchievementList.h"

#include <tinyxml.h>

#include "app/player/LevelScore.h"
#include "app/player/ProfileLog.h"
#include "app/player/ProfileManager.h"
#include "engine/LeadingNumber.h"
#include "engine/Localization.h"
#include "engine/XmlText.h"

CAchievementList g_Achievements;

namespace {

const char* TextOf(const TiXmlElement& parent, const char* child) {
  const TiXmlElement* element = parent.FirstChildElement(child);
  // Null stands for a missing child and also for one without text, such as <name/>.
  return element ? element->GetText() : nullptr;
}

// Taken only when the element has both "x" and "y".
void ReadVector(const TiXmlElement& parent, const char* child, engVector& vector) {
  const TiXmlElement* element = parent.FirstChildElement(child);
  if (!element) return;
  const TiXmlElement* x = element->FirstChildElement("x");
  const TiXmlElement* y = element->FirstChildElement("y");
  // A vector with only one coordinate is ignored whole, so it keeps its former value instead of
  // mixing the two.
  if (!x || !y) return;
  vector = engVector(LeadingFloat(x->GetText()), LeadingFloat(y->GetText()));
}

void ReadText(const TiXmlElement& parent, const char* child, std::u16string& text) {
  // An absent element leaves the text as it was, without a localization lookup.
  if (parent.FirstChildElement(child)) text = g_Localization.GetText(TextOf(parent, child));
}

}  // namespace

bool CAchievementList::Load() { return LoadFile("Data/Scripts/Game/Achievements/main.xml"); }

bool CAchievementList::LoadFile(const char* path) {
  if (!path) return false;
  // Cleared before reading, so a failed load leaves an empty list and not the old one. A null path
  // returns earlier and keeps the old list.
  Clear();
  TiXmlDocument document;
  if (!LoadXmlFromPack(path, document)) {
    LogProfileError("Achievement file %s not read: missing or no XML", path);
    return false;
  }
  const TiXmlElement* root = document.FirstChildElement("Achievements");
  const char* resources = root ? TextOf(*root, "Resources") : nullptr;
  if (!resources) {
    LogProfileError("Achievement file %s refused: no \"Achievements\" with \"Resources\"", path);
    return false;
  }
  // Must exist before the loop, which fetches each sprite from it.
  m_Resources = std::make_unique<engResourceSet>(resources);
  for (const TiXmlElement* element = root->FirstChildElement("achievement"); element;
       element = element->NextSiblingElement("achievement")) {
    TAchievement achievement;
    if (const char* name = TextOf(*element, "name")) achievement.name = name;
    if (const char* sprite = TextOf(*element, "sprite"))
      achievement.sprite = m_Resources->GetSprite(sprite);
    // Score and radius are set only when their element is present; otherwise the defaults of
    // TAchievement stand.
    if (element->FirstChildElement("score"))
      achievement.score = LeadingInt(TextOf(*element, "score"));
    if (element->FirstChildElement("radius"))
      achievement.radius = LeadingFloat(TextOf(*element, "radius"));
    ReadText(*element, "desc", achievement.desc);
    ReadText(*element, "desc_name", achievement.desc_name);
    ReadText(*element, "desc_find", achievement.desc_find);
    ReadVector(*element, "position", achievement.position);
    ReadVector(*element, "dlg_position", achievement.dlg_position);
    if (const char* particle = TextOf(*element, "particle")) achievement.particle = particle;
    ReadVector(*element, "particle_pos", achievement.particle_pos);
    m_Achievements.push_back(std::move(achievement));
  }
  return true;
}

const TAchievement* CAchievementList::Find(const std::string& name) const {
  for (const TAchievement& achievement : m_Achievements)
    if (achievement.name == name) return &achievement;
  return nullptr;
}

bool CAchievementList::Award(const TAchievement* achievement) {
  if (!achievement) return false;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  // An achievement the profile already holds, matched by name, adds no score a second time, and
  // neither does one without a current profile.
  if (!profile || profile->progress.achievements.count(achievement->name) != 0) return false;
  AddLevelScore(achievement->score, false);
  return true;
}

bool CAchievementList::AwardByName(const std::string& name) {
  // An entry without a name cannot be awarded this way, since the empty name is turned down. An
  // unknown name reaches Award as null and gives false.
  if (name.empty() || m_Achievements.empty()) return false;
  return Award(Find(name));
}

void CAchievementList::Clear() {
  // Both go together, so no achievement stays behind with a sprite from a dropped resource set.
  m_Resources.reset();
  m_Achievements.clear();
}
