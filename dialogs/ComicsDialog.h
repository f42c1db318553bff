// The comics dialog ("comics_dialog"): full-screen pages shown one after
// another, each for eight seconds or until a click, fading in from black at
// the start and out to black at the end, when it closes with ok.
#pragma once

#include <string>
#include <vector>

#include "gui/XDialog.h"
#include "media/BlackBlender.h"

class engQuadSprite;
class engResourceSet;

class CComicsDialog : public CXDialog, public CBlackBlender {
 public:
  // Seconds a page stays without a click.
  static constexpr float kPageTime = 8.0f;

  ~CComicsDialog() override;
  // Clears the fader; its covered event ends a finished comic.
  bool Init() override;
  // The pages are the names the resources have, in list order; the first
  // becomes current. Without resources the pages are only emptied.
  void SetPages(const std::vector<std::string>& names, engResourceSet* resources);
  // Fades in from black; the scene's own fader is cleared.
  void Show() override;
  // Jumps to the fade out while pages run; nothing otherwise.
  void Close(bool ok) override;
  void Update(float dt) override;
  // The current page, the dialog, the fader.
  void Render() override;

  // 0 idle, 1 showing pages, 2 pages over.
  int GetComicsState() const { return m_State; }
  int GetPageIndex() const { return m_PageIndex; }
  float GetPageTimer() const { return m_PageTimer; }
  const std::vector<engQuadSprite*>& GetPages() const { return m_Pages; }

 private:
  static void OnFaderCovered(void* sender, void* context);

  std::vector<engQuadSprite*> m_Pages;
  int m_State = 0;
  float m_PageTimer = 0.0f;
  int m_PageIndex = 0;
  bool m_MouseHeldLastFrame = false;
};
