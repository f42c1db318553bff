/*
 * Formats UTF-16 text in the manner of printf. Run walks the format, Parse turns a % sequence into
 * a Directive, and Convert picks the method that reads the argument and appends the result to
 * m_Out. Numbers go through snprintf, while characters and strings are cut and padded here.
 * Arguments come from one va_list in the order of the directives, so each read must match the type
 * the caller passed, or the later ones go astray. The pointer-returning functions at the end keep
 * their results in a ring of strings per thread, which later calls overwrite.
 */
#include "engine/WideFormat.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <type_traits>

#include "engine/TextConvert.h"

namespace {

enum class Length { None, Char, Short, Long, LongLong, Size, Max, PtrDiff, LongDouble };

// One parsed % sequence. A width or precision of -1 means not given, which differs from 0:
// precision 0 cuts a string to nothing.
struct Directive {
  std::string flags;
  int width = -1;
  int precision = -1;
  Length length = Length::None;
  const char* lengthText = "";  // as written, for the C library
  char16_t conversion = 0;
};

// The "C" locale for floating-point conversions, whatever the process locale.
locale_t CLocale() {
  // Initialised once, even when threads race to it, and never freed, so the returned locale stays
  // valid.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Widths and precisions are cut to this: no text of the game comes near it,
// and a format from data cannot make a result of gigabytes.
constexpr int kMaxField = 65536;

// Leaves p on the first character that is not a digit and gives 0 when there are none, so "%.f"
// means precision 0. Capping after each digit keeps a long run of digits from overflowing.
int ReadNumber(const char16_t*& p) {
  long long value = 0;
  while (IsDigit(*p)) {
    value = value * 10 + (*p++ - u'0');
    if (value > INT_MAX) value = INT_MAX;
  }
  return static_cast<int>(value);
}

class Formatter {
 public:
  // Working on a copy leaves the caller's va_list where it was. The copy needs exactly one va_end,
  // which is why the class cannot be copied.
  Formatter(const char16_t* format, va_list args) : m_Format(format) { va_copy(m_Args, args); }
  ~Formatter() { va_end(m_Args); }
  Formatter(const Formatter&) = delete;
  Formatter& operator=(const Formatter&) = delete;

  std::u16string Run() {
    if (!m_Format) return m_Out;
    const char16_t* p = m_Format;
    while (*p) {
      if (*p != u'%') {
        m_Out.push_back(*p++);
        continue;
      }
      const char16_t* start = p++;
      if (*p == u'%') {
        m_Out.push_back(u'%');
        ++p;
        continue;
      }
      Directive directive;
      if (!Parse(p, directive)) {
        m_Out.append(start, p);  // unknown or unfinished: copied as written
        continue;
      }
      Convert(directive);
    }
    // The text is moved out of the member, so a Formatter serves for one Run.
    return std::move(m_Out);
  }

 private:
  // p advances even on failure, so that Run can copy everything from the % up to it. A star met
  // before the failure has already used up its argument.
  bool Parse(const char16_t*& p, Directive& directive) {
    for (; *p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0'; ++p) {
      directive.flags.push_back(static_cast<char>(*p));
    }
    if (*p == u'*') {
      ++p;
      const int width = va_arg(m_Args, int);
      // A negative width argument means left-aligned: -8 gives the flag '-' and width 8. INT_MIN
      // has no positive counterpart in int, so it becomes INT_MAX, which the cap below cuts.
      if (width < 0) {
        directive.flags.push_back('-');
        directive.width = width == INT_MIN ? INT_MAX : -width;
      } else {
        directive.width = width;
      }
    } else if (IsDigit(*p)) {
      directive.width = ReadNumber(p);
    }
    if (*p == u'.') {
      ++p;
      if (*p == u'*') {
        ++p;
        const int precision = va_arg(m_Args, int);
        // A negative precision argument counts as not given.
        directive.precision = precision < 0 ? -1 : precision;
      } else {
        directive.precision = ReadNumber(p);
      }
    }
    // std::min lets -1 through, so "not given" survives the cap.
    directive.width = std::min(directive.width, kMaxField);
    directive.precision = std::min(directive.precision, kMaxField);
    ParseLength(p, directive);
    if (*p && std::u16string_view(u"diuoxXeEfFgGcCsS").find(*p) != std::u16string_view::npos) {
      directive.conversion = *p++;
      return true;
    }
    // The character that does not fit is taken too, so "%5q" comes out as those three characters.
    // At the end of the format p stays on the terminator, which ends Run's loop.
    if (*p) ++p;
    return false;
  }

  static void ParseLength(const char16_t*& p, Directive& directive) {
    auto take = [&](Length length, const char* text) {
      directive.length = length;
      directive.lengthText = text;
      p += std::char_traits<char>::length(text);
    };
    // Double letters are tested before single ones; otherwise the second h of "hh" would be taken
    // for the conversion. p[1] is read only once p[0] has matched, so never past the terminator.
    if (p[0] == u'h' && p[1] == u'h') {
      take(Length::Char, "hh");
    } else if (p[0] == u'h') {
      take(Length::Short, "h");
    } else if (p[0] == u'l' && p[1] == u'l') {
      take(Length::LongLong, "ll");
    } else if (p[0] == u'l') {
      take(Length::Long, "l");
    } else if (p[0] == u'z') {
      take(Length::Size, "z");
    } else if (p[0] == u'j') {
      take(Length::Max, "j");
    } else if (p[0] == u't') {
      take(Length::PtrDiff, "t");
    } else if (p[0] == u'L') {
      take(Length::LongDouble, "L");
    }
  }

  void Convert(const Directive& directive) {
    switch (directive.conversion) {
      case u'd':
      case u'i':
        return Signed(directive);
      case u'u':
      case u'o':
      case u'x':
      case u'X':
        return Unsigned(directive);
      case u'e':
      case u'E':
      case u'f':
      case u'F':
      case u'g':
      case u'G':
        return Floating(directive);
      case u'c':
      case u'C':
        return Character(directive);
      default:
        return String(directive);
    }
  }

  // Numbers are printed by the C library from the same directive, which is
  // plain ASCII, then widened.
  template <typename T>
  void Number(const Directive& directive, T value) {
    // snprintf reads value according to this rebuilt format, so callers must pass a T that agrees
    // with lengthText and the conversion.
    std::string format(1, '%');
    format.append(directive.flags);
    if (directive.width >= 0) format.append(std::to_string(directive.width));
    if (directive.precision >= 0) {
      format.push_back('.');
      format.append(std::to_string(directive.precision));
    }
    format.append(directive.lengthText);
    format.push_back(static_cast<char>(directive.conversion));
    std::array<char, 128> small{};
    int n = std::snprintf(small.data(), small.size(), format.c_str(), value);
    if (n < 0) return;
    if (static_cast<size_t>(n) < small.size()) {
      m_Out.append(small.data(), small.data() + n);
      return;
    }
    // snprintf returns the full length even when the text was cut, so one more pass is enough: 200
    // characters need 201 bytes with the terminator.
    std::string large(static_cast<size_t>(n) + 1, '\0');
    n = std::snprintf(large.data(), large.size(), format.c_str(), value);
    if (n > 0) m_Out.append(large.data(), large.data() + n);
  }

  void Signed(Directive directive) {
    switch (directive.length) {
      case Length::Long:
        return Number(directive, va_arg(m_Args, long));
      case Length::LongLong:
      case Length::LongDouble:
        // L on an integer is treated as ll, and the text has to change with it to match the long
        // long read here.
        directive.lengthText = "ll";
        return Number(directive, va_arg(m_Args, long long));
      case Length::Size:
        return Number(directive, va_arg(m_Args, std::make_signed_t<size_t>));
      case Length::Max:
        return Number(directive, va_arg(m_Args, intmax_t));
      case Length::PtrDiff:
        return Number(directive, va_arg(m_Args, ptrdiff_t));
      default:
        // char and short arrive promoted to int, so hh and h read an int as well. Their length
        // text stays in the format and makes snprintf narrow the value: "%hhd" with 300 prints 44.
        return Number(directive, va_arg(m_Args, int));
    }
  }

  // Mirrors Signed with the unsigned types; here too h and hh read a promoted argument and leave
  // the narrowing to snprintf.
  void Unsigned(Directive directive) {
    switch (directive.length) {
      case Length::Long:
        return Number(directive, va_arg(m_Args, unsigned long));
      case Length::LongLong:
      case Length::LongDouble:
        directive.lengthText = "ll";
        return Number(directive, va_arg(m_Args, unsigned long long));
      case Length::Size:
        return Number(directive, va_arg(m_Args, size_t));
      case Length::Max:
        return Number(directive, va_arg(m_Args, uintmax_t));
      case Length::PtrDiff:
        return Number(directive, va_arg(m_Args, std::make_unsigned_t<ptrdiff_t>));
      default:
        return Number(directive, va_arg(m_Args, unsigned int));
    }
  }

  void Floating(Directive directive) {
    // uselocale affects the calling thread only, and the previous locale must be put back before
    // returning. Without the switch, a locale with a decimal comma would print "1,5" for 1.5.
    const locale_t previous = uselocale(CLocale());
    if (directive.length == Length::LongDouble) {
      Number(directive, va_arg(m_Args, long double));
    } else {
      // A float argument arrives as a double, so every length but L reads a double.
      directive.lengthText = "";  // %lf is the same as %f
      Number(directive, va_arg(m_Args, double));
    }
    uselocale(previous);
  }

  // %c and %lc take a UTF-16 unit, %C and %hc a narrow character.
  void Character(const Directive& directive) {
    const bool narrow = directive.length == Length::Short ||
                        (directive.conversion == u'C' && directive.length != Length::Long);
    // A char or char16_t passed through "..." arrives as an int, so one read serves both kinds.
    const int value = va_arg(m_Args, int);
    char16_t unit = static_cast<char16_t>(value);
    if (narrow) {
      const auto byte = static_cast<unsigned char>(value);
      // A single byte from 0x80 up is not a whole UTF-8 character, so the replacement character
      // stands in for it.
      unit = byte < 0x80 ? byte : u'\uFFFD';
    }
    Pad(directive, std::u16string_view(&unit, 1));
  }

  // %s, %ls and %lS take UTF-16 text; %S and %hs take UTF-8 text.
  void String(const Directive& directive) {
    const bool narrow = directive.length == Length::Short ||
                        (directive.conversion == u'S' && directive.length != Length::Long);
    std::u16string text;
    if (narrow) {
      const char* value = va_arg(m_Args, const char*);
      if (value) {
        Utf8ToWide(value, text);
      } else {
        text = u"(null)";
      }
    } else {
      const char16_t* value = va_arg(m_Args, const char16_t*);
      text = value ? value : u"(null)";
    }
    std::u16string_view shown = text;
    // Precision counts UTF-16 units: 3 shows "abc" of "abcdef", or two units if the third is the
    // first half of a pair. The text has already been read up to its terminator, so it must have
    // one even when a precision is given.
    if (directive.precision >= 0 && static_cast<size_t>(directive.precision) < shown.size()) {
      size_t cut = static_cast<size_t>(directive.precision);
      // never leave half of a surrogate pair
      if (cut > 0 && shown[cut - 1] >= 0xD800 && shown[cut - 1] <= 0xDBFF) --cut;
      shown = shown.substr(0, cut);
    }
    Pad(directive, shown);
  }

  // Width is a minimum, so longer text goes out whole. Width 6 with "abc" puts three spaces before
  // it, or after it with the '-' flag; the 0 flag has no effect on text.
  void Pad(const Directive& directive, std::u16string_view text) {
    const size_t width = directive.width > 0 ? static_cast<size_t>(directive.width) : 0;
    const size_t fill = width > text.size() ? width - text.size() : 0;
    const bool left = directive.flags.find('-') != std::string::npos;
    if (!left) m_Out.append(fill, u' ');
    m_Out.append(text);
    if (left) m_Out.append(fill, u' ');
  }

  const char16_t* m_Format;
  va_list m_Args;
  std::u16string m_Out;
};

}  // namespace

std::u16string FormatWideString(const char16_t* format, va_list args) {
  return Formatter(format, args).Run();
}

// A result lasts until the sixteenth later call on the same thread takes its slot again, or until
// the thread ends; callers that need it longer must copy it.
const char16_t* FormatWideTextV(const char16_t* format, va_list args) {
  // Per thread, so the loader thread and the main thread never share a slot.
  thread_local std::array<std::u16string, 16> ring;
  thread_local size_t next = 0;
  // Formatting finishes before the slot is touched, so an argument may point to an earlier result,
  // even the one about to be replaced.
  std::u16string text = FormatWideString(format, args);
  std::u16string& slot = ring[next];
  next = (next + 1) % ring.size();
  slot = std::move(text);
  return slot.c_str();
}

const char16_t* FormatWideText(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const char16_t* text = FormatWideTextV(format, args);
  va_end(args);
  return text;
}
