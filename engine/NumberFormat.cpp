/*
 * Turns integers into UTF-16 text by formatting with FormatWideText and then adjusting the result:
 * commas are inserted from the right, and clock forms are joined from zero-padded parts.
 */
#include "engine/NumberFormat.h"

#include "engine/WideFormat.h"

std::u16string FormatThousands(int value) {
  std::u16string text = FormatWideText(u"%d", value);
  // Group the digits only, so a sign never gets a comma after it.
  const size_t first = (!text.empty() && text[0] == u'-') ? 1 : 0;
  if (text.size() - first > 3) {
    int counter = 0;
    // Walks from the last digit, so an insert shifts only digits already counted: 1234567 becomes
    // 1234,567 and then 1,234,567. The pos != first test keeps a comma from leading 100000.
    for (size_t pos = text.size(); pos-- > first;) {
      if (++counter == 3 && pos != first) {
        text.insert(pos, 1, u',');
        counter = 0;
      }
    }
  }
  return text;
}

std::u16string FormatTwoDigits(int value) {
  std::u16string text = FormatWideText(u"%d", value);
  if (text.size() == 1) text = FormatWideText(u"0%ls", text.c_str());
  return text;
}

std::u16string FormatHms(int seconds) {
  const int hours = seconds / 3600;
  const int rest = seconds - 3600 * hours;
  const int minutes = rest / 60;
  const int secs = rest - 60 * minutes;
  return FormatWideText(u"%ls:%ls:%ls", FormatTwoDigits(hours).c_str(),
                        FormatTwoDigits(minutes).c_str(), FormatTwoDigits(secs).c_str());
}

std::u16string FormatMs(int seconds) {
  return FormatWideText(u"%ls:%ls", FormatTwoDigits(seconds / 60).c_str(),
                        FormatTwoDigits(seconds % 60).c_str());
}
