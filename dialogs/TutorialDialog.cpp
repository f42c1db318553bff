/*
 * Holds the pages of a tutorial file, puts the chosen page's texts and background into the
 * dialog's controls and runs that page's animation. Load gives each page a sprite handle and an
 * animation, and ReleasePages gives the animations back. ShowForGameType or ShowForInventoryObject
 * sets m_Current through ShowEntry; Update and Render then animate that page alone, and no page
 * while m_Current is -1.
 */
#include "dialogs/TutorialDialog.h"

#include <memory>

#include "app/player/MainResources.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/ResourceSet.h"
#include "engine/TextConvert.h"
#include "gui/Text.h"
#include "media/AnimationLibrary.h"
#include "xml/DataPath.h"
#include "xml/DescriptionFile.h"

namespace {

void LogRefused(const std::string& path, const char* reason) {
  if (g_Engine)
    g_Engine->System_LogRefusal("Tutorial file \"%s\" refused: %s", path.c_str(), reason);
}

// A missing control, or one that is not a CText, gives a null cast and is passed over, so a layout
// may lack the text fields.
void SetWideText(CBaseGui* control, const std::string& utf8) {
  auto* text = dynamic_cast<CText*>(control);
  if (!text) return;
  std::u16string wide;
  // A text that is not UTF-8 shows as far as it converts.
  static_cast<void>(Utf8ToWide(utf8, wide));
  text->SetText(wide);
}

}  // namespace

CTutorialDialog::~CTutorialDialog() { ReleasePages(); }

// Only the animations are released; the sprite handles are just dropped. Clearing the pages and
// m_Current makes a second call do nothing and keeps Update and Render off old indices.
void CTutorialDialog::ReleasePages() {
  for (TTutorial& page : m_Pages)
    if (page.animation_id != -1)
      static_cast<void>(g_AnimationLibrary.Release(page.animation_id, true));
  m_Pages.clear();
  m_Current = -1;
}

bool CTutorialDialog::Init() {
  if (!CXDialog::Init()) return false;
  // A missing file leaves a dialog without pages; the match-3 boards still
  // show it.
  static_cast<void>(Load(kTutorialDescFile));
  return true;
}

bool CTutorialDialog::Load(const std::string& path) {
  // The old pages go first, so each refusal below leaves the dialog without pages.
  ReleasePages();
  std::string resolved;
  if (!ResolveDataPath(path, resolved)) {
    LogRefused(path, "not a name below the data root");
    return false;
  }
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path.c_str(), DescriptionSource::DiskThenVfs);
  if (!document) {
    LogRefused(path, "missing or unreadable");
    return false;
  }
  const TiXmlElement* root = DescriptionRoot(*document, kTutorialDescRoot);
  if (!root) {
    LogRefused(path, "the root is not Tutorial_Desc");
    return false;
  }
  // Reading goes into a local description, so a page that fails halfway never reaches m_Pages.
  TTutorialDesc desc;
  if (!ReadFromElement(*root, &desc)) {
    LogRefused(path, "a page does not read whole");
    return false;
  }
  m_Pages = std::move(desc.Array);
  for (TTutorial& page : m_Pages) {
    // Without main resources or a sprite name the handle is null, and ShowEntry then leaves the
    // background as it finds it.
    page.sprite_handle = g_MainResources && !page.sprite_back.empty()
                             ? g_MainResources->GetSprite(page.sprite_back)
                             : nullptr;
    page.animation_id = g_AnimationLibrary.Create(page.anim_name.c_str());
    if (page.animation_id != -1)
      static_cast<void>(g_AnimationLibrary.Play(page.animation_id, true, false, true));
  }
  return true;
}

bool CTutorialDialog::ShowForGameType(int gameType) {
  for (size_t i = 0; i < m_Pages.size(); ++i)
    if (m_Pages[i].game_type == gameType) {
      ShowEntry(i);
      return true;
    }
  return false;
}

// The comparison is exact, case included; an empty name finds the first page whose inventory_obj
// is empty.
bool CTutorialDialog::ShowForInventoryObject(const std::string& name) {
  for (size_t i = 0; i < m_Pages.size(); ++i)
    if (m_Pages[i].inventory_obj == name) {
      ShowEntry(i);
      return true;
    }
  return false;
}

// index must be below m_Pages.size(); both callers pass the page they have just matched.
void CTutorialDialog::ShowEntry(size_t index) {
  m_Current = static_cast<int>(index);
  const TTutorial& page = m_Pages[index];
  if (CBaseGui* back = FindChild("MainBackGround"); back && page.sprite_handle) {
    back->Release();
    back->SetSprite(page.sprite_handle);
  }
  SetWideText(FindChild("text_caption"), page.text_caption);
  SetWideText(FindChild("text_desc"), page.text_description);
}

void CTutorialDialog::Update(float dt) {
  CXDialog::Update(dt);
  if (m_Current >= 0 && static_cast<size_t>(m_Current) < m_Pages.size())
    g_AnimationLibrary.Update(m_Pages[static_cast<size_t>(m_Current)].animation_id, dt);
}

void CTutorialDialog::Render() {
  CXDialog::Render();
  if (m_Current < 0 || static_cast<size_t>(m_Current) >= m_Pages.size()) return;
  const int id = m_Pages[static_cast<size_t>(m_Current)].animation_id;
  if (id == -1) return;
  // Half of the size lost by scaling is added on each axis, which keeps the animation centred: at
  // 50 percent and width 400 it moves 100 to the right.
  const float scale = GetScalePercent() / 100.0f;
  const int alpha = static_cast<int>(GetDialogAlpha());
  g_AnimationLibrary.Render(id, m_Pos.x + (1.0f - scale) * static_cast<float>(m_Rect.width) * 0.5f,
                            m_Pos.y + (1.0f - scale) * static_cast<float>(m_Rect.height) * 0.5f,
                            0.0f, &scale, &alpha);
}
