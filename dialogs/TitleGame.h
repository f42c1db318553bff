// The title card ("title_game_dialog"): a game's title and its declaration
// text drawn with the two fonts of the layout file, wrapped into lines of a
// fixed number of characters, over the "BgBackGround" parchment until
// "button_close". Not drawn while another modal dialog is over it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs/TitleLayout.h"
#include "gui/XDialog.h"
#include "media/BlackBlender.h"

class engBitmapFont;

class CTitleGame : public CXDialog, public CBlackBlender {
 public:
  CTitleGame();
  ~CTitleGame() override;

  // Reads the layout through the file system module; "button_close" closes.
  bool Init() override;
  void Release() override;
  void Render() override;
  void Update(float dt) override;
  // Closes with ok whatever is asked.
  void Close(bool ok) override;
  // "BgBackGround" starts transparent.
  void Show() override;

  // Replace the title or body lines by the wrapped text; an empty text
  // leaves them.
  void SetTitleText(const std::string& utf8);
  void SetBodyText(const std::string& utf8);

  // Reads the layout file and makes both fonts; false when the file or a
  // font name is missing (the title part then may be set).
  [[nodiscard]] bool LoadLayout(const char* path);

  const std::vector<std::u16string>& GetTitleLines() const { return m_TitleLines; }
  const std::vector<std::u16string>& GetBodyLines() const { return m_BodyLines; }
  const TTitleLayout& GetLayout() const { return m_Layout; }
  bool HasFonts() const { return m_TitleFont && m_TextFont; }

 private:
  static void OnClose(void* sender, void* context);

  std::unique_ptr<engBitmapFont> m_TitleFont, m_TextFont;
  std::vector<std::u16string> m_TitleLines, m_BodyLines;
  TTitleLayout m_Layout;
};
