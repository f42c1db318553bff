// TinyXML documents to and from text: printing a document for the writers of
// saved texts, and parsing a data file of the virtual file system.
#pragma once

#include <memory>

class TiXmlDocument;

// Prints the document (four-blank indent, "\n" line breaks) into a new
// zero-terminated array owned by the caller. Always true.
bool XmlDocumentToText(const TiXmlDocument& document, std::unique_ptr<char[]>& buffer);

// Parses zero-terminated text into the document; false when it did not parse
// (the document then holds the parse error).
bool ParseXmlText(const char* text, TiXmlDocument& document);

// Reads the file through the virtual file system and parses it into the
// document; false for a null path, an unreadable file or text that did not
// parse.
bool LoadXmlFromPack(const char* path, TiXmlDocument& document);
