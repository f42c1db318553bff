#include "engine/XmlText.h"

#include <tinyxml.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

#include "platform/modules/VfsModule.h"

namespace {

void LogToStderr(const char* text) { std::fprintf(stderr, "%s\n", text); }

std::atomic<XmlLogHook> g_XmlLogHook{&LogToStderr};

}  // namespace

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

void SetXmlLogHook(XmlLogHook hook) { g_XmlLogHook.store(hook ? hook : &LogToStderr); }

bool AcceptXmlDocument(const char* name, const TiXmlDocument& document, XmlPartial partial) {
  if (!document.Error()) return true;
  const bool keep = partial == XmlPartial::Keep;
  std::string text = std::string("Data file ") + (name ? name : "(unnamed)") +
                     (keep ? " used only in part" : " refused");
  // The parser knows no line for errors at the end of the text.
  if (document.ErrorRow() > 0) text += ", line " + std::to_string(document.ErrorRow());
  text += std::string(": ") + document.ErrorDesc();
  g_XmlLogHook.load()(text.c_str());
  return keep;
}

bool ParseXmlData(const char* name, const char* text, TiXmlDocument& document, XmlPartial partial) {
  document.Parse(text ? text : "", nullptr, TIXML_DEFAULT_ENCODING);
  return AcceptXmlDocument(name, document, partial);
}

bool LoadXmlFromPack(const char* path, TiXmlDocument& document, XmlPartial partial) {
  if (!path) return false;
  void* data = VfsReadFile(path);
  if (!data) return false;
  const bool parsed = ParseXmlData(path, static_cast<const char*>(data), document, partial);
  VfsFreeFile(data);
  return parsed;
}
