#include <gtest/gtest.h>

#include "engine/Engine_Impl.h"

TEST(EngineObject, OnlyVersion0x180GivesTheEngine) {
  EXPECT_EQ(GetEngineInterface(0x17F), nullptr);
  Engine_Impl* first = GetEngineInterface(0x180);
  Engine_Impl* second = GetEngineInterface(0x180);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  first->Interface_Release();
  EXPECT_EQ(g_EngineInstance, second);
  second->Interface_Release();
  EXPECT_EQ(g_EngineInstance, nullptr);
}
