// A binding's first use on two threads at once builds its member list once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

#include "XmlTestUtil.h"
#include "xml/XmlBinding.h"

namespace {

std::atomic<int> g_Builds{0};

struct TSlowToBind {
  int a = 0;
  int b = 0;
  bool operator==(const TSlowToBind&) const = default;
  static void BindMembers(MemberTiXmlBinding<TSlowToBind>& b) {
    ++g_Builds;
    b.Required("a", &TSlowToBind::a);
    // Widen the window in which a second thread would find a half-built list.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    b.Required("b", &TSlowToBind::b);
  }
};

TEST(BindingFirstUse, TwoThreadsShareOneCompleteBinding) {
  std::latch start(2);
  const TiXmlBinding<TSlowToBind>* seen[2] = {};
  TSlowToBind read[2];
  bool ok[2] = {};
  auto work = [&](int i) {
    start.arrive_and_wait();
    seen[i] = GetBinding<TSlowToBind>();
    ok[i] = ReadText("<r><a>1</a><b>2</b></r>", &read[i]);
  };
  std::thread first(work, 0), second(work, 1);
  first.join();
  second.join();
  EXPECT_EQ(g_Builds.load(), 1);
  EXPECT_EQ(seen[0], seen[1]);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(ok[i]);
    EXPECT_EQ(read[i], (TSlowToBind{1, 2}));
  }
  EXPECT_EQ(static_cast<const MemberTiXmlBinding<TSlowToBind>*>(seen[0])->Members().size(), 2u);
}

}  // namespace
