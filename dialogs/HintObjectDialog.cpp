/*
 * Runs the object note as a small state machine. ShowObjectDescription reads a note into m_Desc,
 * fills the panel's controls and sets SLIDING_IN. Update then moves the panel to view_position,
 * counts the viewing time down, slides it back to first_position and closes it. Loading a note
 * does not itself show the panel.
 */
#include "dialogs/HintObjectDialog.h"

#include "dialogs/BookText.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/GeometryMotion.h"
#include "engine/ResourceSet.h"
#include "gui/RichText.h"
#include "xml/GameParams.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kDefaultTextCoeff = 0.1f;

}  // namespace

bool ReadObjectNote(const std::string& path, TDialogHintObj& note, const VfsFileReader& vfs) {
  note = TDialogHintObj{};
  // The record is reset before this test, so a refused path leaves defaults and nothing of an
  // earlier note.
  if (!IsDataName(path)) return false;
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path.c_str(), DescriptionSource::DiskThenVfs, vfs);
  const TiXmlElement* root = document ? DescriptionRoot(*document, kDialogHintObjRoot) : nullptr;
  if (!root || !ReadFromElement(*root, &note)) return false;
  note.Dialog.SplitPictures();
  return true;
}

CHintObjectDialog::CHintObjectDialog() = default;
CHintObjectDialog::~CHintObjectDialog() = default;

bool CHintObjectDialog::Init() {
  if (!CXDialog::Init()) return false;
  m_InitPos = GetPos();
  return true;
}

void CHintObjectDialog::Show() {
  CXDialog::Show();
  m_HeldBefore = true;
}

void CHintObjectDialog::SetViewTimeFromText(std::u16string_view text) {
  if (text.empty()) return;
  const float coeff = g_GameParams.dialog_timeByText_coeff == 0.0f
                          ? kDefaultTextCoeff
                          : g_GameParams.dialog_timeByText_coeff;
  // The length counts UTF-16 units: 80 units at 0.1 give 8.0, which Update later counts down by
  // dt.
  m_Desc.Dialog.time_view = float(text.size()) * coeff;
}

bool CHintObjectDialog::ShowObjectDescription(const std::string& path) {
  // Cleared before the path is tested, so a refused note leaves no old text or pictures, while the
  // old positions and time stay.
  m_Desc.Dialog.list_text.clear();
  m_Desc.Dialog.pictures.clear();
  if (path.empty()) return false;
  TDialogHintObj note;
  if (!ReadObjectNote(path, note)) {
    g_Engine->System_Log("Object note '%s' refused: not a readable note below the data root",
                         path.c_str());
    return false;
  }
  m_Desc = std::move(note);
  m_Resources = MakeBookResources(m_Desc.Resources);
  // Borrowed from m_Resources, so it must be fetched again whenever that set is replaced.
  m_Back = m_Resources ? m_Resources->GetSprite(m_Desc.Dialog.Sprite_Back) : nullptr;
  m_Desc.Dialog.back_sprite = m_Back;
  if (CBaseGui* main = FindChild("MainBackGround"); main && m_Back) {
    main->CAnimObject::Release();
    main->SetSprite(m_Back);
  }
  const TDialogHintObjDesc& dialog = m_Desc.Dialog;
  if (auto* text = dynamic_cast<CRichText*>(FindChild("text_desc"))) {
    text->Move(dialog.text_position.x, dialog.text_position.y);
    const TGuiRect rect = text->GetRect();
    text->SetRect(rect.left, rect.top, int(dialog.width_text), int(dialog.height_text));
    text->SetIcon(nullptr);
    const THintObjChoice choice = dialog.Pick([this](std::string_view name) {
      return m_Resources && m_Resources->GetSprite(name) != nullptr;
    });
    if (choice.index >= 0) {
      // An entry without text keeps the time_view read from the file.
      SetViewTimeFromText(choice.text);
      if (!choice.sprite.empty()) {
        text->SetIcon(m_Resources->GetSprite(choice.sprite));
        // The picture stands alone: no text of an earlier note beside it.
        text->SetText(u"");
      } else {
        text->SetText(choice.text);
      }
    } else {
      text->SetText(u"");
    }
  }
  // Only an idle panel is placed afresh. One already moving or viewing slides on from where it
  // stands, now by the new note's positions.
  if (m_State == IDLE) {
    const engVector& at = IsVisible() ? dialog.view_position : dialog.first_position;
    Move(at.x, at.y);
  }
  m_State = SLIDING_IN;
  return true;
}

void CHintObjectDialog::Update(float dt) {
  const bool held = g_Engine->Input_IsKeyHeld(kLeftButton);
  CXDialog::Update(dt);
  // A click is the change from up to down between two updates. The held state is stored in every
  // state, so a button kept down counts once.
  const bool click = held && !m_HeldBefore && g_GameParams.allow_hide_object_dialog_by_lbm;
  m_HeldBefore = held;
  TDialogHintObjDesc& dialog = m_Desc.Dialog;
  engVector pos = GetPos();
  switch (m_State) {
    case SLIDING_IN:
      if (click) {
        m_State = SLIDING_OUT;
        break;
      }
      // A false result is taken as arrival, and the countdown starts from the full viewing time.
      if (!MovePointTowards(&pos, &dialog.view_position, dialog.interpolate_coeff)) {
        m_State = VIEWING;
        m_Remaining = dialog.time_view;
      }
      Move(pos.x, pos.y);
      break;
    case VIEWING:
      if (click) {
        m_State = SLIDING_OUT;
        break;
      }
      m_Remaining -= dt;
      if (m_Remaining <= 0.0f) m_State = SLIDING_OUT;
      break;
    case SLIDING_OUT:
      if (!MovePointTowards(&pos, &dialog.first_position, dialog.interpolate_coeff)) {
        Move(pos.x, pos.y);
        Close(true);
        m_State = IDLE;
        break;
      }
      Move(pos.x, pos.y);
      break;
    default:
      break;
  }
}
