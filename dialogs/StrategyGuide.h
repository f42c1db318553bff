// The strategy guide ("strategy_guide" of layer 2): a two-page spread of
// pictures of tricky hiding places with their captions; a click on a picture
// enlarges it into the middle of the book, a click on the enlarged picture
// puts it back. Closing posts notebook_closed; a close while a picture is
// enlarged shrinks it first.
#pragma once

#include <memory>
#include <vector>

#include "dialogs/BookFiles.h"
#include "engine/Vector.h"
#include "gui/XDialog.h"
#include "media/BlackBlender.h"

class engQuadSprite;
class engResourceSet;

struct TGuideEntry {
  engQuadSprite* picture = nullptr;
  engQuadSprite* caption = nullptr;
  float scale = 1.0f;
  bool enlarged = false;
};

class CStrategyGuide : public CXDialog, public CBlackBlender {
 public:
  enum EPhase { GROWING = 0, SHRINKING = 1, RESTING = 2 };
  static constexpr float kMaxScale = 2.0f;
  static constexpr float kScaleSpeed = 4.0f;   // per second
  static constexpr float kMoveSpeed = 700.0f;  // pixels per second
  static constexpr float kSnapDistance = 10.0f;

  CStrategyGuide();
  ~CStrategyGuide() override;

  // Loads the pictures through the file system module, subscribes the
  // buttons and takes the book's centre.
  bool Init() override;
  void Release() override;
  void Render() override;
  void Update(float dt) override;
  // Closes with ok; posts notebook_closed, every picture back to scale 1.
  void Close(bool ok) override;
  void Show() override;

  bool LoadPictures();
  // The spread buttons; inert while a picture is enlarged or without entries.
  void NextSpread();
  void PrevSpread();
  // "button_close": shrinks an enlarged picture first, else closes.
  void OnCloseButton();

  const std::vector<TGuideEntry>& GetEntries() const { return m_Entries; }
  int GetSpread() const { return m_Spread; }
  int GetEnlarged() const { return m_Enlarged; }
  int GetPhase() const { return m_Phase; }
  // The enlarged picture's centre now, relative to the dialog.
  engVector GetMovingCentre() const { return m_Moving; }
  engVector GetBookCentre() const { return m_Centre; }
  const TGuidePicturesFile& GetLayout() const { return m_File; }

  // Set by the caller before Show: "button_notepad" shows while set.
  bool notepad_button = false;

 private:
  static void OnNextClick(void* sender, void* context);
  static void OnPrevClick(void* sender, void* context);
  static void OnCloseClick(void* sender, void* context);
  static void OnNotepadClick(void* sender, void* context);
  void UpdateButtons();
  // The page position (top-left, relative to the dialog) of a spread side.
  engVector PagePos(bool right) const;
  engVector BackgroundPos() const;
  bool HitPicture(int entry, bool right, const engVector& mouse) const;
  void Enlarge(int entry, bool right);
  void Approach(const engVector& target, float dt);

  std::unique_ptr<engResourceSet> m_Resources;
  TGuidePicturesFile m_File;
  std::vector<TGuideEntry> m_Entries;
  int m_Spread = 0;
  engVector m_Centre;  // relative to the dialog
  int m_Enlarged = -1;
  int m_Phase = RESTING;
  engVector m_Moving, m_Home;  // centres, relative to the dialog
  bool m_CloseAfterShrink = false;
};
