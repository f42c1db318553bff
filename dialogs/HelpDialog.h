// The help book ("help_dialog"): picture pages of how to play, paged with
// "button_next" and "button_prev"; a page turn waits for the previous fade
// to end. Closes through its own fader.
#pragma once

#include <memory>
#include <vector>

#include "gui/XDialog.h"
#include "media/BlackBlender.h"

class engQuadSprite;
class engResourceSet;

class CHelpDialog : public CXDialog, public CBlackBlender {
 public:
  CHelpDialog();
  ~CHelpDialog() override;

  // Loads the pages through the file system module and subscribes the buttons.
  bool Init() override;
  void Release() override;
  void Render() override;
  void Update(float dt) override;
  // Closes with ok whatever is asked.
  void Close(bool ok) override;
  void Show() override;

  // One page forward or back; ignored while the fade runs or without pages.
  void Flip(bool forward);
  bool LoadPages();

  int GetPageCount() const { return int(m_Pages.size()); }
  int GetPage() const { return m_Page; }
  float GetFadeLevel() const { return m_FadeLevel; }

 private:
  static void OnNext(void* sender, void* context);
  static void OnPrev(void* sender, void* context);
  static void OnFaderCovered(void* sender, void* context);
  void ShowPage();
  void UpdateButtons();

  std::unique_ptr<engResourceSet> m_Resources;
  std::vector<engQuadSprite*> m_Pages;
  int m_Page = 0;
  engQuadSprite* m_PreviousPage = nullptr;
  float m_FadeLevel = 0.0f;
};
