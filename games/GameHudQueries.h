// What the game base asks of the layers above it: whether a point is over the
// toolbar panel (the HUD) and whether a game shows an inner view (the
// controller), the controller's opening of a sub-game's mini-window and of
// the next location, the toolbar's widgets as the hint shows them, and the
// off-screen hint arrow.
// app/ServiceSeams.cpp installs them; until then none holds or acts.
#pragma once

#include <cstdint>

#include "engine/Vector.h"

class CBaseGame;
class CBaseGui;
struct TSubGameDesc;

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
