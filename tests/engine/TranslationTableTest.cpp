/*
 * Feeds small XML documents to a translation table and checks what single titles then yield. Texts
 * pass through Parse into Load, and Translate is asked afterwards. A title that is absent and one
 * that has no value both read as an empty string, so a caller cannot tell them apart.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "engine/TranslationTable.h"
#include "engine/XmlText.h"

namespace {

// A function that returns a value cannot use ASSERT_TRUE, so a text that does not parse is
// reported here and the document is returned all the same.
TiXmlDocument Parse(const char* text) {
  TiXmlDocument document;
  EXPECT_TRUE(ParseXmlText(text, document)) << text;
  return document;
}

}  // namespace

TEST(TranslationTable, TitlesGiveTheirValuesAndMissingTitlesNothing) {
  CTranslationTable table;
  // Words without a title element or without a value do not make the load fail.
  EXPECT_TRUE(table.Load(Parse(R"(<Translates>
    <Word><title>Score</title><value>Очки</value></Word>
    <Word><title>Time</title><value>old</value></Word>
    <Word><title>Time</title><value>Время</value></Word>
    <Word title="GameTitle" value="attribute form"/>
    <Word><title>Relax Mode</title></Word>
    <Word><title>Empty</title><value></value></Word>
  </Translates>)")));
  EXPECT_EQ(table.Translate("Score"), u"Очки");
  EXPECT_EQ(table.Translate("Time"), u"Время");  // the value read last wins
  EXPECT_EQ(table.Translate("score"), u"");      // titles are case-sensitive
  EXPECT_EQ(table.Translate("GameTitle"), u"");
  EXPECT_EQ(table.Translate("Relax Mode"), u"");
  EXPECT_EQ(table.Translate("Empty"), u"");
}

TEST(TranslationTable, LoadsAddToTheTableAndNeedTheRoot) {
  CTranslationTable table;
  ASSERT_TRUE(
      table.Load(Parse("<Translates><Word><title>A</title><value>1</value></Word>"
                       "</Translates>")));
  // The refused document leaves A in place, and the next load still adds C beside it.
  EXPECT_FALSE(table.Load(Parse("<Words><Word><title>B</title><value>2</value></Word></Words>")));
  EXPECT_TRUE(
      table.Load(Parse("<Translates><Word><title>C</title><value>3</value></Word>"
                       "</Translates>")));
  EXPECT_EQ(table.Translate("A"), u"1");
  EXPECT_EQ(table.Translate("B"), u"");
  EXPECT_EQ(table.Translate("C"), u"3");
}

TEST(TranslationTable, MissingFileLeavesTheTableAsItWas) {
  CTranslationTable table;
  ASSERT_TRUE(
      table.Load(Parse("<Translates><Word><title>A</title><value>1</value></Word>"
                       "</Translates>")));
  EXPECT_FALSE(table.Load());  // no file system module here
  EXPECT_EQ(table.Translate("A"), u"1");
  EXPECT_EQ(table.Translate("GameTitle"), u"");
}
