// The .save codec: the golden file both ways, the reading rules (numbers,
// files that end early, headers, where sub-location records go) and hostile
// bytes, which must load or fail cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/player/GoldenSave.h"
#include "app/player/SaveFile.h"

namespace fs = std::filesystem;

namespace {

// These tests turn a progress into bytes with Encode and read bytes back with Load, which decodes
// into an image and then applies that image over a progress given by the caller. Load works on its
// own copy of that progress, so a test can compare the result with its untouched starting point.
// The golden progress and golden bytes serve as the known-good pair, and named offsets into those
// bytes say where to cut. From there the tests vary the stored numbers, the length, the header,
// the record numbers with their flags, and finally random bytes.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
std::string Text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// EXPECT is used because ASSERT needs a function returning void. A progress that can't be encoded
// therefore fails the test, yet the helper still returns whatever bytes there are.
std::string Encode(const TProgress& progress) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(EncodeSave(progress, bytes, error)) << error;
  return Text(bytes);
}

// Loads bytes into a copy of into as the profile does; nullopt when refused.
std::optional<TProgress> Load(const std::string& bytes, TProgress into = {},
                              TSaveLoadFlags flags = {}, std::string* error = nullptr) {
  // Decoding goes into a separate image and sees neither the target nor the flags, so a refused
  // file can't leave the target half changed.
  TSaveImage image;
  std::string reason;
  if (!DecodeSave(Bytes(bytes), image, reason)) {
    // The caller's string is written only on a refusal; after a successful load it keeps what it
    // held before.
    if (error) *error = reason;
    return std::nullopt;
  }
  // The flags matter only at this step, where records from the file meet those already in the
  // target.
  ApplySave(image, into, flags);
  return into;
}

TEST(SaveFile, GoldenProgressAndGoldenBytesMatchBothWays) {
  const std::string golden = GoldenSaveBytes().bytes;
  const std::string written = Encode(GoldenProgress());
  EXPECT_EQ(written, golden);
  // The header is a length of 3 in four little-endian bytes, then the three characters of 7.7. The
  // explicit size 7 is needed because a plain C string would end at the first zero byte.
  EXPECT_EQ(written.substr(0, 7), std::string("\x03\x00\x00\x00\x37\x2E\x37", 7));
  EXPECT_EQ(Encode(GoldenProgress()), written);

  const std::optional<TProgress> loaded = Load(golden);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, GoldenProgress());
  // Encoding the loaded progress again checks the round trip by bytes as well as by operator==.
  EXPECT_EQ(Encode(*loaded), golden);

  // The copy the dump tool's golden test prints.
  EXPECT_EQ(ReadFileText(fs::path(ENGINE_TEST_SOURCE_DIR) / "tools/golden/Kim.save"), golden);
}

TEST(SaveFile, NumbersAreStoredAsTheFileKeepsThem) {
  TProgress progress;
  progress.location_name = "x";
  progress.play_time = 12.9f;
  // Both coordinates lose their fraction, 10.7 to 10 and -3.6 to -3, and the final 9 is not kept:
  // it reads back as 0.
  progress.garden_plants = {{"rose", 10.7f, -3.6f, 1, 9}};
  TInventoryItemState item;
  item.name = "rope";
  item.count = 2;
  // Arriving items are added to the stored count, so 2 and 1 read back as a count of 3 with
  // nothing arriving.
  item.arriving = 1;
  item.aux_float = -2.5f;
  item.aux_float_2 = 4.0f;
  progress.GetLocationState(0).items = {item};
  TGameProgress record;
  record.sub_location_number = 1;
  record.game_number = 1;
  record.saved_float = 7.99f;
  // Neither this text nor the next one survives the file; both are filled here so that reading
  // them back empty proves it.
  record.extra_text = "e";
  record.transient_text = "t";
  progress.sub_location_progress[1] = record;

  const std::optional<TProgress> loaded = Load(Encode(progress));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->play_time, 12.0f);
  EXPECT_EQ(loaded->garden_plants[0], (TGardenPlant{"rose", 10.0f, -3.0f, 1, 0}));
  const TInventoryItemState& read = loaded->location_states.at(0).items.at(0);
  EXPECT_EQ(read.count, 3);
  EXPECT_EQ(read.arriving, 0);
  EXPECT_EQ(read.aux_float, -2.0f);
  EXPECT_EQ(read.aux_float_2, 0.0f);
  const TGameProgress& readRecord = loaded->sub_location_progress.at(1);
  EXPECT_EQ(readRecord.saved_float, 7.0f);
  EXPECT_EQ(readRecord.extra_text, "");
  EXPECT_EQ(readRecord.transient_text, "");

  // A stored count that would pass the int32 limit stays at it.
  progress.location_states[0].items[0].count = std::numeric_limits<int32_t>::max();
  // Encode takes the progress by const reference, so the item still has arriving 1. The sum would
  // be 2147483647 + 1, which must stay at the limit and not wrap to a negative count.
  EXPECT_EQ(Load(Encode(progress))->location_states.at(0).items.at(0).count,
            std::numeric_limits<int32_t>::max());
}

TEST(SaveFile, FloatsTruncateTowardZeroAndSaturate) {
  // Casting an out-of-range float or a NaN to int32_t is undefined in C++, so these results have
  // to be chosen explicitly. 2147483520 is the largest float below 2^31, where neighbours are 128
  // apart, and must pass unchanged; the next float, 2147483648, is already held at the maximum.
  const struct {
    float value;
    int32_t stored;
  } cases[] = {
      {12.9f, 12},
      {-3.6f, -3},
      {2147483520.0f, 2147483520},
      {3e9f, std::numeric_limits<int32_t>::max()},
      {2147483648.0f, std::numeric_limits<int32_t>::max()},
      {-2147483648.0f, std::numeric_limits<int32_t>::min()},
      {-3e9f, std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
      {std::nanf(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TruncateToInt32(c.value), c.stored) << c.value;
}

TEST(SaveFile, AFileCutAfterMoneyReadsZerosAndKeepsTheMergedContainers) {
  const GoldenBytes golden = GoldenSaveBytes();
  // Every container checked below starts with something in it, otherwise one that was emptied
  // could not be told from one that was left alone.
  TProgress before;
  before.palette.palette_entries = {1};
  before.collection_ids = {2};
  before.object_name_sets[1] = {"a"};
  before.object_name_pairs[1]["a"] = {1, 1};
  before.string_list = {"s"};
  before.garden_plants = {{"p", 1, 1, 1, 0}};
  before.achievements = {"old"};
  before.level_keys = {"k0"};
  before.name_values = {{"k", 1}};
  before.item_counts = {{"i", 2}};
  before.GetLocationState(5).mood = 10;
  before.global_object_finds["g"] = {"f"};
  before.sub_location_progress[1].game_number = 4;
  before.saved_score = 77;
  before.notepad_text = "note";

  const std::optional<TProgress> loaded =
      Load(golden.bytes.substr(0, golden.Offset("after money")), before);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->location_name, "forest");
  EXPECT_EQ(loaded->money, 150);
  // Plain fields behind the cut are overwritten with zero or empty text, not skipped: the saved
  // score of 77 becomes 0.
  EXPECT_EQ(loaded->start_game_player0, 0);
  EXPECT_EQ(loaded->start_game_player1, 0);
  EXPECT_EQ(loaded->hints_enabled, 0);
  EXPECT_EQ(loaded->saved_score, 0);
  EXPECT_EQ(loaded->notepad_text, "");
  // These containers are replaced by what the file holds, which is nothing behind the cut, so the
  // old entries go.
  EXPECT_TRUE(loaded->palette.palette_entries.empty());
  EXPECT_TRUE(loaded->collection_ids.empty());
  EXPECT_TRUE(loaded->object_name_sets.empty());
  EXPECT_TRUE(loaded->object_name_pairs.empty());
  EXPECT_TRUE(loaded->string_list.empty());
  EXPECT_TRUE(loaded->garden_plants.empty());
  // These containers are merged with the file's entries, so a file that brings none leaves the old
  // ones as they were.
  EXPECT_EQ(loaded->achievements, before.achievements);
  EXPECT_EQ(loaded->level_keys, before.level_keys);
  EXPECT_EQ(loaded->name_values, before.name_values);
  EXPECT_EQ(loaded->item_counts, before.item_counts);
  EXPECT_EQ(loaded->location_states, before.location_states);
  EXPECT_EQ(loaded->global_object_finds, before.global_object_finds);
  EXPECT_EQ(loaded->sub_location_progress, before.sub_location_progress);

  // A number cut inside takes the bytes that are there.
  const std::string cut = golden.bytes.substr(0, golden.Offset("money") + 1);
  // 150 fits in the lowest byte, which little-endian order stores first. That one byte is present
  // and the three missing ones count as zero, so the value is still 150.
  EXPECT_EQ(Load(cut)->money, 150);
}

TEST(SaveFile, OnlyTheHeader77IsAccepted) {
  // The golden header takes seven bytes, four for its length and three characters, so rest is
  // everything behind it.
  const std::string rest = GoldenSaveBytes().bytes.substr(7);
  // The header is the exception to reading missing bytes as zeros: one that is cut short, such as
  // a length of 3 followed by two characters, is refused.
  const struct {
    std::string bytes;
    bool accepted;
  } cases[] = {
      {Sized("7.7") + rest, true},
      {Sized("7.7"), true},  // everything after it reads as zeros
      {Sized("7.6") + rest, false},
      {Sized("   ") + rest, false},
      {Sized("7.7x") + rest, false},
      {Sized("") + rest, false},
      {std::string("\x03\x00\x00\x00\x37\x2E", 6), false},  // shorter than its header
      {std::string("\x03\x00", 2), false},
      {"", false},
  };
  for (const auto& c : cases) {
    std::string error;
    const bool accepted = Load(c.bytes, {}, {}, &error).has_value();
    EXPECT_EQ(accepted, c.accepted) << testing::PrintToString(c.bytes);
    if (!c.accepted) {
      // Calling rfind with position 0 tests whether the text starts with the prefix.
      EXPECT_EQ(error.rfind("field 'header' at offset 0: ", 0), 0u) << error;
    }
  }
}

TEST(SaveFile, SubLocationRecordsArePlacedByTheirNumbers) {
  enum Parent { NONE, PLAIN, SUB_GAME };
  // Records 1005 and 10005 both have 5 as their parent. A plain 1005 is also copied to 5, unless a
  // sub-game record sits there and the first flag is off. A sub-game 10005 is copied over a plain
  // parent only with the second flag; with no record at 5, an empty one appears. A record with
  // number -1 or game -1 is dropped altogether, whatever the flags.
  const struct {
    const char* name;
    int32_t number;
    uint8_t subGame;
    int32_t gameNumber;
    Parent parent;
    TSaveLoadFlags flags;
    bool atNumber;
    const char* parentCaption;  // under 5 afterwards; null: no record there
  } cases[] = {
      {"plain record", 5, 0, 2, NONE, {}, true, "new"},
      {"1005 without parent", 1005, 0, 2, NONE, {}, true, "new"},
      {"1005 over a plain parent", 1005, 0, 2, PLAIN, {}, true, "new"},
      {"1005 keeps a sub-game parent", 1005, 0, 2, SUB_GAME, {}, true, "old"},
      {"1005 on a parent restart", 1005, 0, 2, SUB_GAME, {true, false}, true, "new"},
      {"sub-game 1005 stays apart", 1005, 1, 2, PLAIN, {}, true, "old"},
      {"10005 on a game switch", 10005, 1, 2, PLAIN, {false, true}, true, "new"},
      {"10005 without a switch", 10005, 1, 2, PLAIN, {}, true, "old"},
      {"10005 without parent", 10005, 1, 2, NONE, {}, true, ""},
      {"10005 keeps a sub-game parent", 10005, 1, 2, SUB_GAME, {false, true}, true, "old"},
      {"plain 10005 stays apart", 10005, 0, 2, PLAIN, {true, true}, true, "old"},
      {"no game", 1005, 0, -1, NONE, {true, true}, false, nullptr},
      {"number -1", -1, 0, 2, NONE, {true, true}, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TProgress file;
    file.location_name = "x";
    TGameProgress record;
    record.sub_location_number = c.number;
    record.game_number = c.gameNumber;
    record.is_sub_game = c.subGame;
    record.caption = "new";
    file.sub_location_progress[c.number] = record;

    TProgress into;
    // The parent exists only in the target and never in the file, so afterwards the caption "old"
    // means it was left alone and "new" means the file's record was copied over it.
    if (c.parent != NONE) {
      TGameProgress& parent = into.sub_location_progress[5];
      parent.sub_location_number = 5;
      parent.game_number = 1;
      parent.is_sub_game = c.parent == SUB_GAME;
      parent.caption = "old";
    }
    const std::optional<TProgress> loaded = Load(Encode(file), into, c.flags);
    ASSERT_TRUE(loaded);
    const TGameProgress* atNumber = loaded->FindGameProgress(c.number);
    ASSERT_EQ(atNumber != nullptr, c.atNumber);
    if (atNumber) {
      EXPECT_EQ(atNumber->sub_location_number, c.number);
      EXPECT_EQ(atNumber->caption, "new");
    }
    const TGameProgress* parent = loaded->FindGameProgress(5);
    ASSERT_EQ(parent != nullptr, c.parentCaption != nullptr);
    if (parent) {
      EXPECT_EQ(parent->caption, c.parentCaption);
      // A copy placed at 5 must take the number 5, while the record at 1005 or 10005 keeps its
      // own. In the plain case both lookups find the same record.
      EXPECT_EQ(parent->sub_location_number, 5);
    }
  }
}

TEST(SaveFile, EveryTruncationLoadsOrFailsNamingTheField) {
  const std::string golden = GoldenSaveBytes().bytes;
  // The range runs from the empty file to the whole one. Loading over a filled progress also
  // exercises the merge with existing entries.
  for (size_t size = 0; size <= golden.size(); ++size) {
    std::string error;
    const std::optional<TProgress> loaded =
        Load(golden.substr(0, size), GoldenProgress(), {}, &error);
    if (!loaded) {
      EXPECT_EQ(error.rfind("field '", 0), 0u) << size << ": " << error;
    }
  }
}

TEST(SaveFile, MutatedFilesLoadOrFailNamingTheField) {
  const std::string golden = GoldenSaveBytes().bytes;
  // The fixed seed repeats the same changes on every run with the same standard library, so a
  // failing round can be reproduced.
  std::mt19937 random(25);
  std::uniform_int_distribution<size_t> position(0, golden.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255), changes(1, 4), special(0, 3);
  for (int round = 0; round < 10000; ++round) {
    std::string bytes = golden;
    for (int i = changes(random); i > 0; --i) {
      const size_t at = position(random);
      // Extreme values now and then, where lengths and counts hurt most.
      const int kind = special(random);
      // Four bytes are overwritten only where they fit, so the file keeps its length. Too near the
      // end, the change falls through to a single random byte.
      if (kind == 0 && at + 4 <= bytes.size())
        bytes.replace(at, 4, Le32(std::numeric_limits<int32_t>::max()));
      else if (kind == 1 && at + 4 <= bytes.size())
        bytes.replace(at, 4, Le32(-1));
      else
        bytes[at] = static_cast<char>(byte(random));
    }
    std::string error;
    const std::optional<TProgress> loaded = Load(bytes, GoldenProgress(), {}, &error);
    if (!loaded) {
      // ASSERT stops at the first bad round and prints its number, which avoids thousands of
      // follow-up failures.
      ASSERT_EQ(error.rfind("field '", 0), 0u) << round << ": " << error;
    }
  }
}

}  // namespace
