// The built data as the program sees it: the data root, the file system
// module, a started engine and the animation list; the registry and the
// animations are emptied afterwards.
#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "media/AnimationLibrary.h"
#include "platform/files/DataRoot.h"
#include "platform/modules/VfsModule.h"
#include "world/WorldObjectRegistry.h"

class BuiltData : public testing::Test {
 protected:
  BuiltData() {
    SetDataRoot(ENGINE_BUILD_DIR);
    m_Module = LoadVfsModule(ENGINE_VFS_MODULE_PATH, ENGINE_BUILD_DIR);
    m_Engine = GetEngineInterface(ENGINE_VERSION);
    m_Previous = std::exchange(g_Engine, m_Engine);
    m_Engine->System_SetLoadHook(STATE_RESOURCE_LOAD_FUNC, VfsReadFile);
    m_Engine->System_SetFreeHook(STATE_RESOURCE_FREE_FUNC, VfsFreeFile);
    m_Engine->System_SetStateBool(STATE_WINDOWED, true);
    m_Engine->System_SetStateBool(STATE_USE_SOUND, false);
    m_Started = m_Engine->System_Initiate();
    if (m_Started) g_AnimationLibrary.Init();
  }
  ~BuiltData() override {
    g_WorldObjectRegistry.DeleteAllFields();
    g_WorldObjectRegistry.Clear();
    g_AnimationLibrary.FreeAllResources();
    if (m_Started) m_Engine->System_Finish();
    m_Engine->Interface_Release();
    g_Engine = m_Previous;
    if (m_Module) UnloadVfsModule();
    SetDataRoot({});
  }
  void SetUp() override {
    ASSERT_TRUE(m_Module);
    ASSERT_TRUE(m_Started);
  }
  bool Started() const { return m_Started; }

 private:
  bool m_Module = false;
  bool m_Started = false;
  Engine_Impl* m_Engine = nullptr;
  Engine_Impl* m_Previous = nullptr;
};
