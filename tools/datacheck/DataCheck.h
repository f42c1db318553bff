// Checks a data folder: reads every file start-up and the menus use through
// the project's own readers and follows the names they give to the files,
// sprites, fonts, sounds, movies and effects those names must exist as.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct TDataProblem {
  std::string file;     // data name of the file holding the reference
  std::string element;  // the element or declaration
  std::string message;
};

// The problems, one "file: element: message" line each.
[[nodiscard]] std::string DescribeProblems(const std::vector<TDataProblem>& problems);

// The problems found in the data folder, in the order the files are read.
// Needs the file system module at modulePath; the folder becomes the data root.
[[nodiscard]] std::vector<TDataProblem> CheckDataFolder(const std::filesystem::path& root,
                                                        const std::string& modulePath);
