/*
 * Shows which parts the current profile has collected: Init reads the card's images, Show matches
 * them against the profile's finds, and Render draws the matches. The draw set holds pointers into
 * m_Images, so LoadCard empties it before replacing the images, and pictures appear again only
 * after the next Show.
 */
#include "dialogs/GlobalObjectDialog.h"

#include <set>
#include <string>

#include "app/player/MainResources.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ResourceSet.h"
#include "engine/ViewDrawing.h"
#include "media/GuiEventRegistry.h"
#include "world/SceneRequest.h"
#include "xml/DescriptionFile.h"

bool CGlobalObjectDialog::Init() {
  if (!CXDialog::Init()) return false;
  if (CBaseGui* menu = FindChild("button_Menu"))
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, menu, this, &OnMenu);
  // An unreadable card is only logged: the dialog still initialises, with no images.
  if (!LoadCard(kGlobalObjectCardFile))
    g_Engine->System_Log("Global object card '%s' refused: no file or another root",
                         kGlobalObjectCardFile);
  return true;
}

bool ReadGlobalObjectCard(const char* path, TGlobalObjectStr* card, const VfsFileReader& vfs) {
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs, vfs);
  const TiXmlElement* root = document ? DescriptionRoot(*document, kGlobalObjectCardRoot) : nullptr;
  if (!root) return false;
  // A failing member doesn't turn the result false; only a missing document or root does.
  if (!ReadFromElement(*root, card))
    g_Engine->System_Log("Global object card '%s': a member failed, the rest kept", path);
  return true;
}

bool CGlobalObjectDialog::LoadCard(const char* path) {
  TGlobalObjectStr card;
  m_DrawSet.clear();
  const bool read = ReadGlobalObjectCard(path, &card);
  m_Images = std::move(card.Images);
  return read;
}

void CGlobalObjectDialog::OnMenu(void* /*sender*/, void* /*context*/) {
  RequestSceneSwitch(kSceneMainMenu, false);
}

void CGlobalObjectDialog::Show() {
  CXDialog::Show();
  m_DrawSet.clear();
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile || !g_MainResources) return;
  // Parts of all objects share one set, so an image matches by part name alone, whichever object
  // the part belongs to.
  std::set<std::string> collected;
  for (const auto& [object, parts] : profile->progress.global_object_finds)
    collected.insert(parts.begin(), parts.end());
  for (TImage& image : m_Images) {
    if (!collected.count(image.part_name)) continue;
    // A null handle still enters the draw set; Render skips it.
    image.sprite_handle = g_MainResources->GetSprite(image.sprite);
    m_DrawSet.push_back(&image);
  }
}

void CGlobalObjectDialog::Render() {
  CXDialog::Render();
  if (!IsVisible()) return;
  const float s = GetScalePercent() / 100.0f;
  const float width = float(GetRect().width), height = float(GetRect().height);
  for (const TImage* image : m_DrawSet) {
    if (!image->sprite_handle) continue;
    // Scales about the dialog's centre. With s 0.5 and width 800, x 100 lands at 50 + 200 = 250,
    // while the centre, 400, stays at 400.
    DrawSpriteEx(image->sprite_handle, GetPos().x + image->pos.x * s + (1.0f - s) * width * 0.5f,
                 GetPos().y + image->pos.y * s + (1.0f - s) * height * 0.5f, 0.0f, s, s, nullptr,
                 nullptr);
  }
}
