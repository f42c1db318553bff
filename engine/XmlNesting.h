// The depth bound checked before TinyXML sees a text: its parser recurses
// once per element level and slows down with depth, so a deeply nested text
// would exhaust the stack or the time of whoever reads it.
#pragma once

// True when no element of the zero-terminated text can open more than
// maxDepth levels deep in TinyXML's parser. The count never falls below the
// parser's: it follows the parser's rules for tags, comments, CDATA,
// declarations and other "<!" or "<?" nodes, and steps through texts and
// quoted values byte by byte or by UTF-8 sequence as the parser does for the
// document's encoding (when the declaration leaves that unclear, both ways
// must pass). Leans towards refusing: a '<' inside a tag outside its quoted
// values refuses the text.
[[nodiscard]] bool XmlNestingWithin(const char* text, int maxDepth);
