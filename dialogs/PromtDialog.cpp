/*
 * Fills the prompt dialog by looking up its caption and text by id in the localization, and then
 * moves it to the prompt's position.
 */
#include "dialogs/PromtDialog.h"

#include "engine/Localization.h"
#include "gui/Text.h"
#include "xml/Location.h"

namespace {

void SetChildText(CXDialog& dialog, const char* name, const std::string& id) {
  // A child that is missing or is not a CText is skipped.
  if (auto* text = dynamic_cast<CText*>(dialog.FindChild(name)))
    text->SetText(g_Localization.GetText(id.c_str()));
}

}  // namespace

void CPromtDialog::SetPromt(const TPromt& prompt) {
  SetChildText(*this, "caption_text", prompt.caption);
  SetChildText(*this, "desc_text", prompt.text);
  Move(prompt.position.x, prompt.position.y);
}
