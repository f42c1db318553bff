// The achievements of "Data/Scripts/Game/Achievements/main.xml": their
// pictures, texts and scores; awarding one adds its score to the level score
// once per profile.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ResourceSet.h"
#include "engine/Vector.h"

struct TAchievement {
  std::string name;
  engQuadSprite* sprite = nullptr;  // of the list's resource set; null when absent
  engVector position;
  engVector dlg_position;
  int32_t score = 0;
  std::u16string desc;
  std::u16string desc_name;
  std::u16string desc_find;
  float radius = 0.0f;
  std::string particle;
  engVector particle_pos;
};

class CAchievementList {
 public:
  // LoadFile of "Data/Scripts/Game/Achievements/main.xml"; needs the graphics
  // up, since the resource set loads the sprites.
  [[nodiscard]] bool Load();
  // Replaces the list with the file's "achievement" elements, in file order,
  // read through the virtual file system only; the sprites come from the
  // resource script the "Resources" element names, the texts through the
  // location's localization. False (logged), with an empty list, when the
  // file, its "Achievements" root or the "Resources" text is missing.
  [[nodiscard]] bool LoadFile(const char* path);

  // The first achievement of exactly that name; null when none.
  const TAchievement* Find(const std::string& name) const;
  // Adds the achievement's score through AddLevelScore (unforced) unless no
  // profile is current or it already holds the name; the name is not
  // recorded here. True when it was awarded.
  [[nodiscard]] bool Award(const TAchievement* achievement);
  [[nodiscard]] bool AwardByName(const std::string& name);

  // Deletes the resource set (and with it the sprites) and empties the list.
  void Clear();

  const std::vector<TAchievement>& GetAchievements() const { return m_Achievements; }

 private:
  std::unique_ptr<engResourceSet> m_Resources;
  std::vector<TAchievement> m_Achievements;
};

extern CAchievementList g_Achievements;
