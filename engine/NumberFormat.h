// Numbers as UTF-16 display text: scores and money with thousands grouping,
// and clock forms for timers.
#pragma once

#include <string>

// "1,234,567"; a negative value keeps its sign in front: "-100,000".
std::u16string FormatThousands(int value);
// At least two digits: 7 gives "07", 123 gives "123".
std::u16string FormatTwoDigits(int value);
// hours:minutes:seconds, two digits each at least; hours are not limited.
std::u16string FormatHms(int seconds);
// minutes:seconds, two digits each at least; minutes are not limited, so a
// time of an hour or more still shows in full (3725 gives "62:05").
std::u16string FormatMs(int seconds);
