/*
 * Checks how the current profile is chosen: null with no profiles, the named one if present,
 * otherwise the first by name, so Ann although Bob was added first.
 */
#include <gtest/gtest.h>

#include "app/ProfileManager.h"

TEST(ProfileManager, CurrentFallsBackToFirstNameAndNullWhenEmpty) {
  CProfileManager manager;
  EXPECT_EQ(manager.GetCurrentProfile(), nullptr);
  TProfile bob;
  bob.name = u"Bob";
  TProfile ann;
  ann.name = u"Ann";
  manager.AddProfile(bob);
  manager.AddProfile(ann);
  manager.SetCurrentName(u"Nobody");
  ASSERT_NE(manager.GetCurrentProfile(), nullptr);
  EXPECT_EQ(manager.GetCurrentProfile()->name, u"Ann");
  manager.SetCurrentName(u"Bob");
  EXPECT_EQ(manager.GetCurrentProfile()->name, u"Bob");
}
