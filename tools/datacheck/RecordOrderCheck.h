// A game record's members are matched by position: an element written after
// a later member's ends the read, and it and everything after it are lost.
#pragma once

#include <string>

class TiXmlElement;

// The tag of the first child element of a "Game" element that the record's
// read does not reach; empty when every child is read.
std::string FirstUnreadGameMember(const TiXmlElement& game);
