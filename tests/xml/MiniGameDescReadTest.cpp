// Reading the mini-game descriptions: files that give only some members,
// members out of order, list items that fail, and numbers that start at zero.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <typeinfo>

#include "XmlTestUtil.h"
#include "support/TempDir.h"
#include "xml/CirclesDesc.h"
#include "xml/ClassicPuzzleDesc.h"
#include "xml/DescriptionFile.h"
#include "xml/PuzzleDesc.h"
#include "xml/ReadWordsDesc.h"
#include "xml/WordsDesc.h"

namespace {

// Finds nothing, whatever name is asked for, and leaves the size untouched. With this reader a
// description can come from disk alone.
void* NoArchiveRead(const char*, std::uint32_t*) { return nullptr; }
// Has nothing to release, because NoArchiveRead never hands out a buffer.
void NoArchiveFree(void*) {}
constexpr VfsFileReader kNoArchive{&NoArchiveRead, &NoArchiveFree};

// Description files on disk in a fresh data root.
class MiniGameDescFile : public testing::Test {
 protected:
  void SetUp() override {
    // The old directory must be saved before the change on the next line, or TearDown would have
    // no way back. After that, relative names such as jig.xml resolve inside m_Dir.
    m_OldDir = std::filesystem::current_path();
    std::filesystem::current_path(m_Dir.Path());
  }
  // GoogleTest calls this before it destroys the fixture, so the process has already left the
  // temporary directory when m_Dir goes away.
  void TearDown() override { std::filesystem::current_path(m_OldDir); }

  void Write(const char* name, const std::string& text) { m_Dir.Write(name, text); }

  // The record's own read result, or false when the file gave no root.
  template <class T>
  bool ReadRecord(const char* path, const char* root, T* record) {
    // Goes through the separate stages of load, root lookup and record read, so the tests see the
    // result of ReadFromElement itself.
    auto document = LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs, kNoArchive);
    if (!document) return false;
    // The element belongs to the document, which therefore has to stay alive until the record has
    // been read.
    const TiXmlElement* element = DescriptionRoot(*document, root);
    return element && ReadFromElement(*element, record);
  }

 private:
  TempDir m_Dir;
  std::filesystem::path m_OldDir;
};

// Gives each required member of TClassicPuzzleDesc in declared order. Of the optional masks it has
// just mask_blur2, without mask_alghorithm2, so an optional member may appear without the one
// declared before it.
const char kJigsaw[] =
    "<Puzzle><back>b.png</back><back_delta><x>1</x><y>2</y></back_delta>"
    "<Name_Puzzle>jig</Name_Puzzle><mask_alghorithm1>m1</mask_alghorithm1>"
    "<mask_blur1>b1</mask_blur1><mask_blur2>b2</mask_blur2>"
    "<position><x>10</x><y>20</y></position><width>300</width><height>200</height>"
    "<position_mini><x>5</x><y>6</y></position_mini><scale_mini>0.25</scale_mini>"
    "<alpha_back>128</alpha_back><particle>p</particle><particle_time>1.5</particle_time>"
    "<rects size=\"2\"><rect><left>0</left><top>0</top><right>50</right><bottom>40</bottom></rect>"
    "<rect><left>50</left><top>0</top><right>100</right><bottom>40</bottom></rect></rects>"
    "</Puzzle>";

TEST_F(MiniGameDescFile, WordsDescWithOnlyPuzzleGivesTheDefaults) {
  Write("only.xml",
        "<TWordsDesc><Puzzle><field_data><width>5</width><segments>4</segments></field_data>"
        "<back_image>back</back_image></Puzzle></TWordsDesc>");
  TWordsDesc record;
  EXPECT_TRUE(ReadRecord("only.xml", kWordsDescRoot, &record));
  // Starts from a default record and changes the three members the file gives, so the comparison
  // also proves that the others kept their defaults.
  TWordsDesc expected;
  expected.Puzzle.field_data.width = 5;
  expected.Puzzle.field_data.segments = 4;
  expected.Puzzle.back_image = "back";
  EXPECT_EQ(record, expected);
  // Checked by number as well, because the comparison with another default record would pass for
  // any default.
  EXPECT_EQ(record.prompt_life_time, 3.0f);
  EXPECT_EQ(record.particle_effect_id, -1);

  // A Puzzle without its grid fails the whole record; nothing is set.
  Write("bare.xml", "<TWordsDesc><Puzzle/><words>abc</words></TWordsDesc>");
  TWordsDesc bare;
  EXPECT_FALSE(ReadRecord("bare.xml", kWordsDescRoot, &bare));
  // The one-call route must report the same failure as the separate stages above.
  EXPECT_FALSE(ReadDescriptionFile("bare.xml", kWordsDescRoot, &bare,
                                   DescriptionSource::DiskThenVfs, kNoArchive));
  EXPECT_EQ(bare, TWordsDesc{});
}

TEST_F(MiniGameDescFile, JigsawReadsInDeclaredOrderOnly) {
  Write("jig.xml", kJigsaw);
  TClassicPuzzleDesc jigsaw;
  ASSERT_TRUE(ReadRecord("jig.xml", kPuzzleDescRoot, &jigsaw));
  EXPECT_EQ(jigsaw.back, "b.png");
  EXPECT_EQ(jigsaw.back_delta, engVector(1, 2));
  EXPECT_EQ(jigsaw.mask_blur2, "b2");
  EXPECT_EQ(jigsaw.width, 300.0f);
  EXPECT_EQ(jigsaw.alpha_back, 128);
  EXPECT_EQ(jigsaw.particle_time, 1.5f);
  ASSERT_EQ(jigsaw.rects.size(), 2u);
  // The second rect starts at 50, where the first one ends, so the two items can't be mistaken for
  // each other.
  EXPECT_EQ(jigsaw.rects[1], (TRECT{50, 0, 100, 40}));

  // back and back_delta must lead: with Name_Puzzle first the read fails at
  // its first member and sets nothing.
  std::string swapped = kJigsaw;
  // Replacing zero characters is an insertion: the new element lands right before back, and the
  // original Name_Puzzle stays in its place further on.
  swapped.replace(swapped.find("<back>"), 0, "<Name_Puzzle>first</Name_Puzzle>");
  Write("swapped.xml", swapped);
  TClassicPuzzleDesc out;
  EXPECT_FALSE(ReadRecord("swapped.xml", kPuzzleDescRoot, &out));
  EXPECT_EQ(out, TClassicPuzzleDesc{});
}

// Both record types use the root Puzzle, so the root lookup succeeds either way and the members
// decide. A board has no back, which the jigsaw requires, and a jigsaw has no field_data, which
// the board requires.
TEST_F(MiniGameDescFile, OnePuzzleFileReadsDifferentlyByGame) {
  Write("board.xml", "<Puzzle><field_data><width>3</width></field_data></Puzzle>");
  Write("jig.xml", kJigsaw);
  TPuzzleDesc board;
  TClassicPuzzleDesc jigsaw;
  EXPECT_TRUE(ReadRecord("board.xml", kPuzzleDescRoot, &board));
  EXPECT_EQ(board.field_data.width, 3);
  EXPECT_FALSE(ReadRecord("board.xml", kPuzzleDescRoot, &jigsaw));
  EXPECT_EQ(jigsaw, TClassicPuzzleDesc{});
  // Reads into the record already filled from board.xml, to show that a failure at the first
  // member leaves earlier values alone.
  EXPECT_FALSE(ReadRecord("jig.xml", kPuzzleDescRoot, &board));
  EXPECT_EQ(board.field_data.width, 3);  // kept from before
}

// Default construction must leave no field without a value: the games take
// the grid and jigsaw numbers as sizes even when no file filled them.
template <class T>
void ExpectConstructedWithoutLeftovers() {
  alignas(T) unsigned char storage[sizeof(T)];
  // Fills the memory with a non-zero pattern first, so a number the constructor forgets keeps the
  // pattern and differs from zero. In fresh memory it might be zero by chance.
  std::memset(storage, 0xAB, sizeof storage);
  // With T{} or T() the language itself could zero the members first and hide a missing
  // initialiser.
  T* record = new (storage) T;  // default-initialised, not value-initialised
  EXPECT_TRUE(*record == T{}) << typeid(T).name();
  // Placement new has no matching delete, so the destructor is called by hand to release what the
  // strings and lists own.
  record->~T();
}

TEST(MiniGameDescNumbers, StartAtZeroAndStayZeroWhenReadStopsEarly) {
  ExpectConstructedWithoutLeftovers<TMiniGameField>();
  ExpectConstructedWithoutLeftovers<TPuzzleDesc>();
  ExpectConstructedWithoutLeftovers<TMemoryDesc>();
  ExpectConstructedWithoutLeftovers<TClassicPuzzleDesc>();
  ExpectConstructedWithoutLeftovers<TReadWordsDesc>();
  ExpectConstructedWithoutLeftovers<TCirclesDesc>();
  ExpectConstructedWithoutLeftovers<TWordsDesc>();

  TPuzzleDesc board;
  EXPECT_EQ(board.field_data.width, 0);
  EXPECT_EQ(board.field_data.height, 0);
  EXPECT_EQ(board.field_data.segments, 0);

  TClassicPuzzleDesc jigsaw;
  // The document ends after mask_blur1, and the next required member, position, is missing.
  // Members read before that point are kept, so false does not mean that the record is untouched.
  EXPECT_FALSE(ReadText(
      "<Puzzle><back>b</back><back_delta><x>1</x><y>1</y></back_delta><Name_Puzzle>n</Name_Puzzle>"
      "<mask_alghorithm1>a</mask_alghorithm1><mask_blur1>b</mask_blur1></Puzzle>",
      &jigsaw));
  EXPECT_EQ(jigsaw.Name_Puzzle, "n");
  EXPECT_EQ(jigsaw.width, 0.0f);
  EXPECT_EQ(jigsaw.height, 0.0f);
  EXPECT_EQ(jigsaw.scale_mini, 0.0f);
  EXPECT_EQ(jigsaw.alpha_back, 0);
  EXPECT_TRUE(jigsaw.rects.empty());

  TReadWordsDesc letters;
  // Fails at position, which is required; the missing cursor before it is optional and would not
  // stop the read.
  EXPECT_FALSE(ReadText("<TReadWordsDesc><Letters>l.xml</Letters></TReadWordsDesc>", &letters));
  EXPECT_EQ(letters.Letters, "l.xml");
  EXPECT_EQ(letters.width, 0.0f);
  EXPECT_EQ(letters.height, 0.0f);

  TMemoryDesc pair;
  EXPECT_FALSE(ReadText("<object_pair><name>cup</name></object_pair>", &pair));
  EXPECT_EQ(pair.cnt, 0);
}

// A list whose item fails stays empty, and the list's element then resets
// every member declared after it, whatever the file gives for them.
TEST(WordsDescLists, BrokenItemEmptiesItsListAndResetsLaterMembers) {
  // Each case leaves one required member out of a list item. In the first case the complete pair
  // "a" is dropped along with the broken pair "b".
  const struct {
    const char* name;
    const char* list;
  } cases[] = {
      {"pair without cnt",
       "<Memory_Desc><object_pair><name>a</name><cnt>2</cnt></object_pair>"
       "<object_pair><name>b</name></object_pair></Memory_Desc>"},
      {"piece without position",
       "<Sprites_Desc_States><Sprite><States><action>s</action></States></Sprite>"
       "</Sprites_Desc_States>"},
      {"special counter without x",
       "<special_counters_pos><special_counter><type_name>c</type_name><y>1</y>"
       "</special_counter></special_counters_pos>"},
      {"counter display without counter_type",
       "<find_counters_interface_pos><counter><index>2</index></counter>"
       "</find_counters_interface_pos>"},
      {"bonus without type",
       "<bonuses_desc_array><promt><index>1</index><animation>a</animation></promt>"
       "</bonuses_desc_array>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // back_fx comes before the broken list and must survive, while points, prompt_life_time and
    // cursor come after it and must be lost. The empty field_data is enough for the required
    // Puzzle.
    const std::string text = std::string("<TWordsDesc><Puzzle><field_data/></Puzzle>") +
                             "<back_fx>fx</back_fx>" + c.list +
                             "<points size=\"1\"><eng_vector><x>1</x><y>2</y></eng_vector></points>"
                             "<prompt_life_time>5</prompt_life_time><cursor>hand</cursor>"
                             "</TWordsDesc>";
    TWordsDesc desc;
    // The lists are optional, so a broken item does not fail the record, and the caller gets true
    // despite the lost members.
    EXPECT_TRUE(ReadText(text, &desc));
    TWordsDesc expected;
    expected.back_fx = "fx";
    expected.prompt_life_time = 0.0f;  // reset, not the constructor's 3
    EXPECT_EQ(desc, expected);
  }
}

TEST(WordsDescLists, Match3ItemsKeepTheirDefaultsForLeftOutMembers) {
  TWordsDesc desc;
  ASSERT_TRUE(ReadText(
      "<TWordsDesc><Puzzle><field_data/></Puzzle>"
      "<find_counters_interface_pos size=\"2\">"
      "<counter><counter_type>gem</counter_type></counter>"
      "<counter><position><x>3</x><y>4</y></position><counter_type>coin</counter_type>"
      "<index>2</index></counter></find_counters_interface_pos>"
      "<bonuses_desc_array><promt><index>1</index><type>2</type><animation>a</animation></promt>"
      "</bonuses_desc_array>"
      "<color_cast>ff102030</color_cast><color_stat>0X0000FFFF</color_stat></TWordsDesc>",
      &desc));
  ASSERT_EQ(desc.find_counters_interface_pos.size(), 2u);
  // The first counter gives nothing but its counter_type, so its position and numbers are the
  // item's own defaults.
  EXPECT_EQ(desc.find_counters_interface_pos[0].position, engVector(0, 0));
  EXPECT_EQ(desc.find_counters_interface_pos[0].index, -1);
  EXPECT_EQ(desc.find_counters_interface_pos[0].anim_id, -1);
  EXPECT_EQ(desc.find_counters_interface_pos[1].position, engVector(3, 4));
  EXPECT_EQ(desc.find_counters_interface_pos[1].index, 2);
  // This list has no size attribute, yet its item is read.
  ASSERT_EQ(desc.bonuses_desc_array.size(), 1u);
  EXPECT_EQ(desc.bonuses_desc_array[0].type, 2);
  EXPECT_TRUE(desc.bonuses_desc_array[0].object_name.empty());
  EXPECT_TRUE(desc.bonuses_desc_array[0].param1.empty());
  // Colours are read as hexadecimal, with or without a 0x prefix and in either letter case.
  EXPECT_EQ(desc.color_cast, 0xFF102030u);
  EXPECT_EQ(desc.color_stat, 0x0000FFFFu);
  EXPECT_EQ(desc.prompt_life_time, 0.0f);  // declared before colours given, so reset

  TWordsDesc colours;
  colours.color_cast = 0x0A0B0C0D;
  const std::string written = WriteCompact(colours);
  // Written colours keep their leading zero, giving eight digits. The text is searched because
  // other members, such as prompt_life_time, are written too.
  EXPECT_NE(written.find("<color_cast>0A0B0C0D</color_cast>"), std::string::npos) << written;
}

}  // namespace
