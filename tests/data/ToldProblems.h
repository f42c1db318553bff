// What a broken copy of the data must make datacheck tell: each problem by
// file, element and a fragment of its message, in any order, and no more.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"

struct TTold {
  std::string file, element, fragment;
};

inline void ExpectToldExactly(const std::vector<TDataProblem>& problems,
                              const std::vector<TTold>& told) {
  EXPECT_EQ(problems.size(), told.size()) << DescribeProblems(problems);
  for (const TTold& expected : told) {
    bool found = false;
    for (const TDataProblem& p : problems)
      found = found || (p.file == expected.file && p.element == expected.element &&
                        p.message.find(expected.fragment) != std::string::npos);
    EXPECT_TRUE(found) << expected.file << ": " << expected.element << ": " << expected.fragment
                       << "\nwas told:\n"
                       << DescribeProblems(problems);
  }
}
