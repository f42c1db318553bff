// Makes a test's engine the one GetEngineInterface hands out, with a single
// reference standing for the test's own, and puts back the engine and count
// from before when it goes.
#pragma once

#include "engine/Engine_Impl.h"

class EngineInstallation {
 public:
  explicit EngineInstallation(Engine_Impl* engine)
      : m_SavedInstance(g_EngineInstance), m_SavedCount(g_EngineRefCount) {
    g_EngineInstance = engine;
    g_EngineRefCount = 1;
  }
  ~EngineInstallation() {
    g_EngineInstance = m_SavedInstance;
    g_EngineRefCount = m_SavedCount;
  }
  EngineInstallation(const EngineInstallation&) = delete;
  EngineInstallation& operator=(const EngineInstallation&) = delete;

 private:
  Engine_Impl* m_SavedInstance;
  int m_SavedCount;
};
