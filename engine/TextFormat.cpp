/*
 * Formats text into short-lived rotating buffers or owned strings, and narrows UTF-16 units to
 * bytes.
 */
#include "engine/TextFormat.h"

#include <array>
#include <cstdarg>
#include <cstdio>

const char* FormatText(const char* format, ...) {
  // Per thread, so the loader thread and the main thread never share a slot.
  thread_local std::array<std::array<char, 4096>, 16> ring;
  thread_local size_t next = 0;
  char* buffer = ring[next].data();
  next = (next + 1) % ring.size();
  // A null format thus returns an empty string, not the slot's old text.
  buffer[0] = '\0';
  if (!format) return buffer;
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, ring[0].size(), format, args);
  va_end(args);
  return buffer;
}

std::string WideToNarrowTruncate(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (char16_t unit : text) narrow.push_back(static_cast<char>(unit & 0xFF));
  return narrow;
}

std::string FormatTextV(const char* format, va_list args) {
  // Measuring uses up an argument list, so it works on a copy and leaves args for the second pass.
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  // The extra byte is the string's own terminator.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}
