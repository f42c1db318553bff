/*
 * Finds a game element's first child that the TGame read leaves untaken.
 */
#include "RecordOrderCheck.h"

#include "xml/Game.h"
#include "xml/UntakenChild.h"

std::string FirstUnreadGameMember(const TiXmlElement& game) {
  const TiXmlElement* untaken = FirstUntakenChild<TGame>(game);
  return untaken ? untaken->Value() : std::string();
}
