#include "dialogs/RecordsDialog.h"

#include <utility>

#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/NumberFormat.h"
#include "engine/TextConvert.h"
#include "gui/Text.h"

bool CRecordsDialog::Init() {
  if (!CXDialog::Init()) return false;
  m_Num = dynamic_cast<CText*>(FindChild("num"));
  m_Name = dynamic_cast<CText*>(FindChild("name"));
  m_Rank = dynamic_cast<CText*>(FindChild("rank"));
  m_Score = dynamic_cast<CText*>(FindChild("score"));
  m_Time = dynamic_cast<CText*>(FindChild("left_time"));
  // The templates are drawn by the rows only.
  for (CText* text : {m_Num, m_Name, m_Rank, m_Score, m_Time})
    if (text) text->SetManualRender(true);
  return true;
}

void CRecordsDialog::Show() {
  CXDialog::Show();
  BuildRows();
}

void CRecordsDialog::BuildRows() {
  m_Rows.clear();
  for (const auto& [name, profile] : g_ProfileManager.GetProfiles()) {
    // A copy: reading the save merges it into the progress, which stays
    // the player's own.
    TProfile copy = profile;
    // Without a save (or with one that cannot be read) the stored score counts.
    static_cast<void>(copy.LoadSave());
    TRow row;
    row.name = name;
    static_cast<void>(Utf8ToWide(copy.GetRankName(), row.rank));  // a bad byte shows as is
    row.scoreValue = copy.score;
    row.score = FormatThousands(copy.score);
    row.seconds = int(copy.progress.play_time);
    m_Rows.push_back(std::move(row));
  }
  // Neighbours swap only when the first scores less, so equal scores keep
  // their name order.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 1; i < m_Rows.size(); ++i)
      if (m_Rows[i - 1].scoreValue < m_Rows[i].scoreValue) {
        std::swap(m_Rows[i - 1], m_Rows[i]);
        swapped = true;
      }
  }
  for (size_t i = 0; i < m_Rows.size(); ++i) m_Rows[i].place = FormatTwoDigits(int(i) + 1);
}

void CRecordsDialog::Render() {
  CXDialog::Render();
  if (!IsVisible() || !m_Num || !m_Name || !m_Rank || !m_Score) return;
  for (size_t k = 0; k < ShownRows(); ++k) {
    const TRow& row = m_Rows[k];
    const std::pair<CText*, std::u16string> cells[] = {
        {m_Num, row.place},
        {m_Name, row.name},
        {m_Rank, row.rank},
        {m_Score, row.score},
        {m_Time, FormatHms(row.seconds)},
    };
    const float down = (kRowTops[k] - kRowTops[0]) * GetScale();
    for (const auto& [text, value] : cells) {
      if (!text) continue;
      const engVector home = text->GetPos();
      text->PlaceAt(home + engVector{0.0f, down});
      text->SetText(value);
      text->Render();
      text->PlaceAt(home);
    }
  }
}
