// Small descriptions of the puzzle mini-games ("TWordsDesc") and the
// resource script of their pictures: the puzzle harness applies state texts
// over them, and the seed maker writes them as seeds.
#pragma once

#include <string>

// Pictures "p0" to "p3" of one texture (the stand-in engine's loaded one).
inline constexpr const char* kPuzzleSpriteScript =
    "Sprite p0 { texture = \"fuzz_puzzle.png\" rect = 0,0,40,20 }\n"
    "Sprite p1 { texture = \"fuzz_puzzle.png\" rect = 100,0,20,40 }\n"
    "Sprite p2 { texture = \"fuzz_puzzle.png\" rect = 0,60,60,30 }\n"
    "Sprite p3 { texture = \"fuzz_puzzle.png\" rect = 112,112,32,32 }\n";

namespace puzzle_fixtures {

// Joins the parts as raw text with no escaping, so pictures and more must already be well-formed
// XML. The call's argument count picks the overload: four arguments put everything extra after the
// position, five also put text before it. An empty more adds nothing between the position and the
// closing tag.
inline std::string Element(const std::string& pictures, int x, int y, const std::string& more) {
  return "<Sprite><States>" + pictures + "</States><position><x>" + std::to_string(x) + "</x><y>" +
         std::to_string(y) + "</y></position>" + more + "</Sprite>";
}

// An element whose members before its position (mutex to mask_spt, read in
// that order) come first.
inline std::string Element(const std::string& pictures, const std::string& before, int x, int y,
                           const std::string& more) {
  // With an empty before this gives the same text as the shorter overload, which lets a caller
  // pass a member that is only sometimes present, as games 18 and 19 do.
  return "<Sprite><States>" + pictures + "</States>" + before + "<position><x>" +
         std::to_string(x) + "</x><y>" + std::to_string(y) + "</y></position>" + more + "</Sprite>";
}

// Members besides the elements follow them, in their declared order.
inline std::string Words(const std::string& elements, const std::string& members = {}) {
  // The elements land inside Sprites_Desc_States while members becomes its sibling under the root.
  // A member passed in the wrong argument therefore ends up at another level of the tree, not
  // merely in another order. Every description built here shares the field position 100,50.
  return "<?xml version=\"1.0\" ?>\n<TWordsDesc><Puzzle><field_data><position><x>100</x>"
         "<y>50</y></position></field_data></Puzzle><Sprites_Desc_States>" +
         elements + "</Sprites_Desc_States>" + members + "</TWordsDesc>\n";
}

// A "points" member.
inline std::string Points(const std::string& pairs) { return "<points>" + pairs + "</points>"; }
// Carries a pair of whole numbers rather than always a place on screen: game 13 passes only 0 and
// 1, and game 11 passes a negative x. The results are joined with + and wrapped once by Points.
inline std::string Point(int x, int y) {
  return "<eng_vector><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) +
         "</y></eng_vector>";
}

// Wraps each name in its own action tag, in argument order. Four names are the limit of one call,
// so longer lists are made by appending: game 30 adds a fifth tag by hand and game 35 joins two
// calls.
inline std::string Pictures(const char* first, const char* second = nullptr,
                            const char* third = nullptr, const char* fourth = nullptr) {
  std::string text;
  // Skips every null, which is how the unused default arguments drop out: Pictures("p1", "p0")
  // gives two action tags, not four. The test is for null only, so an empty name would still give
  // an empty tag.
  for (const char* name : {first, second, third, fourth})
    if (name) text += std::string("<action>") + name + "</action>";
  return text;
}

}  // namespace puzzle_fixtures

// Description members are read in their declared order (as the records
// bind them), so they stand in that order here.
// The fixture description of a puzzle game by its harness number: 0 the
// safe, 1 the swap door, 2 the energy chain, 3 the opening eyes, 4 the
// press-buttons sequence, 5 the palette flower, 6 the notepad, 7 the
// boiler, 8 the bas-relief, 9 the rotating tiles, 10 the clock, 11 the door
// of dials, 12 the door of beams, 13 the bar gate, 14 the card pairs, 15 the
// garden door, 16 the tilting maze, 17 the rotating discs, 18 the magic
// circles, 19 the super magic circles, 20 the turning segments, 21 the lock
// gate, 22 the moving pieces, 23 the open-lock keys, 24 the swap
// neighbours, 25 the swap counters, 26 the collect right game, 27 the lift,
// 28 the stones on lines, 29 the board piece, 30 the sliding shield, 31
// height control, 32 the keys code, 33 the locker pins, 34 the gears, 35
// the flower painting, 36 the tile swap, 37 the star chart, 38 the sliding
// puzzle, 39 the jigsaw ("Puzzle"); empty for other numbers.
inline std::string PuzzleFixtureDescription(int game) {
  using namespace puzzle_fixtures;
  // Built ahead of the switch because several games share it, and because a case label may not
  // jump over an initialised local. Cases that need locals of their own open a brace scope for the
  // same reason.
  const std::string four = Pictures("p0", "p1", "p2", "p3");
  // Each branch returns, so none runs into the next. The labels that stand together (18 and 19, 25
  // and 26, 36 and 38) share a body that looks at game again for the part that differs.
  switch (game) {
    case 0:
      // The first element gives both a start and a needed state, the second leaves first_state
      // out, so both a present and an absent member are covered. The needed state 3 is the highest
      // index into four pictures when counting from zero.
      return Words(Element(four, 0, 0,
                           "<first_state>1</first_state><need_state>3</need_state>"
                           "<user_sound1>click</user_sound1><particle_fx>fx</particle_fx>") +
                   Element(four, 150, 0,
                           "<need_state>2</need_state><accept_good_state>1</accept_good_state>"));
    case 1:
      // The three needed states 2, 0 and 1 all differ, and no first_state is written for any
      // element.
      return Words(Element(four, 0, 0, "<need_state>2</need_state>") +
                   Element(four, 150, 0, "<need_state>0</need_state>") +
                   Element(four, 300, 0, "<need_state>1</need_state>"));
    case 2:
      // The elements are not listed from left to right: their x values run 0, 30, 20, 60, 50. The
      // second has no mutex, and the two with mutex 3 share the same pictures, so sorting or
      // merging entries would change the fixture.
      return Words(Element(Pictures("p0"), "<mutex>1</mutex>", 0, 0, "") +
                   Element(Pictures("p1", "p0"), 30, 0, "") +
                   Element(Pictures("p3", "p2"), "<mutex>3</mutex>", 20, 0, "") +
                   Element(Pictures("p0"), "<mutex>2</mutex>", 60, 0, "") +
                   Element(Pictures("p3", "p2"), "<mutex>3</mutex>", 50, 0, ""));
    case 3:
      // The lists use | as separator, and the forms vary on purpose of coverage: one value, two
      // values, and a trailing separator in "2|". With three elements numbered from zero, the -1
      // and 9 of the last list fall outside on both sides. Where an element has both lists,
      // drop_spt comes before neighbors.
      return Words(Element(Pictures("p0", "p1", "p2"), 0, 0,
                           "<drop_spt>2|</drop_spt><neighbors>1|2</neighbors>") +
                   Element(Pictures("p0", "p1", "p2"), 150, 0, "<neighbors>0</neighbors>") +
                   Element(Pictures("p0", "p1", "p2"), 300, 0, "<drop_spt>-1|9</drop_spt>"));
    case 4:
      // The words value "2 0 7" mixes numbers that fit three elements counted from zero, 2 and 0,
      // with 7, which does not. The waits are a hundredth each, far below the other values, so
      // they run out after little simulated time.
      return Words(Element(Pictures("p0"), 0, 0, "<press_sound>click</press_sound>") +
                       Element(Pictures("p1"), 150, 0, "") + Element(Pictures("p2"), 300, 0, ""),
                   "<user_particle1>fx</user_particle1><wait_demo_step>0.01</wait_demo_step>"
                   "<pause_time>0.01</pause_time><words>2 0 7</words>");
    case 5:
      // Dialog, brush, paint and mutex all go through the before argument, since they are read
      // ahead of the position. The last two elements share mutex 1, the first two have none.
      return Words(Element(Pictures("p0"), "<dialog>petal.xml</dialog>", 0, 0, "") +
                       Element(Pictures("p1"), "<brush>1</brush><paint>2</paint>", 150, 0, "") +
                       Element(Pictures("p2"), "<mutex>1</mutex>", 300, 0, "") +
                       Element(Pictures("p3"), "<mutex>1</mutex>", 450, 0, ""),
                   "<type_no_demo>1</type_no_demo>");
    case 6:
      // The first two elements have no mutex and the same position, so they overlap exactly. Only
      // their pictures and their order tell them apart.
      return Words(Element(Pictures("p0"), 0, 0, "") + Element(Pictures("p1"), 0, 0, "") +
                   Element(Pictures("p2"), "<mutex>1</mutex>", 150, 0, "") +
                   Element(Pictures("p3"), "<mutex>2</mutex>", 300, 0, ""));
    case 7:
      // Here drop_spt holds a picture name, while game 3 fills the same member with a list of
      // numbers, so its text has no single format across games. The max_count of 2 equals the
      // number of elements.
      return Words(Element(Pictures("p0"), 0, 0,
                           "<icon_spt>p1</icon_spt><drop_spt>p2</drop_spt>"
                           "<user_sound1>click</user_sound1>") +
                       Element(Pictures("p1"), 150, 0, "<drop_spt>p3</drop_spt>"),
                   "<max_count>2</max_count><mask_boiler>p3</mask_boiler>"
                   "<fire_anim>fx</fire_anim><steam_time>0.02</steam_time>");
    case 8:
      // Each element sets a different mix of the angle members, so each leaves some of them at
      // whatever an absent member gives. Mutex 1 appears twice, around the single element with
      // mutex 2.
      return Words(Element(Pictures("p0"), "<mutex>1</mutex>", 0, 0,
                           "<need_state>2</need_state><angles>44</angles>") +
                   Element(Pictures("p1"), "<mutex>2</mutex>", 60, 0,
                           "<rotate>1</rotate><first_angle>90</first_angle>") +
                   Element(Pictures("p3"), "<mutex>1</mutex>", 120, 0, "<angles>314</angles>"));
    case 9: {
      std::string tiles;
      // Lays the tiles out four to a row, 50 apart across and 30 down. Tile 5 gets x 50, y 30,
      // first_state 1 and need_state 15 % 4 = 3. Since 3i mod 4 gives 0, 3, 2, 1 along a row,
      // columns 0 and 2 start with equal values and columns 1 and 3 do not.
      for (int i = 0; i < 16; ++i)
        tiles += Element(Pictures("p0", "p1", "p2"), 50 * (i % 4), 30 * (i / 4),
                         "<first_state>" + std::to_string(i % 4) + "</first_state><need_state>" +
                             std::to_string(i * 3 % 4) + "</need_state>");
      return Words(tiles);
    }
    case 10: {
      // The single mutex 5 element goes in first, so the other elements follow it in document
      // order.
      std::string hands = Element(Pictures("p2"), "<mutex>5</mutex>", 0, 0, "");
      // Adds twelve p3 elements with mutex 0 and then twelve p0 elements with mutex 1, 25 elements
      // in all with the first. All 24 share position 60,60, so their order within a group is the
      // only thing that separates them.
      for (int kind = 0; kind < 2; ++kind)
        for (int i = 0; i < 12; ++i)
          hands += Element(Pictures(kind ? "p0" : "p3"),
                           "<mutex>" + std::to_string(kind) + "</mutex>", 60, 60, "");
      return Words(hands, Points(Point(3, 12) + Point(9, 6)));
    }
    case 11:
      // The first dial gives only first_angle, the second also angles, and its first_angle of 200
      // is larger than its angles of 90. The point has a negative x, which exercises signed
      // numbers.
      return Words(
          Element(Pictures("p2"), 0, 0, "<first_angle>30</first_angle>") +
              Element(Pictures("p2"), 80, 0, "<angles>90</angles><first_angle>200</first_angle>") +
              Element(Pictures("p1"), "<mutex>3</mutex>", 0, 60, ""),
          Points(Point(-10, 10)));
    case 12:
      // The mutex 2 elements lie 100 to the right of and 100 below the mutex 1 element. Both sound
      // members are set to the same sound.
      return Words(Element(Pictures("p0"), "<mutex>1</mutex>", 0, 0,
                           "<user_sound_rotate>click</user_sound_rotate>"
                           "<user_sound_place>click</user_sound_place>") +
                       Element(Pictures("p3"), "<mutex>2</mutex>", 100, 0, "") +
                       Element(Pictures("p3"), "<mutex>2</mutex>", 0, 100, ""),
                   "<steam_time>0.1</steam_time><type_no_demo>1</type_no_demo><arroy_pos><x>10</x>"
                   "<y>10</y></arroy_pos><accept_particle>fx</accept_particle>");
    case 13:
      // The four p0 elements stand 50 apart, and there are as many points as there are such
      // elements, with x values 1, 0, 1, 1. Adding or removing one of them calls for the same
      // change in the points to keep the counts equal.
      return Words(Element(Pictures("p2"), "<mutex>1</mutex>", 0, 100, "") +
                       Element(Pictures("p0"), 0, 0, "") + Element(Pictures("p0"), 50, 0, "") +
                       Element(Pictures("p0"), 100, 0, "") + Element(Pictures("p0"), 150, 0, ""),
                   Points(Point(1, 0) + Point(0, 0) + Point(1, 0) + Point(1, 0)));
    case 14:
      // Mutexes 1 and 2 alternate over the four cards, so each value occurs exactly twice and no
      // two neighbouring cards share one. All four cards carry the same picture list, which leaves
      // the mutex as the difference between the pairs.
      return Words(Element(Pictures("p2"), 0, 100, "") +
                   Element(four, "<mutex>1</mutex>", 0, 0, "") +
                   Element(four, "<mutex>2</mutex>", 60, 0, "") +
                   Element(four, "<mutex>1</mutex>", 120, 0, "") +
                   Element(four, "<mutex>2</mutex>", 180, 0, ""));
    case 15:
      // Points is one member among others, so further ones are simply appended to its text, after
      // it. The two p3 elements use mutexes 101 and 100, in falling order.
      return Words(
          Element(Pictures("p0"), 0, 0, "") +
              Element(Pictures("p1"), "<mutex>1</mutex>", 200, 0, "") +
              Element(Pictures("p3"), "<mutex>101</mutex>", 60, 0, "") +
              Element(Pictures("p3"), "<mutex>100</mutex>", 60, 60, ""),
          Points(Point(0, 0) + Point(0, 1)) + "<coeff_swap>2</coeff_swap><max_count>2</max_count>");
    case 16:
      // The first element has no mutex and the rest skip values: 1, 3, 5 and 6. Three of them form
      // a row at y 120, one under the first element's column and one to each side.
      return Words(Element(Pictures("p2"), 60, 60, "") +
                       Element(Pictures("p3"), "<mutex>1</mutex>", 60, 0, "") +
                       Element(Pictures("p0"), "<mutex>3</mutex>", 0, 120, "") +
                       Element(Pictures("p1"), "<mutex>5</mutex>", 60, 120, "") +
                       Element(Pictures("p0"), "<mutex>6</mutex>", 120, 120, ""),
                   Points(Point(1, 1)));
    case 17:
      // Covers a positive and a negative mutex, and a last element with no first_angle. Both
      // written first_angle values are below their angles: 3 of 8 and 1 of 4.
      return Words(Element(Pictures("p3"), "<mutex>1</mutex>", 0, 0,
                           "<accept_good_state>1</accept_good_state><angles>8</angles>"
                           "<first_angle>3</first_angle>") +
                       Element(Pictures("p3"), "<mutex>-1</mutex>", 60, 0,
                               "<angles>4</angles><first_angle>1</first_angle>") +
                       Element(Pictures("p2"), "<mutex>2</mutex>", 0, 60, "<angles>6</angles>"),
                   "<coeff_swap>20</coeff_swap>");
    case 18:
    case 19: {
      // The two games differ only in the mutex members: game 19 writes them, game 18 leaves them
      // out.
      const bool coupled = game == 19;
      // Returns the whole tag or an empty string, never an empty tag, so for game 18 the member is
      // absent rather than blank. The explicit std::string gives both arms of the conditional the
      // same type.
      auto mutex = [&](int partner) {
        return coupled ? "<mutex>" + std::to_string(partner) + "</mutex>" : std::string();
      };
      // For game 19 the mutexes are 1, 2 and 1, so two elements carry the same value. The last
      // element's first_angle equals its angles, 8, one past the highest value when counting from
      // zero, while the first starts inside the range at 2.
      return Words(Element(Pictures("p3"), mutex(1), 0, 0,
                           "<angles>8</angles><first_angle>2</first_angle>"
                           "<press_sound>click</press_sound>") +
                       Element(Pictures("p0"), mutex(2), 40, 0,
                               "<angles>8</angles><need_delta_first_angle>2"
                               "</need_delta_first_angle>") +
                       Element(Pictures("p2"), mutex(1), 0, 40,
                               "<angles>8</angles><first_angle>8</first_angle>"),
                   "<user_particle2>fx</user_particle2><user_particle_fx_delta><x>5</x><y>5</y>"
                   "</user_particle_fx_delta>");
    }
    case 20:
      // Only the first element has a mask and a need_state; its rotate of 45 is 45 short of the
      // needed 90, the same number as the point's x. The second starts at 270 with no need_state.
      return Words(Element(Pictures("p3"), "<mask_spt>p0</mask_spt>", 0, 0,
                           "<need_state>90</need_state><rotate>45</rotate>") +
                       Element(Pictures("p2"), 60, 0, "<rotate>270</rotate>"),
                   Points(Point(45, 0)));
    case 21:
      // The last element's rotate is a fraction, 0.785, where game 20 writes whole numbers into
      // the same member, so the value must be read as a floating-point number.
      return Words(
          Element(Pictures("p3"), "<mutex>1</mutex>", 0, 0, "") +
              Element(Pictures("p1"), "<mutex>2</mutex>", 60, 0, "") +
              Element(Pictures("p0"), "<mutex>2</mutex>", 120, 0, "<rotate>0.785</rotate>"),
          Points(Point(45, 0)));
    case 22:
      // The neighbour lists come with and without a trailing separator. Read against the
      // first_state values, the links are not symmetric: 3 lists 1, but 1 lists only 2. The two
      // elements with a mutex lie exactly on the first and third pieces.
      return Words(
          Element(Pictures("p3"), 0, 0, "<first_state>1</first_state><neighbors>2|</neighbors>") +
          Element(Pictures("p3"), 60, 0,
                  "<first_state>2</first_state><neighbors>1|3|</neighbors>") +
          Element(Pictures("p3"), 120, 0,
                  "<first_state>3</first_state><neighbors>2|1</neighbors>") +
          Element(four, "<mutex>1</mutex>", 0, 0,
                  "<need_state>3</need_state><user_sound1>click</user_sound1>") +
          Element(four, "<mutex>2</mutex>", 120, 0, "<need_state>1</need_state>"));
    case 23:
      // Two elements share mutex 10 and two share mutex 2, at the same x values in two rows, and
      // one more has mutex 1. Fire_anim names an animation and is followed by its fire_position,
      // as members are kept in declared order.
      return Words(Element(Pictures("p3"), "<mutex>10</mutex>", 0, 0, "") +
                       Element(Pictures("p3"), "<mutex>10</mutex>", 60, 0, "") +
                       Element(Pictures("p3"), "<mutex>2</mutex>", 0, 100,
                               "<user_sound1>click</user_sound1>") +
                       Element(Pictures("p3"), "<mutex>2</mutex>", 60, 100, "") +
                       Element(Pictures("p0"), "<mutex>1</mutex>", 120, 100, ""),
                   "<fire_anim>lid</fire_anim><fire_position><x>10</x><y>10</y></fire_position>");
    case 24:
      // The first_state values 0 to 3 are all different and rise with x. The mutexes run 2, 1, 1,
      // 2, so the outer two form one group and the inner two another.
      return Words(Element(four, "<mutex>2</mutex>", 0, 0, "<first_state>0</first_state>") +
                       Element(four, "<mutex>1</mutex>", 40, 0, "<first_state>1</first_state>") +
                       Element(four, "<mutex>1</mutex>", 80, 0, "<first_state>2</first_state>") +
                       Element(four, "<mutex>2</mutex>", 120, 0, "<first_state>3</first_state>"),
                   Points(Point(0, 20) + Point(5, 30)) + "<coeff_swap>5</coeff_swap>");
    case 25:
    case 26: {
      // Fixes the picture, the row and min_length, leaving only the start and target x to the
      // caller. Both y values are 0, so start and target differ along x alone.
      auto jar = [&](int x, int targetX) {
        return Element(Pictures("p3"), x, 0,
                       "<need_position><x>" + std::to_string(targetX) +
                           "</x><y>0</y></need_position><min_length>4</min_length>");
      };
      const std::string members = game == 25 ? "<coeff_swap>0</coeff_swap><user_particle2>fx"
                                               "</user_particle2><user_particle_fx_delta><x>5</x>"
                                               "<y>5</y></user_particle_fx_delta>"
                                             : std::string();
      // The first two jars each have the other's start as their target, 0 to 60 and 60 to 0, and
      // the third already stands on its own target at 120. The fixture so holds misplaced and
      // placed jars at once.
      return Words(jar(0, 60) + jar(60, 0) + jar(120, 120), members);
    }
    case 27:
      return Words(Element(Pictures("p3", "p0", "p0"), "<mutex>3</mutex>", 5, 5,
                           "<min_height>2</min_height>") +
                   Element(Pictures("p2", "p2", "p3"), "<mutex>2</mutex>", 0, 0, "") +
                   Element(Pictures("p1"), "<mutex>1</mutex>", 100, 5, ""));
    case 28: {
      // The order matters as well as the values, because elements below are placed by index into
      // this table. Moving or inserting a row would shift them to other points.
      const int star[14][2] = {{300, 100}, {100, 40},  {240, 160}, {100, 260}, {60, 60},
                               {140, 200}, {240, 40},  {60, 200},  {40, 100},  {160, 100},
                               {100, 200}, {140, 140}, {100, 160}, {240, 100}};
      std::string points;
      for (const auto& p : star) points += Point(p[0], p[1]);
      std::string elements;
      // Puts three elements exactly on points of the table: 8 is 40,100, 13 is 240,100 and 10 is
      // 100,200. In the braced list each row decays to a pointer, so at points into star and
      // nothing is copied.
      for (const auto& at : {star[8], star[13], star[10]})
        elements +=
            Element(Pictures("p3"), "<mutex>1</mutex><mask_spt>p1</mask_spt>", at[0], at[1], "");
      // Nine elements without a mutex go in a column at x 0, with y from 0 to 160 in steps of 20.
      // With the three above and the last one this makes 13 elements.
      for (int k = 0; k < 9; ++k) elements += Element(Pictures("p0"), 0, 20 * k, "");
      return Words(elements + Element(Pictures("p2"), "<mutex>7</mutex>", 0, 300, ""),
                   Points(points));
    }
    case 29:
      // A picture may be listed twice, as p3 is here, which keeps the list at three entries while
      // showing only two different images. Points comes before type_no_demo in the members.
      return Words(Element(Pictures("p3", "p3", "p0"), "<mutex>1</mutex>", 10, 10, "") +
                       Element(Pictures("p2"), 0, 0, "") +
                       Element(Pictures("p3"), "<mutex>2</mutex>", 40, 10, "") +
                       Element(Pictures("p0"), "<mutex>3</mutex>", 0, 100, ""),
                   Points(Point(30, 5)) + "<type_no_demo>1</type_no_demo>");
    case 30: {
      // Five entries are needed, one more than Pictures takes, so the last tag is appended by hand
      // and must match the form that Pictures writes.
      const std::string arrow = Pictures("p3", "p3", "p1", "p0") + "<action>p2</action>";
      return Words(Element(Pictures("p0"), 10, 0,
                           "<min_height>40</min_height><max_height>60</max_height>"
                           "<first_angle>10</first_angle>") +
                       Element(Pictures("p2"), "<mutex>1</mutex>", 20, 40,
                               "<min_height>0</min_height><max_height>30</max_height>") +
                       Element(arrow, "<mutex>100</mutex>", 0, 120, "") +
                       Element(arrow, "<mutex>101</mutex>", 40, 120, "") +
                       Element(arrow, "<mutex>201</mutex>", 80, 120, "") +
                       Element(Pictures("p1"), "<mutex>50</mutex>", 200, 0, ""),
                   Points(Point(120, 30)));
    }
    case 31: {
      // Four entries with p0 repeated, so the third and fourth keep their places in the list
      // although only three images are used.
      const std::string looks = Pictures("p0", "p0", "p1", "p3");
      // Both elements need to move only in y, and both needed heights lie within their min_height
      // and max_height. The first is 10 away from its goal (50 to 60) and the second 2 (20 to 22),
      // on either side of the min_length of 6.
      return Words(Element(looks, 0, 50,
                           "<need_position><x>0</x><y>60</y></need_position><min_height>10"
                           "</min_height><max_height>90</max_height><min_length>6</min_length>") +
                   Element(looks, 60, 20,
                           "<need_position><x>60</x><y>22</y></need_position><min_height>0"
                           "</min_height><max_height>40</max_height><min_length>6</min_length>"));
    }
    case 32:
      return Words(Element(Pictures("p3", "p3", "p0"), "<mutex>3</mutex>", 0, 0,
                           "<press_sound>click</press_sound>") +
                       Element(Pictures("p3"), "<mutex>1</mutex>", 40, 0, "") +
                       Element(Pictures("p0", "p1"), "<mutex>101</mutex>", 0, 60, "") +
                       Element(Pictures("p0", "p1"), "<mutex>102</mutex>", 40, 60, "") +
                       Element(Pictures("p2"), "<mutex>1000</mutex>", 80, 60, ""),
                   Points(Point(3, 0)));
    case 33: {
      std::string pins;
      // Makes a grid of six columns and four rows, 40 apart: i = 8 gives 80,40 and the last, i =
      // 23, gives 200,120. The p2 element at x 260 therefore stands clear to the right of the
      // grid.
      for (int i = 0; i < 24; ++i) pins += Point(40 * (i % 6), 40 * (i / 6));
      return Words(
          Element(Pictures("p3"), "<mutex>0</mutex><mask_spt>p3</mask_spt>", 0, 0, "") +
              Element(Pictures("p3"), "<mutex>1</mutex><mask_spt>p0</mask_spt>", 0, 0, "") +
              Element(Pictures("p2"), "<mutex>2</mutex>", 260, 40, ""),
          Points(pins));
    }
    case 34:
      return Words(Element(Pictures("p2"), 0, 100, "") + Element(Pictures("p3"), 60, 100, "") +
                       Element(Pictures("p0"), "<mutex>1</mutex>", 0, 0, "") +
                       Element(Pictures("p0"), "<mutex>1</mutex>", 50, 0, "") +
                       Element(Pictures("p0"), "<mutex>1</mutex>", 100, 0, ""),
                   Points(Point(2, 12)));
    case 35: {
      // Six entries come from two calls, whose tags join into one list because Pictures adds no
      // outer tag.
      const std::string six = Pictures("p3", "p3", "p0", "p1") + Pictures("p2", "p3");
      return Words(Element(six, "<sequence>1</sequence><dialog>d</dialog>", 0, 0, "") +
                       Element(six, "<error_dialog>e</error_dialog>", 40, 0, "") +
                       Element(six, "<mutex>1</mutex>", 80, 0, "") +
                       Element(Pictures("p2"), "<mutex>5</mutex>", 0, 80, ""),
                   "<bonus_matrix>b</bonus_matrix>");
    }
    case 36:
    case 38: {
      // The only difference between the two games is the side of the square field, 3 by 3 or 4 by
      // 4; it is kept as text because it is only pasted into the XML.
      const std::string side = game == 36 ? "3" : "4";
      // Written out in full because Words has a fixed Puzzle part with a position only, while
      // these need a size and images inside it. There is no element list at all.
      return "<?xml version=\"1.0\" ?>\n<TWordsDesc><Puzzle><field_data><width>" + side +
             "</width><height>" + side +
             "</height><position><x>100</x><y>50</y></position></field_data>"
             "<inactive_image>p3</inactive_image><active_image>p3</active_image>"
             "<over_image>p3</over_image><back_position><x>4</x><y>2</y></back_position>"
             "</Puzzle><step>0</step></TWordsDesc>\n";
    }
    case 37:
      // Counted from zero, element 1 lists 0 and element 3 lists 2, each the element just before
      // it. The second entry of both lists is -1, which matches no element.
      return Words(
          Element(Pictures("p0", "p1", "p2", "p3"), 0, 0, "") +
          Element(Pictures("p0"), 50, 0, "<neighbors>0|-1</neighbors>") +
          Element(Pictures("p0"), "<mutex>1</mutex>", 0, 60, "") +
          Element(Pictures("p0"), "<mutex>1</mutex>", 50, 60, "<neighbors>2|-1</neighbors>") +
          Element(Pictures("p3"), "<mutex>100</mutex><max_height>1</max_height>", 0, 0, ""));
    case 39:
      // The root here is Puzzle itself, not TWordsDesc, so its members sit one level higher than
      // in the other descriptions. The size attribute of rects equals the number of rect entries,
      // one, and has to change with them.
      return "<?xml version=\"1.0\" ?>\n<Puzzle><back>jig_back.png</back>"
             "<back_delta><x>-4</x><y>-4</y></back_delta><Name_Puzzle>jig_picture.png</Name_Puzzle>"
             "<mask_alghorithm1>jig_cut.png</mask_alghorithm1><mask_blur1>jig_edge.png</mask_blur1>"
             "<position><x>100</x><y>50</y></position><width>16</width><height>16</height>"
             "<position_mini><x>0</x><y>0</y></position_mini><scale_mini>0.5</scale_mini>"
             "<alpha_back>10</alpha_back><particle>fx</particle><particle_time>0.5</particle_time>"
             "<rects size=\"1\"><rect><left>0</left><top>0</top><right>60</right>"
             "<bottom>60</bottom></rect></rects></Puzzle>\n";
    default:
      // An empty text also covers negative numbers. No listed game yields one, so a caller can
      // take it as the sign that the number has no fixture.
      return {};
  }
}
