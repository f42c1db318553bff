// The records dialog ("records"): every player by score, best first, drawn
// by moving one set of template texts ("num", "name", "rank", "score",
// "left_time") down ten ruled rows. The players' saves are read into
// copies: the table changes no one's progress.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gui/XDialog.h"

class CText;

class CRecordsDialog : public CXDialog {
 public:
  // The rows' tops; each row draws the templates moved down from the first.
  static constexpr std::array<float, 10> kRowTops = {122, 153, 183, 213, 244,
                                                     276, 306, 337, 370, 402};

  struct TRow {
    std::u16string name, rank, place, score;
    int32_t scoreValue = 0;
    int seconds = 0;
  };

  bool Init() override;
  // The rows built again from every player's save.
  void Show() override;
  // The dialog, then the best ten rows (numbered 01 to 10).
  void Render() override;

  const std::vector<TRow>& GetRows() const { return m_Rows; }
  // Rows 0..9 of the order; fewer with fewer players.
  size_t ShownRows() const { return std::min<size_t>(m_Rows.size(), kRowTops.size()); }

 private:
  void BuildRows();

  std::vector<TRow> m_Rows;
  CText* m_Num = nullptr;
  CText* m_Name = nullptr;
  CText* m_Rank = nullptr;
  CText* m_Score = nullptr;
  CText* m_Time = nullptr;
};
