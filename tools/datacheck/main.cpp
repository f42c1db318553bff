// datacheck: checks a data folder and prints each problem as
// "file: element: message"; exits 1 when there is any.
//
//   datacheck DATA_FOLDER [VFS_MODULE]
#include <cstdio>
#include <cstdlib>

#include "DataCheck.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: datacheck DATA_FOLDER [VFS_MODULE]\n");
    return 2;
  }
  const std::string module = argc == 3 ? argv[2] : DATACHECK_VFS_MODULE;
  const std::vector<TDataProblem> problems = CheckDataFolder(argv[1], module);
  std::fputs(DescribeProblems(problems).c_str(), stdout);
  if (!problems.empty()) std::printf("%zu problem(s)\n", problems.size());
  return problems.empty() ? 0 : 1;
}
