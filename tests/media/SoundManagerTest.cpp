// The sound manager's play and channel calls over a recording engine.
#include <gtest/gtest.h>

#include "support/SoundEngineDouble.h"

namespace {

class SoundManagerPlay : public testing::Test {
 protected:
  void SetUp() override {
    manager.Init();
    manager.AddSoundSetting("door", "Sounds/door.wav");
  }
  SoundEngineDouble engine;
  CSoundManager manager;
};

TEST_F(SoundManagerPlay, UnknownNamePlaysNothing) {
  EXPECT_EQ(manager.Play("window", false, 50, true), -1);
  EXPECT_EQ(manager.Play(nullptr, false, 50, true), -1);
  EXPECT_TRUE(engine.loads.empty());
  EXPECT_TRUE(engine.plays.empty());
}

TEST_F(SoundManagerPlay, LoadsOnFirstPlayOnlyAndRecordsChannels) {
  const int first = manager.Play("door", false, 40, true);
  const int second = manager.Play("door", true, 60, true);
  EXPECT_EQ(engine.loads, std::vector<std::string>{"Sounds/door.wav"});
  ASSERT_EQ(engine.plays.size(), 2u);
  EXPECT_EQ(engine.plays[1].volume, 60);
  EXPECT_TRUE(engine.plays[1].loop);
  EXPECT_TRUE(manager.HoldsChannel(first));
  EXPECT_TRUE(manager.HoldsChannel(second));
  manager.StopChannel(first);
  EXPECT_FALSE(manager.HoldsChannel(first));
  EXPECT_EQ(engine.stopped, std::vector<engChannel>{static_cast<engChannel>(first)});
}

TEST_F(SoundManagerPlay, NoChannelIsAskedOnceMoreWithoutTheFreshFlag) {
  engine.noChannels = true;
  EXPECT_EQ(manager.Play("door", false, 40, true), 0);
  ASSERT_EQ(engine.plays.size(), 2u);
  EXPECT_TRUE(engine.plays[0].onlyNew);
  EXPECT_FALSE(engine.plays[1].onlyNew);
  EXPECT_FALSE(manager.HoldsChannel(0));
}

TEST_F(SoundManagerPlay, FadeOutNeedsAProfile) {
  manager.FadeOutChannel(5);
  EXPECT_TRUE(manager.IsFadingOut(5));
  SoundEngineDouble::SetProfile(false);
  manager.FadeOutChannel(6);
  EXPECT_FALSE(manager.IsFadingOut(6));
}

}  // namespace
