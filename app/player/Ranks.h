// The rank table: titles a profile earns by its total score, read from
// "Data/Scripts/Game/RankProfiles.xml".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TiXmlDocument;

struct TRankDesc {
  std::string Name;
  int32_t MinScores = 0;  // the lowest total score that earns the rank
};

// Replaces ranks with the "Rank" children (those with both "Name" and
// "MinScores"; the number read like atoi) of the document's first "Ranks"
// element, sorted by MinScores with equal ones kept in file order. False,
// with ranks empty, when there is no "Ranks" element.
[[nodiscard]] bool ReadRankList(const TiXmlDocument& document, std::vector<TRankDesc>& ranks);

// The rank of the highest threshold the score reaches (the later of equal
// thresholds); null when the score is below all or there are none.
const TRankDesc* FindRankForScore(const std::vector<TRankDesc>& ranks, int32_t score);
