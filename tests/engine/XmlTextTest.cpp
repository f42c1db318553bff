#include <gtest/gtest.h>
#include <sys/mman.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/TranslationTable.h"
#include "engine/XmlNesting.h"
#include "engine/XmlText.h"
#include "platform/modules/VfsModule.h"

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

TEST(XmlNesting, CountsTheLevelsTheParserOpens) {
  struct Case {
    const char* text;
    int depth;  // the least limit that accepts the text; -1 refused at any
  };
  const Case cases[] = {
      {"", 0},
      {"<?xml version=\"1.0\" ?><a/>", 0},
      {"<a><b><c>x</c></b></a>", 3},
      {"<a><b/><b /><b x=\"1\"/></a>", 1},
      {"<a><b x=\"/>\"><c/></b></a>", 2},  // "/>" inside a value opens
      {"<a x='>'><b></b></a>", 2},         // '>' inside a value
      {"<a></a><a></a><a></a>", 1},
      {"</a></a><a><b></b></a>", 2},        // stray ends do not go below zero
      {"<\xC3\xA9><b></b></\xC3\xA9>", 2},  // names beyond ASCII open too
      {"<a><!-- <b><b> --></a>", 1},        // comments and CDATA hide no levels
      {"<a><![CDATA[<b><b>]]></a>", 1},
      {"<!DOCTYPE a><a><?pi <b> ?></a>", 1},
      // In UTF-8 the parser takes a lead byte and what follows as one
      // character, end tags and comment starts included.
      {"<?xml version=\"1.0\"?><a>\xF0</a><a>\xF0</a><a></a></a></a>", 3},
      {"<?xml version=\"1.0\"?><a>\xF0<!-- <b><b></a>", 3},
      // Bytes in a legacy encoding are read one by one.
      {"<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>\xF0</a><a>\xF0</a>", 1},
      {"<a x=\"<b>\"><c>", 2},  // '<' inside a value
      {"<a <b>", -1},           // '<' inside a tag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.depth < 0) {
      EXPECT_FALSE(XmlNestingWithin(c.text, 1000));
      continue;
    }
    EXPECT_TRUE(XmlNestingWithin(c.text, c.depth));
    if (c.depth > 0) {
      EXPECT_FALSE(XmlNestingWithin(c.text, c.depth - 1));
    }
  }
}

TEST_F(XmlDataPolicy, DeepTextsAreRefusedBeforeParsing) {
  // Deep enough to exhaust the stack of the recursive parser.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  TiXmlDocument document;
  EXPECT_FALSE(ParseXmlData("Data/deep.xml", deep.c_str(), document, XmlPartial::Keep));
  EXPECT_TRUE(document.Error());
  ASSERT_EQ(s_Log.size(), 1u);
  EXPECT_EQ(s_Log[0], "Data file Data/deep.xml refused: elements nested deeper than 256 levels");

  std::string within = "<a>";
  for (int i = 1; i < kMaxXmlNesting; ++i) within += "<a>";
  for (int i = 0; i < kMaxXmlNesting; ++i) within += "</a>";
  EXPECT_TRUE(ParseXmlText(within.c_str(), document));
  EXPECT_FALSE(ParseXmlText(within.c_str(), document, kMaxXmlNesting - 1));
}

TEST(XmlText, TextsEndingInACutUtf8SequenceAreReadInsideTheirBuffer) {
  // The parser steps over a whole sequence and reads on past the text's
  // zero. The text is put right before a page that cannot be read, so any
  // read past its end faults.
  const long page = sysconf(_SC_PAGESIZE);
  void* pages =
      mmap(nullptr, size_t(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  char* guard = static_cast<char*>(pages) + page;
  ASSERT_EQ(mprotect(guard, size_t(page), PROT_NONE), 0);
  for (const char* text :
       {"\xEF\xBB\xBF<a>x\xF0", "\xEF\xBB\xBF<a b=\"\xF0", "<?xml version=\"1.0\"?><a>\xE2"}) {
    const size_t size = std::strlen(text) + 1;
    char* atGuard = guard - size;
    std::memcpy(atGuard, text, size);
    TiXmlDocument document;
    EXPECT_FALSE(ParseXmlText(atGuard, document)) << text;
  }
  munmap(pages, size_t(2 * page));
}

TEST(XmlText, PrintedTextsAreUtf8AndReadBack) {
  // A text read in windows-1251 keeps its bytes, which are no UTF-8.
  TiXmlDocument legacy;
  ASSERT_TRUE(ParseXmlText(
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a n=\"\xCF\xF0\xE8\">\xE2\xE5\xF2</a>",
      legacy));
  TiXmlDocument document;
  document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
  document.InsertEndChild(*legacy.FirstChildElement("a"));
  document.FirstChildElement("a")->SetAttribute("u", "\xC3\xA9");  // already UTF-8
  std::unique_ptr<char[]> text;
  ASSERT_TRUE(XmlDocumentToText(document, text));
  EXPECT_STREQ(text.get(),
               "<?xml version=\"1.0\" ?>\n"
               "<a n=\"\xC3\x8F\xC3\xB0\xC3\xA8\" u=\"\xC3\xA9\">\xC3\xA2\xC3\xA5\xC3\xB2</a>\n");
  TiXmlDocument back;
  ASSERT_TRUE(ParseXmlText(text.get(), back));
  EXPECT_STREQ(back.FirstChildElement("a")->GetText(), "\xC3\xA2\xC3\xA5\xC3\xB2");
}
