// The memory pairs game on the fixture location's objects and the real
// registry: the deal, the press rule with the first open card, the counter
// and the points, the saved cards dealt back face down, the saved lists it
// refuses, and a field of another game that a deal leaves alone.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "games/FieldBench.h"
#include "gui/Text.h"
#include "minigames/MemoryGame.h"
#include "support/LocationFixture.h"
#include "world/SpriteWorldObject.h"
#include "xml/HidingObjectDesc.h"
#include "xml/StateText.h"

namespace {

// Drives the pairs game through pointer presses on the global object registry and reads back its
// slots, looks, score and counter. SetUp prepares the card kinds and one shared description, and
// Make turns that description into a loaded and initialised game. The tests look up where each
// kind fell with SlotsOf and press those slots, so they hold for whatever order the deal gives.
// SlotsOf has to be called before the presses that remove cards, because an emptied slot no longer
// counts for its kind.
class MemoryGame : public FieldBench {
 public:
  void SetUp() override {
    FieldBench::SetUp();
    const std::string folder = LocationFixture::kFolder;
    // The load comes first, since the descriptions changed below are looked up in this registry.
    g_WorldObjectRegistry.LoadLocationObjects((folder + "/Objects.xml").c_str(),
                                              (folder + "/Objects.res").c_str());
    // Cards are saved by type and made by name: the two are one. An opaque
    // picture the bench can read lets the cards answer the pointer.
    for (const char* name : {"lamp", "key"}) {
      THidingObjectDesc* card = g_WorldObjectRegistry.FindDescription(name);
      // A fatal failure in SetUp makes gtest skip the test body, so no test runs with
      // half-prepared cards.
      ASSERT_NE(card, nullptr);
      card->type = name;
      // Exactly one state is kept, so index 0 exists for the picture set next.
      card->states.resize(1);
      card->states[0].sprite_image = bench.Sprite("spt_64x32");
    }
    // A lamp pair and two key pairs on 3 x 2 cells 100 apart from (100, 50).
    const std::string text =
        "<?xml version=\"1.0\" ?><TWordsDesc><Puzzle><field_data><position><x>100</x>"
        "<y>50</y></position></field_data></Puzzle><Memory_Desc size=\"2\">"
        "<object_pair><name>lamp</name><cnt>1</cnt></object_pair>"
        "<object_pair><name>key</name><cnt>2</cnt></object_pair></Memory_Desc>"
        "<width>3</width><height>2</height><width_segment>100</width_segment>"
        "<height_segment>100</height_segment></TWordsDesc>";
    bench.kit.AddFile("data/memory.xml", text);
    bench.kit.Engine().files["data/memory.xml"] = text;
    desc.path = "data/memory.xml";
  }
  // Loads before Init, and uses EXPECT so that a failed step is reported while the game is still
  // returned. Games made in one test share the fixture's desc.
  std::unique_ptr<CMemoryGame> Make() {
    auto game = std::make_unique<CMemoryGame>();
    game->SetGameDesc(&desc);
    EXPECT_TRUE(game->LoadGame(&desc));
    EXPECT_TRUE(game->Init());
    return game;
  }
  // Fills row by row, three slots to a row: slot 4 is column 1, row 1, which gives (200.5, 150.5).
  // The half unit moves the point just inside the card's corner, and the tests subtract it again
  // to get the card's position.
  static engVector SlotPoint(size_t slot) {
    return {100.0f + 100.0f * static_cast<float>(slot % 3) + 0.5f,
            50.0f + 100.0f * static_cast<float>(slot / 3) + 0.5f};
  }
  // An emptied slot gives an empty string, which matches neither "lamp" nor "key".
  static std::string Kind(const CMemoryGame& game, size_t slot) {
    CWorldObject* card = game.CardAt(slot);
    return card ? card->GetDescription()->type : "";
  }
  // The slots of the kind, in slot order.
  static std::vector<size_t> SlotsOf(const CMemoryGame& game, const std::string& kind) {
    std::vector<size_t> slots;
    for (size_t i = 0; i < game.card_slots.size(); ++i)
      if (Kind(game, i) == kind) slots.push_back(i);
    return slots;
  }
  // False also for an empty slot, so a false result alone does not show that a card is there.
  static bool FaceUp(const CMemoryGame& game, size_t slot) {
    auto* card = dynamic_cast<CSpriteWorldObject*>(game.CardAt(slot));
    return card && card->look_requested;
  }
  void Press(CMemoryGame& game, size_t slot) { Click(game, SlotPoint(slot)); }
  // Without a counter text the result is empty, which fails the comparisons with a digit.
  static std::u16string Counter(const CMemoryGame& game) {
    auto* text = dynamic_cast<CText*>(game.remaining_obj);
    return text ? text->GetText() : u"";
  }
};

// One lamp pair and two key pairs make three pairs, so six cards: two lamps and four keys. The
// counter shows pairs, hence 3 and not 6.
TEST_F(MemoryGame, DealsTwiceThePairsFaceDownOnTheirCells) {
  auto game = Make();
  ASSERT_EQ(game->card_slots.size(), 6u);
  EXPECT_EQ(SlotsOf(*game, "lamp").size(), 2u);
  EXPECT_EQ(SlotsOf(*game, "key").size(), 4u);
  for (size_t i = 0; i < 6; ++i) {
    ASSERT_NE(game->CardAt(i), nullptr) << i;
    EXPECT_FALSE(FaceUp(*game, i)) << i;
    const engVector at = game->CardAt(i)->GetPosition();
    EXPECT_EQ(at.x, SlotPoint(i).x - 0.5f) << i;
    EXPECT_EQ(at.y, SlotPoint(i).y - 0.5f) << i;
  }
  bench.Frame(*game);
  EXPECT_EQ(Counter(*game), u"3");
  EXPECT_FALSE(game->IsCompleted());
}

TEST_F(MemoryGame, AnyTwoCardsOfAKindMakeAPairWorthAHundred) {
  auto game = Make();
  const std::vector<size_t> keys = SlotsOf(*game, "key");
  const std::vector<size_t> lamps = SlotsOf(*game, "lamp");
  // The first and the last of the four keys are taken, to show that a key is not tied to one
  // particular partner.
  Press(*game, keys[0]);
  EXPECT_TRUE(FaceUp(*game, keys[0]));
  Press(*game, keys[3]);
  EXPECT_EQ(game->CardAt(keys[0]), nullptr);
  EXPECT_EQ(game->CardAt(keys[3]), nullptr);
  EXPECT_EQ(g_LevelScore, 100);
  EXPECT_EQ(game->game_points, 100);
  EXPECT_EQ(Counter(*game), u"2");
  // The remaining keys are pressed in reverse slot order, then the lamps; three pairs at 100 each
  // bring the score to 300 and the counter to 0.
  for (const auto& pair : {std::pair{keys[2], keys[1]}, std::pair{lamps[0], lamps[1]}}) {
    Press(*game, pair.first);
    Press(*game, pair.second);
  }
  EXPECT_EQ(g_LevelScore, 300);
  EXPECT_EQ(Counter(*game), u"0");
  EXPECT_TRUE(game->IsCompleted());
  EXPECT_TRUE(game->IsGoalReached());
}

TEST_F(MemoryGame, TheFirstOpenCardTurnsBackOnAMismatchOrWhenPressedAgain) {
  auto game = Make();
  const std::vector<size_t> keys = SlotsOf(*game, "key");
  const std::vector<size_t> lamps = SlotsOf(*game, "lamp");
  Press(*game, lamps[0]);
  Press(*game, keys[0]);
  EXPECT_FALSE(FaceUp(*game, lamps[0])) << "a mismatch turns the first card back";
  EXPECT_TRUE(FaceUp(*game, keys[0])) << "the second stays open";
  // After a mismatch the second card takes over as the one the next press is compared with.
  EXPECT_EQ(game->first_open.object, game->CardAt(keys[0]));
  Press(*game, keys[0]);
  EXPECT_FALSE(FaceUp(*game, keys[0])) << "pressed again it turns down";
  EXPECT_EQ(game->first_open.object, game->CardAt(keys[0])) << "and stays the first card";
  // keys[0] lies face down here but is still the first card, so one press on another key completes
  // the pair.
  Press(*game, keys[1]);
  EXPECT_EQ(game->CardAt(keys[0]), nullptr);
  EXPECT_EQ(game->CardAt(keys[1]), nullptr);
  EXPECT_EQ(g_LevelScore, 100);
}

TEST_F(MemoryGame, APressBegunBeforeThePointerReachedACardDoesNothing) {
  auto game = Make();
  const engVector card = SlotPoint(0);
  // The button goes down 50 units left of the card, is held while the pointer moves onto it, and
  // is released there. Only the release and the hold happen over the card.
  bench.Frame(*game, {card.x - 50.0f, card.y, {1}, {}, {1}});
  bench.Frame(*game, {card.x, card.y, {}, {}, {1}});
  bench.Frame(*game, {card.x, card.y, {}, {1}, {}});
  EXPECT_FALSE(FaceUp(*game, 0));
  EXPECT_EQ(game->first_open.object, nullptr);
  // A full press on the same card opens it, so the card was able to answer all along.
  Press(*game, 0);
  EXPECT_TRUE(FaceUp(*game, 0));
}

TEST_F(MemoryGame, ARestoreDealsTheSavedCardsIntoTheirSlotsFaceDown) {
  auto first = Make();
  const std::vector<size_t> keys = SlotsOf(*first, "key");
  Press(*first, keys[0]);
  Press(*first, keys[1]);
  // Leaves a lamp open at the time of the save, so the face-down check after the restore has a
  // card that must have turned back.
  Press(*first, SlotsOf(*first, "lamp")[0]);
  TGameProgress record;
  EXPECT_FALSE(first->SaveStateToRecord(record));
  // The kinds are copied before the first game is destroyed; the two slots of the taken pair are
  // stored as empty strings and must come back empty.
  std::map<size_t, std::string> kinds;
  for (size_t i = 0; i < 6; ++i) kinds[i] = Kind(*first, i);
  first.reset();

  CMemoryGame second;
  second.SetGameDesc(&desc);
  record.extra_text = "data/elsewhere.xml";  // a path of the save is not read
  ASSERT_TRUE(second.RestoreFromRecord(&record, true));
  ASSERT_EQ(second.card_slots.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(Kind(second, i), kinds[i]) << i;
    EXPECT_FALSE(FaceUp(second, i)) << i;
    if (second.CardAt(i)) {
      EXPECT_EQ(second.CardAt(i)->GetPosition().x, SlotPoint(i).x - 0.5f);
    }
  }
  // CardsLeft counts cards, not pairs: six dealt less the two keys taken.
  EXPECT_EQ(second.CardsLeft(), 4);
}

TEST_F(MemoryGame, SavedListsThatDoNotFitTheTableAreRefusedAndDealtAfresh) {
  using Cards = std::vector<TMemoryCellSave>;
  struct Row {
    const char* what;
    std::string text;
  };
  // The slots run from 0 to 5, so 6 is the first index past them. Each of the first four rows
  // reads as a list and breaks one rule.
  const Row rows[] = {
      {"an index past the slots", WriteStateText(Cards{{"key", 0}, {"key", 6}})},
      {"a negative index", WriteStateText(Cards{{"key", -1}, {"key", 2}})},
      {"a slot twice", WriteStateText(Cards{{"key", 3}, {"lamp", 3}})},
      {"a kind not dealt here", WriteStateText(Cards{{"masked", 1}, {"key", 2}})},
      {"a text that does not read", "<Serialize><block"},
  };
  for (const Row& row : rows) {
    CMemoryGame game;
    game.SetGameDesc(&desc);
    // Only the description is loaded, with no deal, so the empty slots checked below show that
    // LoadState refused the list before placing even its valid cards.
    ASSERT_TRUE(game.LoadDescription(desc.path.c_str()));
    EXPECT_FALSE(game.LoadState(row.text.c_str())) << row.what;
    EXPECT_TRUE(game.card_slots.empty()) << row.what << ": nothing dealt";
    TGameProgress record;
    record.initial_scene_text = row.text;
    // The result is false although the game is playable afterwards: it reports that the save was
    // not used. Six cards, not the two of the list, show a fresh deal.
    EXPECT_FALSE(game.RestoreFromRecord(&record, true)) << row.what;
    EXPECT_EQ(game.CardsLeft(), 6) << row.what << ": dealt afresh";
  }
}

TEST_F(MemoryGame, ADealLeavesTheFieldsOfOtherGamesAlone) {
  CMemoryGame other;
  OwnEmptyScene(&other);
  ASSERT_EQ(g_WorldObjectRegistry.fields.size(), 1u);
  // The key is kept because the size alone could not tell whether this field survived or was
  // replaced by another.
  const int scene = g_WorldObjectRegistry.fields.begin()->first;
  auto game = Make();
  auto again = Make();
  EXPECT_EQ(g_WorldObjectRegistry.fields.count(scene), 1u);
  EXPECT_EQ(g_WorldObjectRegistry.fields.size(), 3u) << "the scene and each game's card field";
  // Deals a second time in the same game with no saved cards; a field left over from the first
  // deal would make the count 4.
  game->BuildCards(nullptr);
  EXPECT_EQ(g_WorldObjectRegistry.fields.size(), 3u) << "a deal replaces the game's own field";
  EXPECT_EQ(game->CardsLeft(), 6);
  EXPECT_EQ(again->CardsLeft(), 6);
}

}  // namespace
