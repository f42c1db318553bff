#include "engine/XmlText.h"

#include <tinyxml.h>

#include <algorithm>

#include "platform/modules/VfsModule.h"

bool XmlDocumentToText(const TiXmlDocument& document, std::unique_ptr<char[]>& buffer) {
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  printer.SetLineBreak("\n");
  document.Accept(&printer);
  const size_t size = printer.Size();
  buffer = std::make_unique<char[]>(size + 1);  // zero-filled, so it ends with a zero
  std::copy_n(printer.CStr(), size, buffer.get());
  return true;
}

bool ParseXmlText(const char* text, TiXmlDocument& document) {
  document.Parse(text);
  return !document.Error();
}

bool LoadXmlFromPack(const char* path, TiXmlDocument& document) {
  if (!path) return false;
  void* data = VfsReadFile(path);
  if (!data) return false;
  const bool parsed = ParseXmlText(static_cast<const char*>(data), document);
  VfsFreeFile(data);
  return parsed;
}
