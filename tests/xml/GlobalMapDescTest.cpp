// Global map records: the room loaders, map points with their states and
// transitions, and the per-level look of the main map.
#include <gtest/gtest.h>

#include "FakeVfs.h"
#include "XmlTestUtil.h"
#include "xml/GlobalMapAdvanced.h"
#include "xml/GlobalMapDesc.h"
#include "xml/MapLevelSprites.h"

namespace {

using GlobalMap = DataRootTest;

// The values 77 and kept differ from a new room's, whose room_id is -1, and from the room_id of 1
// in the files below. A loader that overwrites or resets its output before refusing a file is
// therefore caught.
TGlobalMapDesc SentinelRoom() {
  TGlobalMapDesc room;
  room.room_id = 77;
  room.back_sprite = "kept";
  return room;
}

// Runs each unusable file through two loaders, one wanting a root named Room and one wanting map,
// and checks that both return false and leave the output equal to what it was.
TEST_F(GlobalMap, LoadersRefuseUnusableFilesAndLeaveTheOutput) {
  WriteDisk("Data/Maps/lower.xml", "<room><room_id>1</room_id></room>");
  WriteDisk("Data/Maps/other.xml", "<map><room_id>1</room_id></map>");
  WriteDisk("Data/Maps/empty.xml", "");
  // These two are served from the archive while the files above are on disk, so both sources are
  // covered.
  FakeVfs::files["Data/Maps/decl.xml"] = "<?xml version=\"1.0\" ?>";
  FakeVfs::files["Data/Maps/comment.xml"] = "<!-- nothing -->";
  struct Case {
    const char* path;
    const char* why;
  };
  // The other.xml row is unusable for the room loader alone, which the loop below allows for.
  const Case cases[] = {
      {nullptr, "null path"},
      {"Data/Maps/missing.xml", "missing file"},
      {"Data/Maps/lower.xml", "root in other case"},
      {"Data/Maps/other.xml", "other root"},
      {"Data/Maps/empty.xml", "empty file"},
      {"Data/Maps/decl.xml", "declaration only"},
      {"Data/Maps/comment.xml", "no root element"},
  };
  for (const Case& c : cases) {
    TGlobalMapDesc room = SentinelRoom();
    EXPECT_FALSE(LoadGlobalMapLocations(&room, c.path, kFakeVfs)) << c.why;
    EXPECT_EQ(room, SentinelRoom()) << c.why;

    TGlobalRoomDesc rooms;
    rooms.Rooms.push_back(SentinelRoom());
    // A copy taken before the call, since the list already holds a room that a refused load must
    // not clear or extend.
    const TGlobalRoomDesc before = rooms;
    // The "map" file of "other.xml" is the one good file for this loader.
    if (std::string(c.why) == "other root") continue;
    EXPECT_FALSE(LoadGlobalRoomDesc(&rooms, c.path, kFakeVfs)) << c.why;
    EXPECT_EQ(rooms, before) << c.why;
  }
}

// The first point leaves out start_game, which is declared before members it does give, and the
// second gives nothing but its rect; both serve to show what the reader does with gaps. The tag
// tranisition must keep this spelling, since it is the one the binding reads and writes.
const char* const kRoomText = R"(<Room>
  <room_id>3</room_id>
  <transitions size="1">
    <tranisition>
      <particle>glow</particle>
      <position><x>10</x><y>20</y></position>
      <click_radius>35.5</click_radius>
      <dst_room>4</dst_room>
    </tranisition>
  </transitions>
  <back_sprite>room_back</back_sprite>
  <location size="2">
    <sub>
      <name>Mill</name>
      <sub_location>2</sub_location>
      <default_name_desc>The mill</default_name_desc>
      <n>5</n>
      <state_general><sprite>mill</sprite><font>small</font></state_general>
      <state_over><sprite>mill_over</sprite></state_over>
      <position><x>100</x><y>200</y></position>
      <finish_text>Done</finish_text>
      <transition><dst_room>1</dst_room></transition>
    </sub>
    <sub>
      <rect><left>1</left><top>2</top><right>30</right><bottom>40</bottom></rect>
    </sub>
  </location>
</Room>)";

TEST_F(GlobalMap, RoomFileReadsFromDiskElseArchive) {
  // At this point the path exists in the archive alone, so a successful load shows the fallback
  // works.
  FakeVfs::files[kGlobalMapLocationsPath] = kRoomText;
  TGlobalMapDesc room;
  ASSERT_TRUE(LoadGlobalMapLocations(&room, kGlobalMapLocationsPath, kFakeVfs));
  EXPECT_EQ(room.room_id, 3);
  EXPECT_EQ(room.back_sprite, "room_back");
  EXPECT_EQ(room.map_desc, "");
  ASSERT_EQ(room.transitions.size(), 1u);
  const TTransitionGlobalMap& way = room.transitions[0];
  EXPECT_EQ(way.particle, "glow");
  EXPECT_EQ(way.position, engVector(10, 20));
  EXPECT_FLOAT_EQ(way.click_radius, 35.5f);
  EXPECT_EQ(way.dst_room, 4);
  // The file says nothing about enabled, so the true seen here is the default surviving the read.
  EXPECT_TRUE(way.enabled);

  ASSERT_EQ(room.location.size(), 2u);
  const TGlobalMapSub& mill = room.location[0];
  EXPECT_EQ(mill.name, "Mill");
  EXPECT_EQ(mill.sub_location, 2);
  EXPECT_EQ(mill.start_game, 0);  // misplaced before a later member: reset to zero
  EXPECT_EQ(mill.n, 5);
  EXPECT_EQ(mill.state_general.sprite, "mill");
  EXPECT_EQ(mill.state_general.font, "small");
  EXPECT_EQ(mill.state_over.sprite, "mill_over");
  EXPECT_EQ(mill.position, engVector(100, 200));
  EXPECT_EQ(mill.rect, TRECT{});
  EXPECT_EQ(mill.finish_text, "Done");
  EXPECT_EQ(mill.transition.dst_room, 1);
  // Also not in the file; it stays at its default of true.
  EXPECT_TRUE(mill.emotion_ok);

  // A point naming only its rect: the members before it are reset to zero.
  const TGlobalMapSub& bare = room.location[1];
  EXPECT_EQ(bare.rect, (TRECT{1, 2, 30, 40}));
  EXPECT_EQ(bare.n, 0);
  EXPECT_EQ(bare.transition.dst_room, -1);  // after the last element: default kept

  // The disk copy wins over the archive.
  WriteDisk(kGlobalMapLocationsPath, "<Room><room_id>9</room_id></Room>");
  // Loads into the room filled above while the archive still holds the first text. A room_id of 9
  // can come from the disk copy alone; the archive would give 3 again.
  ASSERT_TRUE(LoadGlobalMapLocations(&room, kGlobalMapLocationsPath, kFakeVfs));
  EXPECT_EQ(room.room_id, 9);
}

// Reads from text directly, so it needs no data root and no fixture. The members get differing
// values, so one bound to another's tag would show up in the comparison. The root is in lower
// case, which the file loader would refuse but ReadText accepts.
TEST(GlobalMapRecords, ReadEveryMemberFromTheFileTags) {
  TGlobalMapDesc room;
  ASSERT_TRUE(ReadText(R"(<room>
    <room_id>5</room_id>
    <transitions size="1"><tranisition>
      <particle>glow</particle><position><x>1</x><y>2</y></position>
      <click_radius>12.5</click_radius><dst_room>6</dst_room>
      <sprite_select>arrow_lit</sprite_select>
      <sprite_position><x>3</x><y>4</y></sprite_position>
    </tranisition></transitions>
    <map_desc>map_text</map_desc><back_sprite>room_back</back_sprite>
    <location size="1"><sub>
      <name>Mill</name><sub_location>2</sub_location><start_game>3</start_game>
      <default_name_desc>The mill</default_name_desc><n>4</n>
      <state_general><sprite>g</sprite><font>gf</font></state_general>
      <state_over><sprite>o</sprite><font>of</font></state_over>
      <state_inactive><sprite>i</sprite><font>if</font></state_inactive>
      <state_no_finished><sprite>u</sprite><font>uf</font></state_no_finished>
      <position><x>100</x><y>200</y></position>
      <text_position><x>110</x><y>220</y></text_position>
      <rect><left>90</left><top>190</top><right>130</right><bottom>240</bottom></rect>
      <disable_caption>closed</disable_caption><disable_text>closed_text</disable_text>
      <finish_caption>done</finish_caption><finish_text>done_text</finish_text>
      <transition><dst_room>7</dst_room></transition>
    </sub></location>
  </room>)",
                       &room));
  // The expected records are filled field by field, so anything the text does not name keeps its
  // default on both sides of the comparison.
  TTransitionGlobalMap way;
  way.particle = "glow";
  way.position = {1, 2};
  way.click_radius = 12.5f;
  way.dst_room = 6;
  way.sprite_select = "arrow_lit";
  way.sprite_position = {3, 4};
  TGlobalMapSub mill;
  mill.name = "Mill";
  mill.sub_location = 2;
  mill.start_game = 3;
  mill.default_name_desc = "The mill";
  mill.n = 4;
  // The named initializers leave a state's remaining fields at their defaults.
  mill.state_general = {.sprite = "g", .font = "gf"};
  mill.state_over = {.sprite = "o", .font = "of"};
  mill.state_inactive = {.sprite = "i", .font = "if"};
  mill.state_no_finished = {.sprite = "u", .font = "uf"};
  mill.position = {100, 200};
  mill.text_position = {110, 220};
  mill.rect = {90, 190, 130, 240};
  mill.disable_caption = "closed";
  mill.disable_text = "closed_text";
  mill.finish_caption = "done";
  mill.finish_text = "done_text";
  // dst_room alone is given inside transition; no element follows it there, so the members after
  // it keep their defaults.
  mill.transition.dst_room = 7;
  TGlobalMapDesc expected;
  expected.room_id = 5;
  expected.transitions = {way};
  expected.map_desc = "map_text";
  expected.back_sprite = "room_back";
  expected.location = {mill};
  // Written as a plain true check so that a failure prints the room as XML, which shows which tag
  // was misread.
  EXPECT_TRUE(room == expected) << "read as " << WriteCompact(room);

  // The braces below list the fields in declared order: min_level, max_level, back_spt, pos, text.
  TElementGlobalMap element;
  ASSERT_TRUE(
      ReadText("<element><min_level>2</min_level><max_level>4</max_level><back_spt>dusk</back_spt>"
               "<pos><x>5</x><y>6</y></pos><text>Level two</text></element>",
               &element));
  EXPECT_EQ(element, (TElementGlobalMap{2, 4, "dusk", {5, 6}, "Level two"}));
}

// Pins the defaults of a new point, then what they look like when written. Several are -1 rather
// than 0, which matters because a reset during reading gives 0, so the two states can be told
// apart.
TEST_F(GlobalMap, PointStartsWithZeroRectAndItsDefaults) {
  TGlobalMapSub sub;
  EXPECT_EQ(sub.rect, TRECT{});
  EXPECT_EQ(sub.n, -1);
  EXPECT_EQ(sub.sub_location, -1);
  EXPECT_EQ(sub.start_game, -1);
  // This -1 does not appear in the written text below, unlike the other three: the transition as a
  // whole equals a newly made one, and such a nested record is left out.
  EXPECT_EQ(sub.transition.dst_room, -1);
  EXPECT_TRUE(sub.transition.enabled);
  EXPECT_TRUE(sub.emotion_ok);
  // One check for four flags: it fails if a single one starts true.
  EXPECT_FALSE(sub.available || sub.state_flag_2 || sub.finished || sub.runtime_flag);
  // Optional members are left out only at their type's zero value, so the
  // -1 defaults are written.
  EXPECT_EQ(WriteCompact(sub, "sub"),
            "<sub><sub_location>-1</sub_location><start_game>-1</start_game><n>-1</n></sub>");
}

TEST_F(GlobalMap, UnknownElementBeforeRoomIdFollowsTheReadRules) {
  // The misnamed element is offered to room_id first, which resets it to
  // zero, whether or not a known member follows.
  WriteDisk("a.xml", "<Room><color>1</color></Room>");
  WriteDisk("b.xml", "<Room><color>1</color><back_sprite>x</back_sprite></Room>");
  for (const char* path : {"a.xml", "b.xml"}) {
    // A new room for each path, so room_id begins at -1 and the zero checked below must come from
    // the read.
    TGlobalMapDesc room;
    ASSERT_TRUE(LoadGlobalMapLocations(&room, path, kFakeVfs));
    EXPECT_EQ(room.room_id, 0) << path;
  }
  // With no element at all the default stays.
  WriteDisk("c.xml", "<Room/>");
  // Another new room, whose -1 has to survive because there is no element to offer to room_id.
  TGlobalMapDesc room;
  ASSERT_TRUE(LoadGlobalMapLocations(&room, "c.xml", kFakeVfs));
  EXPECT_EQ(room.room_id, -1);
}

TEST_F(GlobalMap, RoomListWithAnIncompleteRect) {
  // The rect lacks its required sides: the point keeps its zero rect and
  // the rect element is offered to the following members, which it does
  // not name; the point, the room and the list still read.
  FakeVfs::files["data/Maps/Forest/Global_Map.xml"] =
      "<map><Rooms><room><room_id>1</room_id></room>"
      "<room><room_id>2</room_id><location><sub><n>4</n><rect><left>1</left></rect>"
      "</sub></location></room></Rooms></map>";
  // None of the lists in this file has a size attribute; the counts checked below come from the
  // elements themselves.
  TGlobalRoomDesc rooms;
  ASSERT_TRUE(LoadGlobalRoomDesc(&rooms, "data/Maps/Forest/Global_Map.xml", kFakeVfs));
  ASSERT_EQ(rooms.Rooms.size(), 2u);
  EXPECT_EQ(rooms.Rooms[0].room_id, 1);
  ASSERT_EQ(rooms.Rooms[1].location.size(), 1u);
  const TGlobalMapSub& sub = rooms.Rooms[1].location[0];
  // n comes before the rect in the file and had already taken its value, so the failed rect does
  // not disturb it.
  EXPECT_EQ(sub.n, 4);
  // The one side that was given, left 1, must not be stored on its own.
  EXPECT_EQ(sub.rect, TRECT{});
}

// Writes a room and reads it back, so the unusual tag has to agree in both directions.
TEST_F(GlobalMap, TransitionsAreWrittenWithTheirOwnSpelling) {
  TGlobalMapDesc room;
  // Zero is the value at which an optional member is left out. The default of -1 would add a
  // room_id element to the expected text.
  room.room_id = 0;
  room.transitions.resize(1);
  room.transitions[0].dst_room = 2;
  // The list is written with its count in the size attribute, and its single entry shows dst_room
  // alone because the other members are at zero.
  const std::string text = WriteCompact(room, "Room");
  EXPECT_EQ(text,
            "<Room><transitions size=\"1\"><tranisition><dst_room>2</dst_room>"
            "</tranisition></transitions></Room>");
  TGlobalMapDesc back;
  ASSERT_TRUE(ReadText(text, &back));
  // The lists are compared as a whole, so the fields that were not written must come back at their
  // defaults too.
  EXPECT_EQ(back.transitions, room.transitions);
}

// Ranges are searched in file order and the first that holds the level is returned. Level 4 lies
// in both 0 to 5 and 3 to 9 and gives a; level 9 is in the second alone and gives b.
TEST_F(GlobalMap, LookByLevel) {
  FakeVfs::files[kGlobalMapAdvancedPath] = R"(<Global_Map_Desc>
    <BackGrounds>
      <element><min_level>0</min_level><max_level>5</max_level><back_spt>a</back_spt></element>
      <element><min_level>3</min_level><max_level>9</max_level><back_spt>b</back_spt></element>
    </BackGrounds>
    <Arrow_Pos>
      <element><min_level>1</min_level><max_level>1</max_level>
        <pos><x>4</x><y>5</y></pos></element>
    </Arrow_Pos>
    <Level_Text/>
    <Movies/>
  </Global_Map_Desc>)";
  TGlobalMapAdvanced look;
  ASSERT_TRUE(LoadGlobalMapAdvanced(&look, kGlobalMapAdvancedPath, kFakeVfs));
  ASSERT_EQ(look.BackGrounds.size(), 2u);
  // Overlapping ranges: the first in the file wins; both ends are inside.
  EXPECT_EQ(FindGlobalMapElement(look.BackGrounds, 4)->back_spt, "a");
  EXPECT_EQ(FindGlobalMapElement(look.BackGrounds, 0)->back_spt, "a");
  EXPECT_EQ(FindGlobalMapElement(look.BackGrounds, 9)->back_spt, "b");
  // Level 10 is past both ranges, so the result is null and a caller has to check for it.
  EXPECT_EQ(FindGlobalMapElement(look.BackGrounds, 10), nullptr);
  // A range from 1 to 1 covers exactly one level, since both ends count. The element gives no
  // back_spt and is still read.
  EXPECT_EQ(FindGlobalMapElement(look.Arrow_Pos, 1)->pos, engVector(4, 5));
  // An empty list element is accepted and gives an empty list.
  EXPECT_TRUE(look.Movies.empty());

  // An absent file makes the load return false.
  TGlobalMapAdvanced untouched;
  EXPECT_FALSE(LoadGlobalMapAdvanced(&untouched, "Data/none.xml", kFakeVfs));
}

// The wrong root is tried first on the same object that the good file then fills, so the single
// sprite counted afterwards also shows that the refused file added nothing.
TEST_F(GlobalMap, LevelSprites) {
  WriteDisk("Data/level.xml",
            "<map_level_sprites><map_level_sprites_array size=\"1\"><level_sprite>"
            "<spt_name>tree</spt_name><coord><x>1</x><y>2</y></coord>"
            "</level_sprite></map_level_sprites_array></map_level_sprites>");
  WriteDisk("Data/wrong.xml", "<Map_Level_Sprites/>");
  TMapLevelSprites sprites;
  EXPECT_FALSE(LoadMapLevelSprites(&sprites, "Data/wrong.xml", kFakeVfs));
  ASSERT_TRUE(LoadMapLevelSprites(&sprites, "Data/level.xml", kFakeVfs));
  ASSERT_EQ(sprites.map_level_sprites_array.size(), 1u);
  EXPECT_EQ(sprites.map_level_sprites_array[0].spt_name, "tree");
  EXPECT_EQ(sprites.map_level_sprites_array[0].coord, engVector(1, 2));
  // The file gives the sprite's name and place, not this handle; loading leaves it null.
  EXPECT_EQ(sprites.map_level_sprites_array[0].sprite_handle, nullptr);
}

}  // namespace
