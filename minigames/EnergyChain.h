// The energy chain (type code 31): a press turns a link to its next
// picture; current flows from the source to every link or target whose
// picture touches the powering one's where a connector touches both, and
// lights those connectors. Powering a target solves the chain for good. It
// always starts afresh: nothing is saved and no restore is taken.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "minigames/OpenSafeGame.h"

class CEnergyChain : public COpenSafeGame {
 public:
  // Element roles by mutex.
  static constexpr int kLink = 0, kSource = 1, kTarget = 2, kConnector = 3;
  static constexpr float kOverlapAlpha = 0.2f;
  // More elements than any circuit needs.
  static constexpr size_t kMaxElements = 1024;

  CEnergyChain();

  // The safe's frame, then the current; a powered target completes.
  void Update(float dt) override;  // 4
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* /*record*/, bool /*replay*/) override {
    return RefuseRestore();
  }                                                                       // 37
  std::string SaveState() override { return SaveNoState(); }              // 77
  bool LoadState(const char* text) override { return RefuseLoad(text); }  // 78
  // The safe's load; false (logged with the file and the element) for an
  // element whose first_state is not one of its pictures, a connector with
  // fewer than two pictures, a chain without a source or with more than
  // kMaxElements elements.
  bool LoadDescription(const char* path) override;  // 83
  // Whether a target has been powered: the completed flag of the chain,
  // kept apart so that the field base's own answer never stands for it.
  bool IsSolved() override { return target_lit; }  // 88
  // Only links turn.
  bool IsElementSelectable(int index) override;  // 90

  // Clears the power and the connectors and lets the current run from the
  // first source.
  void RecomputePower();
  // Depth first from the element: each link or target not reached yet whose
  // picture touches it through a connector is powered and goes on.
  void Propagate(size_t from);
  // Whether the two elements' current pictures overlap (alpha above 0.2,
  // unturned, each at its position less its hot spot).
  bool Overlap(const TSpriteStates& a, const TSpriteStates& b) const;

  std::vector<bool> reached;
  bool target_lit = false;

 private:
  // Overlap of elements i and j at the pictures they show now. Places never
  // move, so each answer is remembered by the two elements and pictures.
  bool Touch(size_t i, size_t j);
  std::unordered_map<uint64_t, bool> m_Known;
};
