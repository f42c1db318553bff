// The object note ("hint_obj_dialog" of layer 2): a small panel that slides
// in with one note about a scene object (a text, or a picture), stays for a
// time that grows with the text, and slides out; a click may hide it early.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "gui/XDialog.h"
#include "xml/DescriptionFile.h"
#include "xml/DialogHintObj.h"

class engQuadSprite;
class engResourceSet;

class CHintObjectDialog : public CXDialog {
 public:
  enum EState { IDLE = 0, SLIDING_IN = 1, VIEWING = 2, SLIDING_OUT = 3 };

  CHintObjectDialog();
  ~CHintObjectDialog() override;

  bool Init() override;
  void Update(float dt) override;
  // A press already down when the panel comes up does not count as a click.
  void Show() override;

  // Reads the description file (a data name: from disk, else through the
  // file system module; root "Desc"), picks one entry and starts the slide
  // in. False for a missing, refused or unreadable file.
  bool ShowObjectDescription(const std::string& path);
  // The viewing time from the text: characters times the game's
  // dialog_timeByText_coeff (0.1 when that is 0); an empty text keeps it.
  void SetViewTimeFromText(std::u16string_view text);

  int GetState() const { return m_State; }
  float GetViewTime() const { return m_Desc.Dialog.time_view; }
  float GetRemaining() const { return m_Remaining; }
  const TDialogHintObj& GetDescription() const { return m_Desc; }

 private:
  TDialogHintObj m_Desc;
  std::unique_ptr<engResourceSet> m_Resources;
  engQuadSprite* m_Back = nullptr;
  int m_State = IDLE;
  float m_Remaining = 0.0f;
  engVector m_InitPos;
  bool m_HeldBefore = false;
};

// Reads an object's description file as the note does: a data name only,
// from disk else through vfs; the root must be "Desc" and the record read
// whole. The entries are split into texts and picture names.
[[nodiscard]] bool ReadObjectNote(const std::string& path, TDialogHintObj& note,
                                  const VfsFileReader& vfs = kModuleVfs);
