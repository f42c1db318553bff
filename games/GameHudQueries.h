// What the game base asks of the layers above it: whether a point is over the
// toolbar panel (the HUD) and whether a game shows an inner view (the
// controller), the controller's opening of a sub-game's mini-window and of
// the next location, the toolbar's widgets as the hint shows them, and the
// off-screen hint arrow, and the palette's chosen brush and paint.
// app/ServiceSeams.cpp installs them; until then none holds or acts.
#pragma once

#include <cstdint>

#include "engine/Vector.h"

class CBaseGame;
class CBaseGui;
class engQuadSprite;
struct TSubGameDesc;

// The palette as a painting game reads it.
struct TPaletteView {
  int state = 0;  // 0 idle, 1 brush taken, 2 brush carrying paint, 3 brush used
  bool has_paint = false;
  int cursor = 0;                  // the cursor the palette names, 0 for none
  engQuadSprite* brush = nullptr;  // the brush's paint mask, else its big picture
  engVector grab_offset;           // the brush stands at the pointer less this
};

struct TGameHudQueries {
  bool (*isPointOverToolbar)(const engVector& point) = nullptr;
  bool (*hasInnerView)(CBaseGame* game) = nullptr;
  void (*openMiniGameWindow)(int gameNumber, TSubGameDesc* hotspot, uint8_t autoPlay) = nullptr;
  void (*requestNextLocation)() = nullptr;
  // Widget 0 the inventory, 1 the object list (EToolbarWidget).
  CBaseGui* (*toolbarWidget)(int kind) = nullptr;
  void (*slideBackToolbarWidget)(int kind, bool instant) = nullptr;
  void (*setToolbarWidgetVisible)(int kind, bool visible, bool fade) = nullptr;
  void (*drawOffscreenHintArrow)(const engVector& target) = nullptr;
  // The match-3 boards: a HUD counter circle's screen position, and the
  // mode buttons shown and enabled (or hidden and disabled).
  bool (*circleCounterPosition)(int index, engVector& out) = nullptr;
  void (*setModeButtonsEnabled)(bool on) = nullptr;
  // False without "main_palette"; else out = (brush type, paint type).
  bool (*paletteSelection)(int out[2]) = nullptr;
  // False without "main_palette"; else out = the palette as a painting game
  // reads it. Whether the palette draws the brush in hand; its brush and
  // paint put back.
  bool (*paletteView)(TPaletteView& out) = nullptr;
  void (*setPaletteDrawBrush)(bool draw) = nullptr;
  void (*clearPaletteSelection)() = nullptr;
};

extern TGameHudQueries g_GameHudQueries;

bool QueryPointOverToolbar(const engVector& point);
bool QueryHasInnerView(CBaseGame* game);
void OpenMiniGameWindowOf(int gameNumber, TSubGameDesc* hotspot, uint8_t autoPlay);
void RequestNextLocationOf();
CBaseGui* ToolbarWidgetOf(int kind);
void SlideBackToolbarWidgetOf(int kind, bool instant);
void SetToolbarWidgetVisibleOf(int kind, bool visible, bool fade);
void DrawOffscreenHintArrowOf(const engVector& target);
bool QueryCircleCounterPosition(int index, engVector& out);
void SetModeButtonsEnabledOf(bool on);
// The palette's brush and paint types, (-1, -1) while it lacks either;
// false when there is no palette.
bool QueryPaletteSelection(int out[2]);
bool QueryPaletteView(TPaletteView& out);
void SetPaletteDrawBrushOf(bool draw);
void ClearPaletteSelectionOf();
