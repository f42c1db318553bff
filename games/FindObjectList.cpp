// The hidden-object game's answers about its find list, the pick-up dialog
// and the bookkeeping of a found object.
#include "app/player/DeveloperFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/Localization.h"
#include "engine/QuadSprite.h"
#include "engine/ScreenSize.h"
#include "engine/TextFormat.h"
#include "engine/ViewTransform.h"
#include "games/FindObject.h"
#include "games/GameHudQueries.h"
#include "gui/BaseListBox.h"
#include "gui/GuiContainer.h"
#include "gui/GuiManager.h"
#include "gui/ListBoxBaseElement.h"
#include "gui/RichText.h"
#include "gui/Text.h"
#include "gui/XDialog.h"
#include "media/SoundManager.h"
#include "world/ControllerState.h"
#include "xml/GameParams.h"
#include "xml/HidingObjectDesc.h"

namespace {

constexpr int kHudLayer = 2;

}  // namespace

// Returns false without showing the dialog. The picture is found before any widget is changed, so
// a missing picture leaves both the dialog and the object as they were.
bool CFindObject::ShowObjectPickupDialog(CWorldObject* object) {
  if (!pickup_description) return false;
  auto* dialog = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(kHudLayer, "Get_Object"));
  if (!dialog || !g_GameParams.show_object_pickup_dialog) return false;
  CBaseGui* back = dialog->FindChild("MainBackGround");
  CBaseGui* image = dialog->FindChild("MainImage");
  if (back && image) {
    // Three sources in order: the window picture, the icon, then the object's own sprite, which
    // needs a non-null object.
    engQuadSprite* picture =
        g_WorldObjectRegistry.GetLocationSprite(pickup_description->window_spt);
    if (!picture)
      picture = g_WorldObjectRegistry.GetLocationSprite(pickup_description->sprite_icon);
    if (!picture && object) picture = object->GetSprite();
    if (!picture) return false;
    image->SetSprite(picture);
    const TGuiRect& rect = back->GetRect();
    const float right = static_cast<float>(rect.left + rect.width);
    const float bottom = static_cast<float>(rect.top + rect.height);
    // Half the rectangle's far edge less half the picture: with left 0, width 400 and a picture
    // 100 wide, x is 200 - 50 = 150.
    const engVector offset(right / 2.0f - picture->width / 2.0f,
                           bottom / 2.0f - picture->height / 2.0f);
    image->Move(offset.x, offset.y);
    // Adds up the dialog's place, the picture's offset, the child container's offset and the view
    // offset. The last one turns a screen position into a scene position, so it must be included
    // while the background is scrolled.
    pickup_pos = dialog->GetPos() + offset;
    if (const CGuiContainer* holder = g_GuiManager.FindContainer(dialog->GetChildContainerId()))
      pickup_pos = pickup_pos + holder->GetOffset();
    pickup_pos = pickup_pos + engVector(g_ViewTransform.offsetX, g_ViewTransform.offsetY);
    if (object) object->SetVisible(false);
  }
  // "title_desc" may be either widget type. A rich text tries the icon first and takes the title
  // text only when no icon was set; a plain text has just the title.
  if (auto* title = dynamic_cast<CRichText*>(dialog->FindChild("title_desc"))) {
    if (!title->SetIconFromObject(pickup_description->on_get_desc_sprite))
      title->SetText(g_Localization.GetText(pickup_description->on_get_title.c_str()));
  } else if (auto* plain = dynamic_cast<CText*>(dialog->FindChild("title_desc"))) {
    plain->SetText(g_Localization.GetText(pickup_description->on_get_title.c_str()));
  }
  if (auto* text = dynamic_cast<CText*>(dialog->FindChild("text_desc")))
    text->SetText(g_Localization.GetText(pickup_description->on_get_desc.c_str()));
  dialog->Show();
  // One unit while the dialog is open; any close gives it back.
  if (!m_PickupUnitHeld) {
    // The flag stands for a single unit, so showing the dialog again while it is held must not
    // raise the count a second time.
    m_PickupUnitHeld = true;
    ++g_FlyingObjectCount;
  }
  return true;
}

// Outside free play, a game with a Location answers false even when its completed flag is set.
// Code that needs the raw flag, such as HasOpenUnvisitedPassage, reads the field itself.
bool CFindObject::IsCompleted() {
  if (game_desc && game_desc->Location && !g_FreePlayMode) return false;
  return completed;
}

bool CFindObject::IsGoalReached() {
  if (game_desc && game_desc->Location && !g_FreePlayMode) return false;
  return goal_reached;
}

bool CFindObject::IsInNameList(THidingObjectDesc* desc) {
  if (!desc) return false;
  for (const TFindNameExtra& extra : find_name_extras)
    if (extra.type == desc->type) return true;
  return false;
}

bool CFindObject::IsMouseOverGame() {
  if (CBaseGame::IsMouseOverGame()) return true;
  const engVector mouse = LogicalMousePos();
  return GetObjectAtPoint(mouse.x, mouse.y, this) != nullptr;
}

// Found over total: with find_count 12 and 5 still listed, the text is "(7/12)".
std::string CFindObject::GetCounterText() const {
  return FormatText("(%d/%d)", find_count - listed_count, find_count);
}

// Acts only in state 1 and leaves -1 behind, so further calls do nothing until the state is set to
// 1 again.
void CFindObject::ResetToolbarState() {
  // The strip a hint showed goes, the object list comes back.
  if (toolbar_restore_pending != 1) return;
  SetToolbarWidgetVisibleOf(0, false, true);
  SetToolbarWidgetVisibleOf(1, true, true);
  toolbar_restore_pending = -1;
}

// An object whose hide_object_mutex is -1 is not counted at all. The tally needs only a
// description, while money and sound also need a current profile; the achievement check runs
// without either.
void CFindObject::OnObjectFound(CWorldObject* object) {
  if (!object || object->hide_object_mutex == -1) return;
  if (const THidingObjectDesc* desc = object->GetDescription()) {
    ++found_counts[desc->type];
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
      profile->progress.money += desc->money;
      static_cast<void>(
          g_SoundManager.Play("find_object", false, profile->options.sound_volume, true));
    }
  }
  CheckAchievements(ACHIEVEMENT_FINDS_ALL);
}

// An empty list counts as done, a null one does not. With check_present, a line whose type has no
// object in the scene is passed over: of three available lines, one of them without objects, two
// are open, against three without the check.
bool CFindObject::IsFindListDone(bool check_present) {
  if (!list_game) return false;
  if (g_DevKeyF4) return true;
  int open = 0;
  for (int i = 0; i < list_game->GetCount(); ++i) {
    const CListBoxBaseElement* line = list_game->GetItem(i);
    if (!line || !line->available) continue;
    if (check_present && (!line->description || !HasObjectsOfType(line->description->type)))
      continue;
    ++open;
  }
  return open == 0;
}

bool CFindObject::HasObjectsOfType(const std::string& type) {
  std::vector<CWorldObject*> objects;
  return g_WorldObjectRegistry.CollectByType(type, objects, this) && !objects.empty();
}

// Unavailable lines match too, unlike in IsFindListDone.
bool CFindObject::IsTypeListed(const std::string& type) {
  if (!list_game) return false;
  for (int i = 0; i < list_game->GetCount(); ++i) {
    const CListBoxBaseElement* line = list_game->GetItem(i);
    if (line && line->description && line->description->type == type) return true;
  }
  return false;
}

void CFindObject::CountFoundType(const std::string& type) {
  ++found_counts[type];
  RefreshFindListPanel();
}

// Entries are tried in order and the first match decides. When nothing matches, both flags are
// false, the text is empty and position keeps the caller's value.
std::string CFindObject::GetFindOpenClickText(CWorldObject* object, bool& show, bool& locked,
                                              engVector& position) {
  show = false;
  locked = false;
  const THidingObjectDesc* desc = object ? object->GetDescription() : nullptr;
  if (!desc || !game_desc) return {};
  for (const TBlockFindOpen& entry : game_desc->find_open_objects) {
    if (entry.find == desc->type) {
      show = true;
      position = entry.dlg_pos;
      return entry.find_click_text;
    }
    if (entry.open == desc->type) {
      position = entry.dlg_pos;
      // The test is whether the key exists, not its count. Looking the type up with operator[]
      // here would insert it and unlock the entry.
      if (!found_counts.contains(entry.find)) {
        locked = true;
        return entry.empty_click_text;
      }
      show = true;
      return entry.open_click_text;
    }
  }
  return {};
}
