/*
 * Show fills the results panel from the public fields bonus, score and time, so they must be set
 * before it is called. It also counts the circles, which Render then draws over the dialog each
 * frame.
 */
#include "dialogs/LevelEndDialog.h"

#include <algorithm>
#include <cmath>

#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/NumberFormat.h"
#include "engine/ResourceSet.h"
#include "engine/TextConvert.h"
#include "engine/ViewDrawing.h"
#include "gui/Text.h"
#include "world/MiniGameList.h"
#include "xml/GameParams.h"

namespace {

void SetText(CBaseGui* control, const std::u16string& text) {
  // A missing control or one of another type is passed over.
  if (auto* t = dynamic_cast<CText*>(control)) t->SetText(text);
}

}  // namespace

bool CLevelEndDialog::Init() {
  if (!CXDialog::Init()) return false;
  m_Circle = g_MainResources ? g_MainResources->GetSprite("spt_circle") : nullptr;
  return true;
}

void CLevelEndDialog::Show() {
  CXDialog::Show();
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    // With a score of 1200 and a bonus of 300, "game_score" shows 1500 and "scores" 1200.
    SetText(FindChild("game_score"), FormatThousands(score + bonus));
    SetText(FindChild("bonus"), FormatThousands(bonus));
    SetText(FindChild("scores"), FormatThousands(score));
    std::u16string rank;
    static_cast<void>(Utf8ToWide(profile->GetRankName(), rank));  // a bad byte shows as is
    SetText(FindChild("rank"), rank);
    // The fraction is cut off: 75.9 is shown as 75 seconds.
    SetText(FindChild("time_btn_int"), FormatMs(static_cast<int>(time)));
  }
  m_CircleCount = CountCircles();
}

int CLevelEndDialog::CountCircles() {
  if (!g_CurrentMiniGameEntry) return 0;
  const int b = g_MiniGameList.IndexOf(g_CurrentMiniGameEntry, true);
  const int c = CountUnlistedEntries(g_MiniGameList) / 5;
  // Fewer than five counted entries make no groups to measure.
  if (c == 0) return 0;
  const int n = MiniGameGroupOf(b, c);
  // With c = 10, b = 13 and n = 1 the place is 4, the share 40 percent, and 40 * 0.14 = 5.6 gives
  // 5 circles.
  const float share = float(b - c * n + 1) / float(c) * 100.0f;
  return std::clamp(static_cast<int>(share * 0.14f), 0, kMaxCircles);
}

void CLevelEndDialog::Update(float dt) {
  CXDialog::Update(dt);
  CBaseGui* ok = FindChild("button_ok");
  if (!ok) return;
  // Tested every frame, so "button_ok" moves when "button_bonus" appears or goes. A missing bonus
  // button counts as hidden.
  const CBaseGui* bonusButton = FindChild("button_bonus");
  const engVector& at = bonusButton && bonusButton->IsVisible() ? g_GameParams.default_continue_pos
                                                                : g_GameParams.bonus_continue_pos;
  ok->Move(at.x, at.y);
}

void CLevelEndDialog::Render() {
  CXDialog::Render();
  if (!m_Circle) return;
  const engVector at = GetPos();
  for (int i = 0; i < m_CircleCount; ++i)
    DrawSpriteEx(m_Circle, at.x + 148.0f + 30.0f * float(i), at.y + 125.0f, 0.0f, 1.0f, 0.0f,
                 nullptr, nullptr);
}
