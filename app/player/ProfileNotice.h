// What the player is told about their files besides the log: a file that
// could not be read and was kept aside, or a folder in which nothing can be
// saved (told once a run). Raised by the player-file code on any thread; the
// main menu shows the notices one at a time (app/ProfileNoticeDialog.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

enum class PlayerFileKind { Profile, Save, OptionsCfg };

// A file of that kind could not be read and was kept as keptAs (a file name).
void NoticeDamagedFile(PlayerFileKind kind, std::string_view keptAs);

// Logs that path cannot be written and why; the first call of a run also
// tells the player that progress cannot be saved in path's folder (path
// itself when it is a folder that could not be made).
void ReportCannotWrite(const std::filesystem::path& path, std::string_view reason,
                       bool isFolder = false);

// Forgets the notices and the once-a-run mark; start-up calls it.
void ResetPlayerNotices();

bool HasPlayerNotice();
// The oldest notice not yet taken, as the player reads it: the translation
// table's text (a built-in English one when the table has none) with its
// "{file}", "{folder}" and "{reason}" filled in; empty when none is left.
[[nodiscard]] std::u16string TakePlayerNotice();
