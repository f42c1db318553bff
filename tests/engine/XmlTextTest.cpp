#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/modules/VfsModule.h"
#include "engine/TranslationTable.h"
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

namespace {

std::vector<std::string> s_Log;
void Capture(const char* text) { s_Log.emplace_back(text); }

// Catches the data-file log for one test.
class XmlDataPolicy : public testing::Test {
 protected:
  void SetUp() override {
    s_Log.clear();
    SetXmlLogHook(&Capture);
  }
  void TearDown() override { SetXmlLogHook(nullptr); }
};

// A file system module serving files from a map.
std::map<std::string, std::string> s_PackFiles;
void* PackRead(const char* name, uint32_t* size) {
  const auto it = s_PackFiles.find(name);
  if (it == s_PackFiles.end()) return nullptr;
  void* buffer = std::calloc(it->second.size() + 1, 1);
  std::memcpy(buffer, it->second.data(), it->second.size());
  if (size) *size = uint32_t(it->second.size());
  return buffer;
}
void PackFree(void** buffer) {
  std::free(*buffer);
  *buffer = nullptr;
}
VfsModuleInterface PackModule() {
  VfsModuleInterface module{};
  module.version = VFS_MODULE_VERSION;
  module.ReadFile = &PackRead;
  module.FreeFile = &PackFree;
  return module;
}
const VfsModuleInterface kPackModule = PackModule();

}  // namespace

TEST_F(XmlDataPolicy, PartialDocumentsAreRefusedAndLoggedWithNameAndLine) {
  struct Case {
    const char* text;
    XmlPartial partial;
    bool accepted;
    const char* log;  // null: nothing logged
  };
  const Case cases[] = {
      {"<a>\n  <b/>\n</a>", XmlPartial::Refuse, true, nullptr},
      {"<a>\n  <b/>\n  <c></d>\n</a>", XmlPartial::Refuse, false,
       "Data file Data/x.xml refused, line 3: Error reading end tag."},
      {"<a>\n  <b/>\n  <c></d>\n</a>", XmlPartial::Keep, true,
       "Data file Data/x.xml used only in part, line 3: Error reading end tag."},
      {"", XmlPartial::Refuse, false, "Data file Data/x.xml refused: Error document empty."},
      {"<a><b>", XmlPartial::Refuse, false, "Data file Data/x.xml refused: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    s_Log.clear();
    TiXmlDocument document;
    EXPECT_EQ(ParseXmlData("Data/x.xml", c.text, document, c.partial), c.accepted);
    if (!c.log) {
      EXPECT_TRUE(s_Log.empty());
      continue;
    }
    ASSERT_EQ(s_Log.size(), 1u);
    EXPECT_EQ(s_Log[0].rfind(c.log, 0), 0u) << s_Log[0];
  }
  // The part that parsed is there for the caller that asked for it.
  TiXmlDocument document;
  ASSERT_TRUE(ParseXmlData("x", "<a><b/><c></d></a>", document, XmlPartial::Keep));
  ASSERT_NE(document.FirstChildElement("a"), nullptr);
  EXPECT_NE(document.FirstChildElement("a")->FirstChildElement("b"), nullptr);
}

TEST_F(XmlDataPolicy, PackFilesGoThroughThePolicy) {
  s_PackFiles = {{"Data/Scripts/System/Translate.xml",
                  "<Translates>\n<Word><title>A</title><value>1</value></Word>\n<Word><title>"}};
  g_VfsModule = &kPackModule;
  TiXmlDocument document;
  EXPECT_FALSE(LoadXmlFromPack("Data/Scripts/System/Translate.xml", document));
  CTranslationTable table;
  EXPECT_FALSE(table.Load());
  EXPECT_TRUE(table.Translate("A").empty());
  ASSERT_EQ(s_Log.size(), 2u);
  EXPECT_EQ(s_Log[0].rfind("Data file Data/Scripts/System/Translate.xml refused", 0), 0u);

  TiXmlDocument part;
  EXPECT_TRUE(LoadXmlFromPack("Data/Scripts/System/Translate.xml", part, XmlPartial::Keep));
  EXPECT_TRUE(table.Load(part));
  EXPECT_EQ(table.Translate("A"), u"1");
  g_VfsModule = nullptr;
  s_PackFiles.clear();
}
