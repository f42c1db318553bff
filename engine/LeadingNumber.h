// Numbers read from the start of a data text the way the C library's atoi and
// atof read them, without their undefined cases and whatever the locale.
#pragma once

// Blanks, an optional sign, then the leading digits; 0 when there are none or
// the text is null. Values beyond int saturate.
int LeadingInt(const char* text);

// Blanks, then the longest leading decimal number (exponent, "inf" and "nan"
// included) with '.' as the decimal point; 0 when there is none or the text
// is null. Values beyond float become infinities.
float LeadingFloat(const char* text);
