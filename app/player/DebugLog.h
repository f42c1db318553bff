// The opt-in debug log: with the command-line word "log_adv" each event
// appends one line to "debug_adv.log" in the working folder.
#pragma once

#include <string_view>

// Set by the "log_adv" switch; nothing is written while it is clear.
extern bool g_DebugLogEnabled;

// Appends "hour:minute:second.milliseconds : , message \n" (local time, the
// message as UTF-8) while g_DebugLogEnabled is set and the file opens.
void WriteDebugLogLine(std::u16string_view message);
