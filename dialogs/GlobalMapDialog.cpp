/*
 * Draws a level map and animates the player's progress over it. Init finds the sprites and
 * controls and reads the path points, grouped by part; Show fills in the profile's texts and
 * passes level_request to SetLevel, which sets the start and end of both animations. Update moves
 * the cloud and the growing dots, then works out which button the mouse is over and how long its
 * bar is, and Render draws from those results. Set level_request and reveal before Show, because
 * both are read there.
 */
#include "dialogs/GlobalMapDialog.h"

#include <algorithm>
#include <cmath>

#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/GeometryMotion.h"
#include "engine/LeadingNumber.h"
#include "engine/NumberFormat.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/TextConvert.h"
#include "engine/ViewDrawing.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/Text.h"
#include "media/GuiEventRegistry.h"
#include "world/MiniGameList.h"
#include "world/SceneRequest.h"

namespace {

constexpr int kMainMenuScene = 1;
constexpr float kCloudSpeed = 100.0f;
constexpr float kDotSpeed = 50.0f;
constexpr float kOffLeft = -300.0f, kOffRight = 2000.0f;

// The text "scores_text" has at the first initialisation: the caption of every map's score.
std::u16string& ScoreCaption() {
  // Outlives the dialog, so a map created later still finds the caption without the score that
  // Show adds behind it.
  static std::u16string caption;
  return caption;
}

engQuadSprite* MainSprite(const char* name) {
  return g_MainResources ? g_MainResources->GetSprite(name) : nullptr;
}

void Draw(engQuadSprite* sprite, float x, float y) {
  DrawSpriteEx(sprite, x, y, 0.0f, 1.0f, 0.0f, nullptr, nullptr);
}

void SetText(CBaseGui* control, const std::u16string& text) {
  if (auto* t = dynamic_cast<CText*>(control)) t->SetText(text);
}

int ChildInt(const TiXmlElement& element, const char* name) {
  const TiXmlElement* child = element.FirstChildElement(name);
  return child && child->GetText() ? LeadingInt(child->GetText()) : 0;
}

// A button answers with its own hit test, another control with Contains. The control must not be
// null; UpdateHover checks that first.
bool Hit(const CBaseGui* control, float x, float y) {
  if (const auto* button = dynamic_cast<const CButton*>(control))
    return button->HitTestAt(x, y, false);
  return control->Contains(x, y);
}

}  // namespace

// The subscriptions hold this object as their context, so they must end before it does.
CGlobalMapDialog::~CGlobalMapDialog() { g_GuiEventRegistry.UnsubscribeAll(this); }

bool CGlobalMapDialog::Init() {
  if (!CXDialog::Init()) return false;
  m_Cloud = MainSprite("spt_cloud");
  m_Dot = MainSprite("spt_circle_point");
  m_TinyDot = MainSprite("spt_circle_point_tiny");
  if (CBaseGui* help = FindChild("Help"))
    g_GuiEventRegistry.Subscribe(
        GUI_CHANNEL_INTERFACE, GE_ACTIVATE, help, this,
        [](void*, void* map) { static_cast<CGlobalMapDialog*>(map)->OnHelp(); });
  if (CBaseGui* menu = FindChild("Menu"))
    g_GuiEventRegistry.Subscribe(
        GUI_CHANNEL_INTERFACE, GE_ACTIVATE, menu, this,
        [](void*, void* map) { static_cast<CGlobalMapDialog*>(map)->OnMenu(); });
  // Read only while empty: Show writes caption and score into this same control, so a second
  // reading could take an old score for part of the caption.
  if (ScoreCaption().empty())
    if (const auto* scores = dynamic_cast<const CText*>(FindChild("scores_text")))
      static_cast<void>(Utf8ToWide(scores->GetTextA(), ScoreCaption()));
  m_CompletedBack = MainSprite("spt_completed_back");
  m_CompletedBlue = MainSprite("spt_completed_blue");
  m_CompletedRed = MainSprite("spt_completed_red");
  for (int i = 0; i < kLevels; ++i) {
    // Appended, not a literal before a temporary: g++ 12 at -O3 warns
    // falsely (-Wrestrict) about that.
    std::string name = "b";
    name += std::to_string(i + 1);
    // Index 0 holds "b1". A button that is not found stays null and UpdateHover passes over it.
    m_Buttons[size_t(i)] = FindChild(name.c_str());
  }
  // Without the file the map shows its clouds and no path.
  static_cast<void>(LoadLevels());
  return true;
}

bool CGlobalMapDialog::LoadLevels(const char* path, const VfsFileReader& vfs) {
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::VfsOnly, vfs);
  const TiXmlElement* root = document ? DescriptionRoot(*document, "MainMapLevels") : nullptr;
  if (!root) return false;
  for (const TiXmlElement* level = root->FirstChildElement("level"); level;
       level = level->NextSiblingElement("level")) {
    TPathPoint point;
    point.level = ChildInt(*level, "level");
    if (const TiXmlElement* coords = level->FirstChildElement("coords")) {
      point.x = float(ChildInt(*coords, "x"));
      point.y = float(ChildInt(*coords, "y"));
    }
    // A level without a "part" child lands in part 0, since ChildInt gives 0 for a missing or
    // empty child. Points keep the file's order, which is the order in which the dots grow.
    m_Path[ChildInt(*level, "part")].push_back(point);
  }
  return true;
}

void CGlobalMapDialog::Show() {
  CXDialog::Show();
  m_CloudSliding = false;
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    SetText(FindChild("name_text"), profile->name);
    std::u16string rank;
    static_cast<void>(Utf8ToWide(profile->GetRankName(), rank));  // a bad byte shows as is
    SetText(FindChild("rank_text"), rank);
    SetText(FindChild("scores_text"), ScoreCaption() + u" " + FormatThousands(profile->score));
  }
  SetLevel(level_request);
}

// Uses find and not the index operator, so asking for a part without points adds no entry to the
// map.
const std::vector<CGlobalMapDialog::TPathPoint>* CGlobalMapDialog::Part(int part) const {
  const auto found = m_Path.find(part);
  return found == m_Path.end() ? nullptr : &found->second;
}

// Request 2 with reveal puts the cloud at (65, 122) with direction 0, so Update slides it left to
// -300 while the dots of part 3 grow. Request 5 is a valid level without a direction: it gets -1
// and its cloud stays in place. Without reveal the cloud waits at x -1000.
void CGlobalMapDialog::SetLevel(int request) {
  m_Level = request < 0 || request > kLevels ? 0 : request;
  m_CloudPosition = reveal ? kCloudPositions[size_t(m_Level)] : engVector(-1000.0f, 0.0f);
  m_SlideDirection = request >= 0 && request < int(kSlideDirections.size())
                         ? kSlideDirections[size_t(request)]
                         : -1;
  m_DotsGrowing = true;
  m_CloudSliding = reveal;
  // The head dot stays on a point of the part; a part without points has none.
  const std::vector<TPathPoint>* next = Part(m_Level + 1);
  // An index, not a count: a part of 8 points gives 7.
  m_LastDot = next && !next->empty() ? float(next->size() - 1) : 0.0f;
  m_ShownDots = reveal ? 0.0f : m_LastDot;
}

void CGlobalMapDialog::Update(float dt) {
  CXDialog::Update(dt);
  if (m_CloudSliding && (m_SlideDirection == 0 || m_SlideDirection == 1)) {
    float target = m_SlideDirection == 0 ? kOffLeft : kOffRight;
    // MoveTowards returns false when there is nothing left to move, which ends the slide; the dots
    // below work the same way.
    if (!MoveTowards(&m_CloudPosition.x, &target, kCloudSpeed)) m_CloudSliding = false;
  }
  if (m_DotsGrowing && !MoveTowards(&m_ShownDots, &m_LastDot, kDotSpeed)) m_DotsGrowing = false;
  UpdateHover();
}

void CGlobalMapDialog::UpdateHover() {
  m_Hovering = false;
  float x = 0.0f, y = 0.0f;
  GetMousePos(&x, &y);
  // m_Level can be 5 while the last button has index 4, hence the second bound. The first button
  // hit wins and is stored before UpdateCompletedBar, which reads it.
  for (int i = 0; i <= m_Level && i < kLevels; ++i) {
    const CBaseGui* button = m_Buttons[size_t(i)];
    if (!button || !Hit(button, x, y)) continue;
    m_HoveredButton = i;
    m_Hovering = true;
    UpdateCompletedBar();
    return;
  }
}

// Splits the counted entries into five equal groups of g and measures how far entry a is into its
// group. With 50 entries g is 10; at a = 23 buttons 0 and 1 get the full 14 segments, and with n =
// 2 the rest is 30 percent, or 4.2 segments, cut to 4. Without a current entry the last result
// stays.
void CGlobalMapDialog::UpdateCompletedBar() {
  if (!g_CurrentMiniGameEntry) return;
  const int a = g_MiniGameList.IndexOf(g_CurrentMiniGameEntry, true);
  const int g = CountUnlistedEntries(g_MiniGameList) / kLevels;
  // Without five counted entries there are no groups to measure: no bar.
  if (g == 0) {
    m_CompletedSegments = -1;
    return;
  }
  const int n = MiniGameGroupOf(a, g);
  if (m_HoveredButton < a / g) {
    m_CompletedSegments = kSegments;
    return;
  }
  const float done = float(a - g * n) / float(g) * 100.0f;
  // 0.14 maps 100 percent to 14 segments. The cap at 13 keeps a group still being played from
  // looking full.
  m_CompletedSegments = std::clamp(int(done * 0.14f), 0, kSegments - 1);
}

void CGlobalMapDialog::Render() {
  CXDialog::Render();
  if (!m_Cloud) return;
  for (int k = m_Level + 1; k <= 4; ++k)
    Draw(m_Cloud, kCloudPositions[size_t(k)].x, kCloudPositions[size_t(k)].y);
  Draw(m_Cloud, m_CloudPosition.x, m_CloudPosition.y);
  for (int part = 0; part <= m_Level; ++part)
    if (const std::vector<TPathPoint>* points = Part(part))
      for (const TPathPoint& point : *points) Draw(m_TinyDot, point.x, point.y);
  if (const std::vector<TPathPoint>* next = Part(m_Level + 1); next && !next->empty()) {
    // m_ShownDots has a fraction while it grows: 3.7 draws points 0 to 3 and puts m_Dot on point
    // 3. The clamp keeps the index inside the part.
    const int head = std::clamp(int(std::floor(m_ShownDots)), 0, int(next->size()) - 1);
    for (int i = 0; i <= head; ++i) Draw(m_TinyDot, (*next)[size_t(i)].x, (*next)[size_t(i)].y);
    Draw(m_Dot, (*next)[size_t(head)].x, (*next)[size_t(head)].y);
  }
  if (!m_Hovering || m_CompletedSegments < 0 || !m_CompletedBack || !m_CompletedBlue ||
      !m_CompletedRed || m_HoveredButton < 0)
    return;
  const engVector anchor = kBarAnchors[size_t(m_HoveredButton)];
  // With an anchor x of 230 left is 115, so the segments start at 148 and stand 28 apart. Four
  // blue ones put the red one at 260; with all 14 blue there is no red one.
  const float left = anchor.x - 115.0f;
  Draw(m_CompletedBack, left, anchor.y + 15.0f);
  for (int i = 0; i < m_CompletedSegments; ++i)
    Draw(m_CompletedBlue, left + 33.0f + 28.0f * float(i), anchor.y + 65.0f);
  if (m_CompletedSegments <= kSegments - 1)
    Draw(m_CompletedRed, left + 33.0f + 28.0f * float(m_CompletedSegments), anchor.y + 65.0f);
}

void CGlobalMapDialog::OnHelp() {
  if (auto* help = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(0, "help_global"))) help->Show();
}

void CGlobalMapDialog::OnMenu() { RequestSceneSwitch(kMainMenuScene, false); }
