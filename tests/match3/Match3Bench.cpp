/*
 * Sets up what the match-3 tests play on: animations, sounds and tile descriptions in global
 * libraries, plus a game to hold the board. The constructor supplies the animation list before the
 * library's Init, and the destructor has the registry delete its fields before the game goes.
 * Boards start as records, become text through their type's binding and are stored under a path.
 */
#include "match3/Match3Bench.h"

#include <algorithm>

#include "games/BaseGame.h"
#include "match3/Match3Registry.h"
#include "media/AnimationLibrary.h"
#include "world/WorldObjectRegistry.h"
#include "xml/StateText.h"

namespace {

const char* const kAnimations[] = {"m3_rest",  "m3_burst", "m3_glint", "m3_squash", "m3_idle",
                                   "m3_lvl0",  "m3_lvl1",  "m3_lvl2",  "m3_hint",   "m3_gate",
                                   "m3_sling", "m3_snare", "m3_coin"};

}  // namespace

Match3Bench::Match3Bench() {
  std::string list = "<Animations>";
  for (const char* name : {"anim_test", "translate_arrow"})
    list += std::string("<Animation><name>") + name +
            "</name><path>Fixtures/anim_test.xml</path></Animation>";
  // Every name maps to the same fixture file, so it is the name in the recorded calls that tells
  // these animations apart.
  for (const char* name : kAnimations)
    list += std::string("<Animation><name>") + name +
            "</name><path>Fixtures/anim_test.xml</path></Animation>";
  bench.kit.AddFile("data/Scripts/Animations/Animations.xml", list + "</Animations>");
  g_AnimationLibrary.Init();
  for (const char* sound : {"accepted_counter", "over_counter", "select_counter"})
    bench.kit.AddManagerSound(sound);
  RegisterMatch3();
  for (const char* name : {"red", "green", "blue", "gold", "plum", "cage", "slate", "brick", "key",
                           "compass", "frost", "wick"}) {
    THidingObjectDesc tile = Tile(name);
    const std::string n = name;
    // The compass sets both fallen_down and artefact, the key only the first; names matched by no
    // line here keep the description's defaults.
    tile.blocked = n == "cage";
    tile.hard_blocked = n == "slate";
    tile.wall = n == "brick";
    tile.fallen_down = n == "key" || n == "compass";
    tile.artefact = n == "compass";
    AddTile(tile);
  }
  game = new CBaseGame();
}

Match3Bench::~Match3Bench() {
  g_WorldObjectRegistry.DeleteAllFields();
  delete game;
}

THidingObjectDesc Match3Bench::Tile(const std::string& name) {
  THidingObjectDesc desc;
  desc.name = name;
  desc.type = name;
  desc.animation_descs = {
      {"base_default", {"m3_rest"}, {}}, {"accepted", {"m3_burst"}, {}},
      {"over", {"m3_glint"}, {}},        {"fall", {"m3_squash"}, {}},
      {"idle", {"m3_idle"}, {}},         {"base_block", {"m3_lvl0", "m3_lvl1", "m3_lvl2"}, {}}};
  return desc;
}

void Match3Bench::AddTile(const THidingObjectDesc& desc) {
  g_WorldObjectRegistry.AddDescription(desc);
}

TWordsDesc Match3Bench::Board(int width, int height, const std::string& words,
                              const std::vector<std::string>& colours) {
  TWordsDesc desc;
  desc.Puzzle.field_data.position = engVector(100.0f, 100.0f);
  desc.width = width;
  desc.height = height;
  // Segments of 10 from (100, 100) put column 2, row 1 at x 120 to 130 and y 110 to 120.
  desc.width_segment = 10;
  desc.height_segment = 10;
  desc.words = words;
  desc.random_objects = colours;
  return desc;
}

std::string BoardText(const TWordsDesc& desc) {
  TiXmlElement* root = nullptr;
  // The root belongs to the document, so the document has to live until the text is printed.
  std::unique_ptr<TiXmlDocument> document = NewStateDocument(root);
  root->SetValue(kWordsDescRoot);
  EXPECT_TRUE(GetBinding<TWordsDesc>()->WriteXml(root, desc, TBindParams{}));
  return PrintStateDocument(*document);
}

std::string Match3Bench::WriteBoard(const TWordsDesc& desc, const std::string& name) {
  return WriteText(BoardText(desc), name);
}

std::string Match3Bench::WriteText(const std::string& text, const std::string& name) {
  const std::string path = std::string(LocationFixture::kFolder) + "/Match3/" + name;
  bench.location.Write(path, text);
  bench.kit.AddFile(path, text);
  return path;
}

// Counts from the last time the recorder's list was cleared: two creates and one release give 1,
// and a release whose create was cleared away gives -1.
int Match3Bench::LiveAnimations() const {
  int live = 0;
  for (const std::string& call : bench.animations) {
    if (call.rfind("create ", 0) == 0) ++live;
    if (call.rfind("release ", 0) == 0) --live;
  }
  return live;
}
