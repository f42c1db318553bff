/*
 * Formats a message of whatever length in two passes, one to measure and one to write, then hands
 * it to the engine's log or, without an engine, to stderr.
 */
#include "app/ProfileLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"

void LogProfileError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring pass uses up its argument list, so the writing pass needs its own.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  if (g_Engine)
    g_Engine->System_LogRefusal("%s", text.c_str());
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}
