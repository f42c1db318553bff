// The global object card: over its own background, the picture of every
// global object part the current player has collected, placed as the card
// file says; "button_Menu" returns to the main menu.
#pragma once

#include <vector>

#include "gui/XDialog.h"
#include "xml/GlobalObject.h"

// Reads the card file (root "Global_Object"; disk first, then the file
// system module). False for a missing file or another root; a member that
// fails keeps the pictures read before it.
[[nodiscard]] bool ReadGlobalObjectCard(const char* path, TGlobalObjectStr* card,
                                        const VfsFileReader& vfs = kModuleVfs);

class CGlobalObjectDialog : public CXDialog {
 public:
  // Reads the card file; "button_Menu" switches to the main menu.
  bool Init() override;
  // The draw set: the pictures of the collected parts the main resources
  // have.
  void Show() override;
  // The dialog, then the draw set at the dialog's appear scale.
  void Render() override;

  // Reads a card file (disk, then the file system module); false, with the
  // images empty, for a missing file or another root.
  [[nodiscard]] bool LoadCard(const char* path);

  const std::vector<TImage>& GetImages() const { return m_Images; }
  const std::vector<const TImage*>& GetDrawSet() const { return m_DrawSet; }

 private:
  static void OnMenu(void* sender, void* context);

  std::vector<TImage> m_Images;
  std::vector<const TImage*> m_DrawSet;
};
