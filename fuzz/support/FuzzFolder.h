// A folder of the harness's own for readers that take files by path: made
// once per process under the temporary folder, removed at exit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

const std::filesystem::path& FuzzFolder();

// Writes the bytes to the named file in the folder and returns its path.
std::filesystem::path WriteFuzzFile(const std::string& name, std::span<const uint8_t> bytes);

// Splits an input at its first NUL: the bytes before it are written to the
// named file (a description), those after it are returned (a state text to
// apply over it; empty without a NUL).
std::string WriteFuzzFileBeforeNul(const std::string& name, std::span<const uint8_t> bytes);
