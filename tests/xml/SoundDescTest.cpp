// The sound reference record as description files write it.
#include <gtest/gtest.h>

#include "XmlTestUtil.h"
#include "xml/SoundDesc.h"

namespace {

TEST(SoundDescRecord, MembersInFileOrderAllOptional) {
  TSoundDesc sound;
  ASSERT_TRUE(ReadText(
      "<sound><name>bell</name><loop>1</loop><period>1</period><period_min>0.5</period_min>"
      "<period_max>2</period_max></sound>",
      &sound));
  EXPECT_EQ(sound.name, "bell");
  EXPECT_TRUE(sound.loop);
  EXPECT_TRUE(sound.period);
  // 0.5 and 2 have exact binary forms, so plain equality is enough here.
  EXPECT_EQ(sound.period_min, 0.5f);
  EXPECT_EQ(sound.period_max, 2.0f);
  // Nothing is required, and a default record holds only zero values, so the element gets no
  // child.
  EXPECT_EQ(WriteCompact(TSoundDesc{}), "<r />");
}

}  // namespace
