/*
 * The message is formatted once and passed on through "%s", so a percent sign in a path or name
 * isn't read as a format.
 */
#include "app/player/ProfileLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/TextFormat.h"

void LogProfileError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatTextV(format, args);
  va_end(args);
  if (g_Engine)
    g_Engine->System_LogRefusal("%s", text.c_str());
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}
