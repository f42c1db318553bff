// Reading the plain child elements of the dialogs' layout files: a text, a
// screen position and a count, each kept within bounds the drawing can hold.
#pragma once

class TiXmlElement;

// The text of the named child: null without the child, "" when it is empty.
const char* LayoutChildText(const TiXmlElement& parent, const char* name);
// A position or size, within ±1,000,000; left as it was without the child.
void ReadLayoutFloat(const TiXmlElement& parent, const char* name, float& out);
// A count, truncated and within 0..100,000; left as it was without the child.
void ReadLayoutCount(const TiXmlElement& parent, const char* name, int& out);
