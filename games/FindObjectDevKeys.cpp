// The hidden-object game's developer lines and keys: the state-control
// line, PageUp and PageDown through the states of the object under the
// mouse, F2 giving the item the object waits for, F10 switching the object
// line's details. Like every developer key they act only with "cheats_on"
// on plain data files.
#include <algorithm>
#include <string>

#include "app/player/ControllerFlags.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/TextConvert.h"
#include "engine/WideFormat.h"
#include "games/FindObject.h"
#include "games/InventoryStrip.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "platform/modules/VfsModule.h"
#include "xml/HidingObjectDesc.h"
#include "xml/InventoryEntryList.h"

namespace {

constexpr int kHudLayer = 2;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kF10 = 121;

bool DevKeysAllowed() { return g_CheatsOn && !(g_VfsModule && g_VfsModule->HasPack()); }

bool WentDown(int key) { return g_Engine && g_Engine->Input_KeyWentDown(key); }

std::u16string Wide(const std::string& text) {
  std::u16string wide;
  Utf8ToWide(text, wide);
  return wide;
}

void SetLine(CBaseGui* line, std::u16string_view text) {
  if (auto* shown = dynamic_cast<CText*>(line)) shown->SetText(text);
}

// The item the object's state waits for, into the player's items: a new
// entry, or an incomplete one filled up to its parts.
void GiveCastItem(CWorldObject* object) {
  const TStateHidingObjDesc* state = object->GetCurrentState();
  if (!state || state->inventory_cast_obj.empty()) return;
  const std::string& name = state->inventory_cast_obj;
  const THidingObjectDesc* item = g_WorldObjectRegistry.FindObject(name);
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!item || !profile) return;
  std::vector<TInventoryItemState>& items =
      profile->progress.GetLocationState(g_CurrentPlayer).items;
  if (TInventoryItemState* entry = FindInventoryEntry(items, name)) {
    if (entry->count >= item->inventory_max_parts) return;
    entry->count = item->inventory_max_parts;
  } else {
    AddInventoryItem(items, name, -1, -1, 0);
  }
  if (IInventoryStrip* strip = FindInventoryStrip()) strip->Rebuild();
}

}  // namespace

void CFindObject::UpdateDeveloperOverlay(CWorldObject* object) {
  const bool keys = DevKeysAllowed();
  // A developer line: players never see it.
  if (CBaseGui* control = g_GuiManager.GetDialog(kHudLayer, "game_state_control");
      control && keys) {
    control->SetVisible(true);
    SetLine(control,
            FormatWideText(u"State Control Enable: %ls", g_DevStateControl ? u"On" : u"Off"));
  }
  if (keys && object) {
    if (WentDown(kPageDown)) {
      // State 0 is the first: the object never goes before it.
      object->SetState(std::max(object->current_state - 1, 0));
      object->enabled = true;
    } else if (WentDown(kPageUp)) {
      object->NextState();
    }
  }
  if (object) {
    if (g_DevKeyF2 && keys) GiveCastItem(object);
    g_DevKeyF2 = false;
  }
  if (keys && WentDown(kF10)) g_ShowObjectStateText = !g_ShowObjectStateText;

  CBaseGui* line = g_GuiManager.GetDialog(kHudLayer, "game_obj_state");
  if (!line) return;
  line->SetVisible(object != nullptr);
  if (!object) return;
  if (!g_ShowObjectStateText) {
    SetLine(line, u"");
    return;
  }
  const THidingObjectDesc* desc = object->GetDescription();
  const std::u16string type = Wide(desc ? desc->type : std::string());
  const std::u16string name = Wide(desc ? desc->name_desc : std::string());
  SetLine(line,
          FormatWideText(u"Object : %ls Current State: %d Is Enabled: %d desc: %ls Game Num: %d",
                         type.c_str(), object->current_state, object->enabled ? 1 : 0, name.c_str(),
                         game_desc ? game_desc->n : -1));
}
