// A broken copy of the bundled data and what it must make datacheck tell:
// each problem by file, element and a fragment of its message, in any order,
// and no more.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCheck.h"
#include "DataCopy.h"

// One text of a file of the copy replaced (its first occurrence).
struct TEdit {
  const char* file;
  const char* from;
  const char* to;
};

// The problems datacheck tells on a copy of the data with the edits made.
inline std::vector<TDataProblem> CheckBrokenCopy(const std::vector<TEdit>& edits) {
  const CDataCopy copy;
  for (const TEdit& edit : edits)
    if (!copy.Replace(edit.file, edit.from, edit.to))
      ADD_FAILURE() << "no \"" << edit.from << "\" in " << edit.file;
  return CheckDataFolder(copy.Root(), ENGINE_VFS_MODULE_PATH);
}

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
