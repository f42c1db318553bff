/*
 * Formats one timestamped line per call and appends it to the log, doing nothing while the switch
 * is clear.
 */
#include "app/player/DebugLog.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/TextConvert.h"
#include "engine/TextFormat.h"

bool g_DebugLogEnabled = false;

void WriteDebugLogLine(std::u16string_view message) {
  if (!g_DebugLogEnabled) return;
  // Opening and closing the file for each message means a line is out of the stdio buffer before
  // the function returns.
  FILE* file = std::fopen("debug_adv.log", "a+");
  if (!file) return;
  std::string text;
  WideToUtf8(message, text);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // Integer division turns nanoseconds into milliseconds without padding: 7,500,000 ns prints as
  // 7, not 007.
  std::fputs(FormatText("%d:%d:%d.%d : , %s \n", local.tm_hour, local.tm_min, local.tm_sec,
                        static_cast<int>(now.tv_nsec / 1000000), text.c_str()),
             file);
  std::fclose(file);
}
