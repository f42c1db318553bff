// The level designers' panels of the hidden-object scene, behind
// "cheats_on": the icon grid of the location's items (F7), whose click gives
// that item, and the list of the sub-location's games (F8), whose click
// switches to one or opens it in a mini-game window.
#include <string>

#include "app/player/DeveloperFlags.h"
#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/BitmapFont.h"
#include "engine/EngineGlobal.h"
#include "engine/EngineTypes.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/TextConvert.h"
#include "engine/ViewDrawing.h"
#include "engine/ViewTransform.h"
#include "engine/WideFormat.h"
#include "games/FindObject.h"
#include "games/FlyingObjects.h"
#include "games/GameHudQueries.h"
#include "world/ControllerState.h"
#include "xml/Game.h"
#include "xml/HidingObjectDesc.h"
#include "xml/Location.h"

namespace {

// The mouse button is read through the engine's key query, so it has a key code like any key.
constexpr int kLeftButton = 1;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr int kAlignLeft = 0;
constexpr int kAlignCentre = 2;
constexpr float kGridLeft = 150.0f;
constexpr float kCellWidth = 150.0f;
constexpr float kCellHeight = 100.0f;
// Columns count from 0 without kGridLeft, so 750 over a cell width of 150 gives five cells in a
// row.
constexpr float kGridRowEnd = 750.0f;
constexpr float kPanelWidth = 700.0f;
constexpr float kRowHeight = 50.0f;

// The panels' opaque background; without it neither panel shows.
engQuadSprite* DimOverlay() {
  // Null until the main resources are loaded, which both panels treat like being switched off.
  return g_MainResources ? g_MainResources->GetSprite("spt_black") : nullptr;
}

engBitmapFont* PanelFont() {
  return g_MainResources ? g_MainResources->GetFont("fnt_cm_obj_dialog") : nullptr;
}

bool ButtonHeld() { return g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton); }
int WheelNotches() { return g_Engine ? g_Engine->Input_GetMouseWheel() : 0; }

std::u16string Wide(const std::string& text) {
  std::u16string wide;
  static_cast<void>(Utf8ToWide(text, wide));
  return wide;
}

// The font is shared with other text, so its colour is put back after drawing.
void DrawText(engBitmapFont* font, float x, float y, int align, const std::u16string& text,
              uint32_t colour) {
  const uint32_t before = font->GetColor();
  font->SetColor(colour);
  font->Render(x, y, align, text);
  font->SetColor(before);
}

// The saved window texts of the game in the current sub-location go.
void EraseWindowTexts(int gameNumber) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  TGameProgress* record =
      profile ? profile->progress.FindGameProgress(g_CurrentSubLocation) : nullptr;
  if (!record) return;
  record->game_texts.erase(gameNumber);
  record->game_texts_outer.erase(gameNumber);
}

}  // namespace

// Keeps plain pointers to descriptions the registry owns, so the list must be gathered again if
// those are replaced. The panel does this when it opens, not on each frame.
void CFindObject::CollectIconDescriptions() {
  debug_list_entries.clear();
  for (const auto& [name, desc] : g_WorldObjectRegistry.descriptions_by_name)
    if (g_WorldObjectRegistry.GetLocationSprite(desc->sprite_icon))
      debug_list_entries.push_back(desc.get());
}

// Draws the grid and handles its clicks in one pass, comparing this frame with the last:
// debug_overlay_on tells whether the panel has just opened, debug_overlay_flag whether the button
// was already down.
void CFindObject::UpdateObjectInfoOverlay() {
  cursor_index = 0;
  const bool held = ButtonHeld();
  engQuadSprite* dim = DimOverlay();
  // The panel gives items: only in developer mode.
  const bool on = g_DevToggleF7 && g_CheatsOn;
  if (!on || !dim) {
    debug_overlay_on = on;
    return;
  }
  if (!debug_overlay_on) {
    CollectIconDescriptions();
    debug_list_scroll = 0;
  }
  debug_list_scroll += WheelNotches();

  // The background sprite is shared, so its texture rectangle is saved, narrowed to the panel's
  // width for one draw and restored.
  const float x0 = dim->texX, y0 = dim->texY, w0 = dim->width, h0 = dim->height;
  dim->SetTextureRect(x0, y0, kPanelWidth, h0);
  DrawSpriteEx(dim, kGridLeft, 0.0f, 0.0f, 1.0f, 0.0f, &kWhite, nullptr);
  dim->SetTextureRect(x0, y0, w0, h0);

  // Scrolling only moves the grid up: 0 is the top, and -2 puts the first row at y = -200.
  if (debug_list_scroll > 0) debug_list_scroll = 0;
  float column = 0.0f;
  float row = static_cast<float>(debug_list_scroll) * kCellHeight;
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  engBitmapFont* font = PanelFont();
  for (THidingObjectDesc* entry : debug_list_entries) {
    if (engQuadSprite* icon = g_WorldObjectRegistry.GetLocationSprite(entry->sprite_icon)) {
      const float x = column + kGridLeft, y = row;
      DrawSpriteEx(icon, x, y, 0.0f, 1.0f, 0.0f, &kWhite, nullptr);
      // Strict comparisons leave the shared edge of two cells to neither, so one click cannot give
      // two items.
      if (x < mx && mx < x + kCellWidth && y < my && my < y + kCellHeight) {
        const int blend = icon->quad.blend;
        // The icon under the mouse is drawn a second time with additive blending to light it up.
        // The mode belongs to the shared sprite and must be restored.
        icon->quad.blend = BLEND_ALPHAADD;
        DrawSpriteEx(icon, x, y, 0.0f, 1.0f, 0.0f, &kWhite, nullptr);
        icon->quad.blend = blend;
        // The send counts its own flight.
        if (held && !debug_overlay_flag) {
          const engVector start = g_ViewTransform.ToWorld(engVector(x, y));
          SendObjectToInventory(entry->name, this, &start, 0, false, nullptr, true, true);
        }
      }
      if (font)
        DrawText(font, x + 70.0f, y + 50.0f, kAlignCentre, Wide(entry->text_inv_desc), kRed);
    }
    // The cell is used up even if the icon was not found, so the other items keep their places.
    column += kCellWidth;
    if (column >= kGridRowEnd) {
      column = 0.0f;
      row += kCellHeight;
    }
  }
  debug_overlay_on = on;
  debug_overlay_flag = held;
}

// Sets give sorted rows without repeats, so a game opened by several records is listed once. A
// game that is both opened in a window and marked sub_game appears in both columns.
void CFindObject::CollectDevGames(std::set<int>& scenes, std::set<int>& miniGames) {
  scenes.clear();
  miniGames.clear();
  const TSubLocation* sub = g_CurrentLocation.FindSubLocation(g_CurrentSubLocation);
  if (!sub) return;
  for (const TGame& game : sub->Games)
    for (const TSubGameDesc& record : game.subgames)
      if (record.mini_window) miniGames.insert(record.game);
  for (const TGame& game : sub->Games)
    if (game.sub_game) scenes.insert(game.n);
}

void CFindObject::DrawDevGameList() {
  // The list is not offered inside a scene played as a sub-game.
  if (game_desc && game_desc->sub_game) g_DevToggleF8 = false;
  TSubLocation* sub = g_CurrentLocation.FindSubLocation(g_CurrentSubLocation);
  if (!sub) return;
  cursor_index = 0;
  const bool held = ButtonHeld();
  engQuadSprite* dim = DimOverlay();
  // A row erases saved texts and switches game: only in developer mode.
  const bool on = g_DevToggleF8 && g_CheatsOn;
  if (!on || !dim) {
    debug_list_flag = on;
    return;
  }
  std::set<int> scenes, miniGames;
  CollectDevGames(scenes, miniGames);
  // On opening, a game request still pending is dropped, so only a click in the list can make one.
  if (!debug_list_flag) {
    next_game_request = -1;
    debug_list_scroll = 0;
  }
  debug_list_scroll += WheelNotches();
  DrawSpriteEx(dim, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &kWhite, nullptr);
  if (debug_list_scroll > 0) debug_list_scroll = 0;
  // The headings scroll with the rows: a scroll of -3 puts top at -150.
  const float top = static_cast<float>(debug_list_scroll) * kRowHeight;
  engBitmapFont* font = PanelFont();
  if (font) {
    DrawText(font, 250.0f, top, kAlignCentre, u"HO Scenes", font->GetColor());
    DrawText(font, 750.0f, top, kAlignCentre, u"Mini Games", font->GetColor());
  }
  float mx = 0.0f, my = 0.0f;
  GetMousePos(&mx, &my);
  // The edge flags follow the button on a clicking frame too: a held button
  // clicks once.
  auto endFrame = [&] {
    debug_list_flag = on;
    debug_overlay_flag = held;
  };
  // One column; true when a row was clicked.
  auto column = [&](const std::set<int>& numbers, float left, float right, auto click) {
    // Rows start one height below the heading: with top at 0 the first covers 50 to 100 and the
    // second 100 to 150. Numbers without a game leave no gap, and without a font there is nothing
    // to click.
    float y = top;
    for (int n : numbers) {
      const TGame* game = sub->FindGame(n);
      if (!game || !font) continue;
      const float rowTop = y + kRowHeight;
      const bool hover = left < mx && mx < right && rowTop < my && my < rowTop + kRowHeight;
      const uint32_t colour = hover ? kRed : kWhite;
      DrawText(font, left, rowTop, kAlignLeft,
               FormatWideText(u"%ls", Wide(game->game_desc_cheat).c_str()), colour);
      DrawText(font, left, rowTop + 25.0f, kAlignLeft,
               FormatWideText(u"N = %d %ls", n, Wide(game->full_path).c_str()), colour);
      y += kRowHeight;
      // A click ends the column at once, so the rows after it are not drawn on that frame.
      if (held && !debug_overlay_flag && hover) {
        click(n);
        return true;
      }
    }
    return false;
  };
  // The || skips the second column once the first was clicked, so one press starts at most one
  // game.
  static_cast<void>(
      column(scenes, 0.0f, 450.0f,
             [&](int n) {
               EraseWindowTexts(n);
               next_game_request = n;
             }) ||
      column(miniGames, 570.0f, 1020.0f, [&](int n) {
        EraseWindowTexts(n);
        // The window is given a pointer to the location's own entry, so the sub-location is taken
        // by index from the real list after a range check.
        TSubLocation* at =
            g_CurrentSubLocation >= 0 &&
                    static_cast<size_t>(g_CurrentSubLocation) < g_CurrentLocation.Location.size()
                ? &g_CurrentLocation.Location[static_cast<size_t>(g_CurrentSubLocation)]
                : nullptr;
        if (!at) return;
        for (TGame& game : at->Games)
          for (TSubGameDesc& record : game.subgames)
            if (record.game == n) {
              // The first record that opens this game is used. The list is then switched off so
              // that it does not cover the window.
              OpenMiniGameWindowOf(n, &record, 0);
              g_DevToggleF8 = false;
              return;
            }
      }));
  // Reached after a click as well, so holding the button on the next frame does not click again.
  endFrame();
}
