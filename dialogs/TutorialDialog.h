// A tutorial page ("tutorial_splash", "tutorial_hint_splash"): a caption, a
// description, a background and a looping animation from the tutorial file,
// chosen by a match-3 game type or by an inventory object's name. The caller
// shows the dialog after choosing the page; the hint engine waits meanwhile.
#pragma once

#include <string>
#include <vector>

#include "gui/XDialog.h"
#include "xml/TutorialDesc.h"

class CTutorialDialog : public CXDialog {
 public:
  CTutorialDialog() = default;
  // Releases every page's animation.
  ~CTutorialDialog() override;
  CTutorialDialog(const CTutorialDialog&) = delete;
  CTutorialDialog& operator=(const CTutorialDialog&) = delete;

  // Reads the tutorial file; the dialog works (without pages) when it can't.
  bool Init() override;
  void Update(float dt) override;
  void Render() override;

  // Replaces the pages with the file's (a name below the data root, root
  // "Tutorial_Desc"); false, with no pages, when it can't be read whole.
  [[nodiscard]] bool Load(const std::string& path);
  // The first page of that game type, or of exactly that object name,
  // becomes current and fills the controls; false (nothing changes) when
  // there is none.
  bool ShowForGameType(int gameType);
  bool ShowForInventoryObject(const std::string& name);

  const std::vector<TTutorial>& Pages() const { return m_Pages; }
  int GetCurrentIndex() const { return m_Current; }

 private:
  void ReleasePages();
  void ShowEntry(size_t index);

  std::vector<TTutorial> m_Pages;  // animation_id -1 without an animation
  int m_Current = -1;
};
