/*
 * Builds the rank table from XML and looks up a rank in it; the lookup relies on the ascending
 * order that ReadRankList leaves.
 */
#include "app/player/Ranks.h"

#include <tinyxml.h>

#include <algorithm>

#include "engine/LeadingNumber.h"

bool ReadRankList(const TiXmlDocument& document, std::vector<TRankDesc>& ranks) {
  ranks.clear();
  const TiXmlElement* list = document.FirstChildElement("Ranks");
  if (!list) return false;
  for (const TiXmlElement* rank = list->FirstChildElement("Rank"); rank;
       rank = rank->NextSiblingElement("Rank")) {
    const TiXmlElement* name = rank->FirstChildElement("Name");
    const TiXmlElement* minScores = rank->FirstChildElement("MinScores");
    if (!name || !minScores) continue;
    const char* title = name->GetText();
    // GetText gives null for an empty element, from which a std::string must not be built.
    ranks.push_back({title ? title : "", LeadingInt(minScores->GetText())});
  }
  std::stable_sort(ranks.begin(), ranks.end(), [](const TRankDesc& a, const TRankDesc& b) {
    return a.MinScores < b.MinScores;
  });
  return true;
}

const TRankDesc* FindRankForScore(const std::vector<TRankDesc>& ranks, int32_t score) {
  // Backwards from the highest threshold: with 0, 100 and 500, a score of 250 passes over 500 and
  // stops at 100.
  for (auto rank = ranks.rbegin(); rank != ranks.rend(); ++rank)
    if (rank->MinScores <= score) return &*rank;
  return nullptr;
}
