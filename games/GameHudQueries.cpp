/*
 * Passes the games' questions and requests about the HUD, the controller and the palette through
 * the function pointers in g_GameHudQueries. Requests are dropped while their pointer is null;
 * questions then answer false or null. The pointers are tested one by one, so a partly filled
 * table works for the entries it has.
 */
#include "games/GameHudQueries.h"

TGameHudQueries g_GameHudQueries;

bool QueryPointOverToolbar(const engVector& point) {
  return g_GameHudQueries.isPointOverToolbar && g_GameHudQueries.isPointOverToolbar(point);
}

void OpenMiniGameWindowOf(int gameNumber, TSubGameDesc* hotspot, uint8_t autoPlay) {
  if (g_GameHudQueries.openMiniGameWindow)
    g_GameHudQueries.openMiniGameWindow(gameNumber, hotspot, autoPlay);
}

void RequestNextLocationOf() {
  if (g_GameHudQueries.requestNextLocation) g_GameHudQueries.requestNextLocation();
}

// A null game answers false here and never reaches the installed function.
bool QueryHasInnerView(CBaseGame* game) {
  return game && g_GameHudQueries.hasInnerView && g_GameHudQueries.hasInnerView(game);
}

CBaseGui* ToolbarWidgetOf(int kind) {
  return g_GameHudQueries.toolbarWidget ? g_GameHudQueries.toolbarWidget(kind) : nullptr;
}

void SlideBackToolbarWidgetOf(int kind, bool instant) {
  if (g_GameHudQueries.slideBackToolbarWidget)
    g_GameHudQueries.slideBackToolbarWidget(kind, instant);
}

void SetToolbarWidgetVisibleOf(int kind, bool visible, bool fade) {
  if (g_GameHudQueries.setToolbarWidgetVisible)
    g_GameHudQueries.setToolbarWidgetVisible(kind, visible, fade);
}

void DrawOffscreenHintArrowOf(const engVector& target) {
  if (g_GameHudQueries.drawOffscreenHintArrow) g_GameHudQueries.drawOffscreenHintArrow(target);
}

// Without an installed function out keeps whatever the caller had in it, so it may be read only
// after a true answer.
bool QueryCircleCounterPosition(int index, engVector& out) {
  return g_GameHudQueries.circleCounterPosition &&
         g_GameHudQueries.circleCounterPosition(index, out);
}

void SetModeButtonsEnabledOf(bool on) {
  if (g_GameHudQueries.setModeButtonsEnabled) g_GameHudQueries.setModeButtonsEnabled(on);
}

// The pair is set to -1 before the question, so a caller that ignores a false answer still reads
// "no brush, no paint" and not stale numbers.
bool QueryPaletteSelection(int out[2]) {
  out[0] = out[1] = -1;
  return g_GameHudQueries.paletteSelection && g_GameHudQueries.paletteSelection(out);
}

// Reset first for the same reason: old contents, such as a brush pointer from an earlier frame, do
// not survive a false answer.
bool QueryPaletteView(TPaletteView& out) {
  out = TPaletteView{};
  return g_GameHudQueries.paletteView && g_GameHudQueries.paletteView(out);
}

void SetPaletteDrawBrushOf(bool draw) {
  if (g_GameHudQueries.setPaletteDrawBrush) g_GameHudQueries.setPaletteDrawBrush(draw);
}

void ClearPaletteSelectionOf() {
  if (g_GameHudQueries.clearPaletteSelection) g_GameHudQueries.clearPaletteSelection();
}
