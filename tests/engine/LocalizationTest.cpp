/*
 * Checks how CLocalization turns tokens into UTF-16 texts: the key of a token, the fallback when a
 * lookup finds nothing, the emptying of the table on each load and reads during a reload. Parse
 * builds a document from literal XML, Load fills the table from it and GetText reads it back.
 * kFile is the shared input, with ordinary, repeated and incomplete entries side by side.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>

#include "engine/Localization.h"
#include "engine/XmlText.h"

namespace {

TiXmlDocument Parse(const char* text) {
  TiXmlDocument document;
  // A function that returns a value cannot use ASSERT, so a failed parse is reported and the
  // document is returned anyway.
  EXPECT_TRUE(ParseXmlText(text, document)) << text;
  return document;
}

const char* const kFile = R"(<?xml version="1.0" encoding="utf-8"?>
<Localization>
  <Element><Token>door_locked</Token><Text>Дверь заперта</Text></Element>
  <Element><Token>twice</Token><Text>first</Text></Element>
  <Element><Token>twice</Token><Text>second</Text></Element>
  <Element><Token>empty_text</Token><Text></Text></Element>
  <Element><Token>no_text</Token></Element>
  <Element><Text>no token</Text></Element>
  <Element Token="attr" Text="attribute form"/>
  <element><Token>lower_case</Token><Text>wrong element name</Text></element>
</Localization>)";

}  // namespace

TEST(Localization, KeysAreTheCrc32OfTheToken) {
  CLocalization table;
  EXPECT_EQ(table.GetKey(""), 0u);
  EXPECT_EQ(table.GetKey("abc"), 0x352441C2u);
  // This is the standard check value of CRC-32, which pins down the polynomial, bit order and
  // final inversion at once.
  EXPECT_EQ(table.GetKey("123456789"), 0xCBF43926u);
}

TEST(Localization, LookupsOfALoadedFile) {
  CLocalization table;
  table.Load(Parse(kFile));
  EXPECT_EQ(table.GetText("door_locked"), u"Дверь заперта");
  EXPECT_EQ(table.GetText("twice"), u"second");  // the entry read last wins
  // Skipped entries and unknown tokens show the token itself.
  const std::pair<const char*, std::u16string> shownAsToken[] = {
      {"empty_text", u"empty_text"}, {"no_text", u"no_text"},           {"attr", u"attr"},
      {"lower_case", u"lower_case"}, {"unknown_ключ", u"unknown_ключ"},
  };
  for (const auto& [token, expected] : shownAsToken) {
    EXPECT_EQ(table.GetText(token), expected) << token;
  }
  // A null token has no text of its own to fall back on, so the answer is empty.
  EXPECT_EQ(table.GetText(nullptr), u"");
}

TEST(Localization, EveryLoadStartsFromAnEmptyTable) {
  CLocalization table;
  table.Load(Parse(kFile));
  // The element inside is well formed, but the root has another name, so nothing is taken from it
  // and the earlier text is gone as well.
  table.Load(Parse("<Other><Element><Token>door_locked</Token><Text>x</Text></Element></Other>"));
  EXPECT_EQ(table.GetText("door_locked"), u"door_locked");

  table.Load(Parse(kFile));
  // The cast picks the overload that takes a file name.
  table.Load(static_cast<const char*>(nullptr));
  EXPECT_EQ(table.GetText("door_locked"), u"door_locked");

  table.Load(Parse(kFile));
  table.Load("data/Maps/Nowhere/Localization.xml");  // unreadable
  EXPECT_EQ(table.GetText("door_locked"), u"door_locked");
}

TEST(Localization, LookupsDuringAReloadOnAnotherThreadSeeOneWholeTable) {
  // The loader thread refills the table while the main thread reads it.
  CLocalization table;
  const TiXmlDocument first =
      Parse("<Localization><Element><Token>t</Token><Text>one</Text></Element></Localization>");
  const TiXmlDocument second =
      Parse("<Localization><Element><Token>t</Token><Text>two</Text></Element></Localization>");
  table.Load(first);
  std::atomic<bool> done{false};
  std::thread loader([&] {
    // The table starts with "one" and i = 0 loads "two", so every pass changes the text. A reader
    // that met the table between emptying and refilling would get the token "t" and fail the check
    // below.
    for (int i = 0; i < 2000; ++i) table.Load(i % 2 ? first : second);
    done = true;
  });
  while (!done) {
    // Keeps its own string, so both comparisons look at the result of a single lookup.
    const std::u16string text = table.GetText("t");
    ASSERT_TRUE(text == u"one" || text == u"two");
  }
  loader.join();
}
