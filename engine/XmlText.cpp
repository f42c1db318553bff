#include "engine/XmlText.h"

#include <tinyxml.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/XmlNesting.h"
#include "platform/modules/VfsModule.h"

namespace {

void LogToStderr(const char* text) { std::fprintf(stderr, "%s\n", text); }

std::atomic<XmlLogHook> g_XmlLogHook{&LogToStderr};

// Length of the well-formed UTF-8 sequence at text[at], 0 when there is none.
size_t Utf8SequenceAt(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

// The text with every byte that is not part of a UTF-8 sequence written as
// the Latin-1 character of its value, so that texts read in other encodings
// keep one character per byte and the parser reads the result back.
std::string AsUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    if (const size_t length = Utf8SequenceAt(text, at)) {
      out.append(text.substr(at, length));
      at += length;
      continue;
    }
    const auto b = static_cast<unsigned char>(text[at++]);
    out += static_cast<char>(0xC0 | (b >> 6));
    out += static_cast<char>(0x80 | (b & 0x3F));
  }
  return out;
}

}  // namespace

bool XmlDocumentToText(const TiXmlDocument& document, std::unique_ptr<char[]>& buffer) {
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  printer.SetLineBreak("\n");
  document.Accept(&printer);
  const std::string text = AsUtf8(std::string_view(printer.CStr(), printer.Size()));
  buffer = std::make_unique<char[]>(text.size() + 1);  // zero-filled, so it ends with a zero
  std::copy_n(text.data(), text.size(), buffer.get());
  return true;
}

namespace {

// The document holds nothing and the parser's general error.
void MarkRefused(TiXmlDocument& document) {
  document.Clear();
  document.ClearError();
  document.SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
}

// Parses a text whose nesting was checked.
bool ParseChecked(const char* text, TiXmlDocument& document) {
  // The parser steps over a whole UTF-8 sequence even where the text ends
  // inside it, and reads on from there: three more zero bytes stop it.
  std::string padded(text);
  padded.append(3, '\0');
  document.Parse(padded.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  return !document.Error();
}

}  // namespace

bool ParseXmlText(const char* text, TiXmlDocument& document, int maxDepth) {
  if (!text) text = "";
  if (!XmlNestingWithin(text, maxDepth)) {
    MarkRefused(document);
    return false;
  }
  return ParseChecked(text, document);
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
  if (!text) text = "";
  if (!XmlNestingWithin(text, kMaxXmlNesting)) {
    const std::string line = std::string("Data file ") + (name ? name : "(unnamed)") +
                             " refused: elements nested deeper than " +
                             std::to_string(kMaxXmlNesting) + " levels";
    g_XmlLogHook.load()(line.c_str());
    MarkRefused(document);
    return false;
  }
  (void)ParseChecked(text, document);  // the policy below reads the outcome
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
