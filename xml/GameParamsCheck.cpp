/*
 * Loads a parameters document, checks its root and names the first child that TGameParams does not
 * take.
 */
#include "xml/GameParamsCheck.h"

#include "xml/GameParams.h"
#include "xml/UntakenChild.h"

std::string UntakenGameParam(const char* path, const VfsFileReader& vfs) {
  const std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs, vfs);
  if (!document) return {};
  const TiXmlElement* root = DescriptionRoot(*document, "Game_Params");
  const TiXmlElement* untaken = root ? FirstUntakenChild<TGameParams>(*root) : nullptr;
  // Returned as a string of its own, because the document is destroyed on return.
  return untaken ? untaken->Value() : std::string();
}
