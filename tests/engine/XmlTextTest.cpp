#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <memory>

#include "engine/XmlText.h"

TEST(XmlText, DocumentToTextIndentsWithFourBlanks) {
  TiXmlDocument document;
  ASSERT_TRUE(ParseXmlText("<Scene><Item a=\"1\"><Name>cup</Name></Item></Scene>", document));
  std::unique_ptr<char[]> buffer;
  EXPECT_TRUE(XmlDocumentToText(document, buffer));
  ASSERT_NE(buffer, nullptr);
  EXPECT_STREQ(buffer.get(),
               "<Scene>\n"
               "    <Item a=\"1\">\n"
               "        <Name>cup</Name>\n"
               "    </Item>\n"
               "</Scene>\n");
}

TEST(XmlText, EmptyDocumentGivesEmptyText) {
  TiXmlDocument document;
  std::unique_ptr<char[]> buffer;
  EXPECT_TRUE(XmlDocumentToText(document, buffer));
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(buffer[0], '\0');
}

TEST(XmlText, TextThatDoesNotParseIsAFailure) {
  // Broken text must not pass for a loaded document.
  for (const char* text : {"", "not xml at all", "<a><b></a>", "<a"}) {
    TiXmlDocument document;
    EXPECT_FALSE(ParseXmlText(text, document)) << text;
    EXPECT_TRUE(document.Error()) << text;
  }
  TiXmlDocument document;
  EXPECT_TRUE(ParseXmlText("<?xml version=\"1.0\"?><a/>", document));
  EXPECT_NE(document.FirstChildElement("a"), nullptr);
}

TEST(XmlText, LoadFromPackFailsWithoutPathOrFile) {
  TiXmlDocument document;
  EXPECT_FALSE(LoadXmlFromPack(nullptr, document));
  EXPECT_FALSE(LoadXmlFromPack("Data/no/such/file.xml", document));
}
