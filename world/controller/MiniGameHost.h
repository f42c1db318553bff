// The content of the stand-alone mini-game scene (GUI layer 0): loads one
// mini-game entry's resources and scene, sets up the screen around it and
// answers the buttons Go, Stop, Refresh and Help.
#pragma once

#include <cstdint>
#include <set>

#include "world/MiniGameList.h"

class CBaseGui;
class engResourceSet;
struct TMiniGameEntry;

class CMiniGameHost {
 public:
  CMiniGameHost() = default;
  virtual ~CMiniGameHost();
  CMiniGameHost(const CMiniGameHost&) = delete;
  CMiniGameHost& operator=(const CMiniGameHost&) = delete;

  virtual void SetResourceManager(engResourceSet* set) { resources = set; }
  virtual void BindButtons();
  // Takes the text controls and starts the list's first entry.
  virtual void Enter();
  void StartEntry(TMiniGameEntry* entry, bool showHelp, bool fromSavedCopy, bool useChosen);
  void ShowHelpTexts(bool show);
  virtual void Update(float dt);
  virtual void Render();
  // Stores the current entry's state unless a run was started with Go.
  virtual void Leave();

  // The scene veils itself while this is 1 (a restart is pending).
  virtual int GetState() const { return phase; }

  void OnGo();
  void OnStop();
  void OnRefresh();
  void OnHelp();
  void OnHelpClose();

  uint8_t started = 0;
  CBaseGui* time_widget = nullptr;
  CBaseGui* score_widget = nullptr;
  CBaseGui* level_widget = nullptr;
  int phase = 0;                        // 1: restart from the saved copy at the next update
  engResourceSet* resources = nullptr;  // the scene's, not owned
  TMiniGameEntry* last_started_entry = nullptr;

 private:
  // The registry fields the last entry load created; the next load removes
  // them, so a restart never adds a second copy of the scene.
  std::set<int> m_EntryFields;
};
