// A player file that cannot be read is kept beside itself, under a name the
// game never reads ("<name>.damaged-<n>"), before anything new is written in
// its place.
#pragma once

#include <filesystem>
#include <string_view>

#include "app/player/ProfileNotice.h"

// Whether a file name is such a copy: it ends in ".damaged-" and digits.
bool IsDamagedCopyName(std::string_view fileName);

// Renames file to the first free "<file>.damaged-<n>" (n from 1; an existing
// entry is never replaced), logs "<file> refused: <reason>; kept as <copy>"
// and tells the player (NoticeDamagedFile). Returns the copy's path; empty
// when nothing is there, when file is no regular file (logged) or could not
// be moved (logged with the system's reason), and the file is then left
// where it is.
std::filesystem::path KeepDamagedFile(const std::filesystem::path& file, std::string_view reason,
                                      PlayerFileKind kind);
