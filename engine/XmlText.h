// TinyXML documents to and from text: printing a document for the writers of
// saved texts, and the one policy by which every data file is parsed.
#pragma once

#include <memory>

class TiXmlDocument;

// Prints the document (four-blank indent, "\n" line breaks) as UTF-8 into a
// new zero-terminated array owned by the caller: bytes of texts read in
// another encoding become the Latin-1 characters they stand for, so that
// the text always reads back. Always true.
bool XmlDocumentToText(const TiXmlDocument& document, std::unique_ptr<char[]>& buffer);

// Element levels a data file may nest; far deeper than any file of the game,
// far shallower than what exhausts the parser's stack or time.
inline constexpr int kMaxXmlNesting = 256;

// The one way every XML text reaches TinyXML: parses the zero-terminated
// text into the document; false when it did not parse (the document then
// holds the parse error) or nests deeper than maxDepth (XmlNesting.h; then
// nothing is parsed). The parser is handed a copy that ends in enough zero
// bytes that its reads past the end of a text, at a UTF-8 sequence cut short
// by the end, stay inside the copy.
[[nodiscard]] bool ParseXmlText(const char* text, TiXmlDocument& document,
                                int maxDepth = kMaxXmlNesting);

// What becomes of a data file that parses only in part: refused, or the part
// that parsed kept for a caller that asks for it.
enum class XmlPartial { Refuse, Keep };

// Receives the texts of data files that did not parse; the default writes
// them to stderr.
using XmlLogHook = void (*)(const char* text);
void SetXmlLogHook(XmlLogHook hook);

// The policy applied to a data file's freshly parsed document. Whole: true.
// A parse error is logged with the file's name, the parser's line (when it
// knows one) and its reason; the document is then refused (false), or with
// XmlPartial::Keep taken as far as it parsed (true).
[[nodiscard]] bool AcceptXmlDocument(const char* name, const TiXmlDocument& document,
                                     XmlPartial partial = XmlPartial::Refuse);

// Parses the zero-terminated text of the named data file under that policy;
// a text nested too deeply is logged and refused whatever the policy.
[[nodiscard]] bool ParseXmlData(const char* name, const char* text, TiXmlDocument& document,
                                XmlPartial partial = XmlPartial::Refuse);

// Reads the file through the virtual file system and parses it under that
// policy; false for a null path or an unreadable file as well.
[[nodiscard]] bool LoadXmlFromPack(const char* path, TiXmlDocument& document,
                                   XmlPartial partial = XmlPartial::Refuse);
