// The stand-alone mini-game mode's level map ("level_map_dialog" of layer 0):
// five level buttons "b1".."b5", clouds over the levels ahead, one cloud
// sliding off the newest level, a path of dots growing toward it, the
// player's name, rank and score, and over a reached level a bar of 14
// segments of how much of its group is played. "Help" opens "help_global",
// "Menu" returns to the main menu.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/Vector.h"
#include "gui/XDialog.h"
#include "xml/DescriptionFile.h"

class engQuadSprite;

class CGlobalMapDialog : public CXDialog {
 public:
  static constexpr int kLevels = 5;
  static constexpr int kSegments = 14;
  static constexpr const char* kLevelsPath = "Data/Gui/Dialogs/Global_Map_Dialog/MainMapLevels.xml";
  static constexpr std::array<engVector, 6> kCloudPositions = {
      engVector(230, 418), engVector(581, 418), engVector(65, 122),
      engVector(390, 122), engVector(730, 122), engVector(230, 418)};
  static constexpr std::array<int, 5> kSlideDirections = {0, 1, 0, 0, 1};
  static constexpr std::array<engVector, 5> kBarAnchors = {engVector(230, 418), engVector(581, 418),
                                                           engVector(65, 122), engVector(390, 122),
                                                           engVector(730, 122)};

  struct TPathPoint {
    float x = 0.0f, y = 0.0f;
    int level = 0;
  };

  ~CGlobalMapDialog() override;
  bool Init() override;
  void Show() override;
  void Update(float dt) override;
  void Render() override;

  // The map at level r (0..5, anything else 0): the clouds, the slide and
  // the dots, animated with reveal on, at their end state without.
  void SetLevel(int request);
  // Appends the file's points to their parts; false when the file or its
  // root "MainMapLevels" is missing.
  bool LoadLevels(const char* path = kLevelsPath, const VfsFileReader& vfs = kModuleVfs);
  void UpdateHover();
  void UpdateCompletedBar();
  void OnHelp();
  void OnMenu();

  int level_request = 0;
  bool reveal = false;

  int GetLevel() const { return m_Level; }
  engVector GetCloudPosition() const { return m_CloudPosition; }
  int GetSlideDirection() const { return m_SlideDirection; }
  bool IsCloudSliding() const { return m_CloudSliding; }
  bool AreDotsGrowing() const { return m_DotsGrowing; }
  float GetShownDots() const { return m_ShownDots; }
  float GetLastDot() const { return m_LastDot; }
  bool IsHovering() const { return m_Hovering; }
  int GetHoveredButton() const { return m_HoveredButton; }
  int GetCompletedSegments() const { return m_CompletedSegments; }
  const std::map<int, std::vector<TPathPoint>>& GetPath() const { return m_Path; }

 private:
  const std::vector<TPathPoint>* Part(int part) const;

  engQuadSprite* m_Cloud = nullptr;
  engQuadSprite* m_Dot = nullptr;
  engQuadSprite* m_TinyDot = nullptr;
  engQuadSprite* m_CompletedBack = nullptr;
  engQuadSprite* m_CompletedBlue = nullptr;
  engQuadSprite* m_CompletedRed = nullptr;
  int m_Level = 0;
  bool m_CloudSliding = false;
  bool m_DotsGrowing = false;
  engVector m_CloudPosition;
  int m_SlideDirection = 0;
  std::map<int, std::vector<TPathPoint>> m_Path;
  float m_ShownDots = 0.0f;
  float m_LastDot = 0.0f;
  std::array<CBaseGui*, kLevels> m_Buttons{};
  bool m_Hovering = false;
  int m_HoveredButton = -1;
  int m_CompletedSegments = -1;
};
