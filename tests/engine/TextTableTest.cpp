/*
 * Feeds string table files to engTextTable through the engine's in-memory file map and checks what
 * GetString finds and what gets logged. A table is parsed when it is constructed, so the file must
 * be in place before that. A format error ends the parse with one log line, and entries read
 * before it stay available.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/RecordingEngine.h"
#include "engine/TextTable.h"

namespace {

// One file text with the lookups to try on it. Names expected to be absent are listed too, which
// is how a row shows that a comment or a stopped parse added nothing.
struct TableCase {
  const char* label;
  std::string file;
  std::map<std::string, std::optional<std::string>> entries;  // nullopt: no entry
  bool logsFormatError = false;
};

// Being a std::string rather than a literal, this lets the rows join their text to it with +.
const std::string kHead = "[ENGINESTRINGTABLE]\r\n";

// The rows are built on the first call, when a test is already running, so kHead is initialised
// before they use it.
const std::vector<TableCase>& Cases() {
  static const std::vector<TableCase> cases = {
      {"plain entries after the header",
       kHead + "title = \"Hello\"\r\nother=\"x\"\r\n",
       {{"title", "Hello"}, {"other", "x"}, {"Title", std::nullopt}, {"titl", std::nullopt}}},
      {"a header that is only the first 16 bytes of the word is refused",
       "[ENGINESTRINGTABXX]\r\ntitle = \"Hello\"\r\n",
       {{"title", std::nullopt}},
       true},
      {"the header line may stand alone without a line break",
       "[ENGINESTRINGTABLE]",
       {{"", std::nullopt}}},
      {"backslash n is a line feed; a backslash keeps any other character",
       kHead + R"(a = "Hello\nWorld" b = "say \"hi\" \\ \x")",
       {{"a", "Hello\nWorld"}, {"b", "say \"hi\" \\ x"}}},
      {"a value over several lines gets one space at each break",
       kHead + "a = \"one   \r\n     two\n\n three\"\n",
       {{"a", "one two three"}}},
      {"the later of two entries with one name wins",
       kHead + "a = \"first\"\na = \"second\"\n",
       {{"a", "second"}}},
      {"comments run to the line end",
       kHead + "; a = \"commented\"\n  ;\nb = \"kept\" ; c = \"also a comment\"\n",
       {{"a", std::nullopt}, {"b", "kept"}, {"c", std::nullopt}}},
      {"a missing equals sign stops the parse and keeps what was read",
       kHead + "a = \"one\"\nb \"two\"\nc = \"three\"\n",
       {{"a", "one"}, {"b", std::nullopt}, {"c", std::nullopt}},
       true},
      {"a value without quotes stops the parse", kHead + "a = one\n", {{"a", std::nullopt}}, true},
      {"an unterminated value runs to the end and is kept",
       kHead + "a = \"open to the end  ",
       {{"a", "open to the end  "}}},
      {"a backslash at the end of the text ends the value",
       kHead + "a = \"tail\\",
       {{"a", "tail"}}},
      {"a name at the end of the text adds nothing",
       kHead + "a = \"x\" dangling",
       {{"a", "x"}, {"dangling", std::nullopt}}},
      {"UTF-8 text passes unchanged",
       kHead + "name = \"Привет, мир\"\n",
       {{"name", "Привет, мир"}}},
  };
  return cases;
}

class TextTableTest : public RecordingEngineTest {};

}  // namespace

TEST_F(TextTableTest, Cases) {
  for (const TableCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    engine->files["texts.txt"] = c.file;
    // The engine serves all rows of this test, so a message left from an earlier row would fail
    // the log check below.
    engine->log.clear();
    engTextTable table("texts.txt");
    for (const auto& [name, value] : c.entries) {
      const char* found = table.GetString(name);
      // A missing entry is a null pointer, not an empty string. EXPECT_STREQ accepts null and
      // reports a mismatch, so a lost entry fails the row without a crash.
      if (value)
        EXPECT_STREQ(found, value->c_str()) << name;
      else
        EXPECT_EQ(found, nullptr) << name;
    }
    // The whole log is compared, so a bad file must give exactly one message, and a good one none.
    if (c.logsFormatError)
      EXPECT_EQ(engine->log,
                std::vector<std::string>{"String table texts.txt has incorrect format."});
    else
      EXPECT_TRUE(engine->log.empty());
  }
}

TEST_F(TextTableTest, LongNamesAndValuesAreKeptWhole) {
  const std::string name(200, 'n');
  const std::string value(20000, 'v');
  engine->files["long.txt"] = kHead + name + " = \"" + value + "\"";
  engTextTable table("long.txt");
  // This has to stop the test on null, because the next line compares the pointer with a
  // std::string, which reads through it.
  ASSERT_NE(table.GetString(name), nullptr);
  EXPECT_EQ(table.GetString(name), value);
  // A 63-character prefix must not match, which shows that the 200-character name was neither
  // shortened when stored nor compared by its beginning alone.
  EXPECT_EQ(table.GetString(name.substr(0, 63)), nullptr);
}

// Unlike a file with a bad header, an absent file is not reported as a format error.
TEST_F(TextTableTest, MissingFileGivesAnEmptyTableSilently) {
  engTextTable table("none.txt");
  EXPECT_EQ(table.GetString("a"), nullptr);
  EXPECT_TRUE(engine->log.empty());
}
