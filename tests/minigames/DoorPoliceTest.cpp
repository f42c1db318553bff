// The door of beams: the line's distance to a gem (exactly at the radius,
// beyond the rod's end), a dragged rod dropping its gem at the next move, a
// click without type_no_demo, a click turn that completes the door at its
// release, the finish that takes no input, and the saved positions and
// angles rebuilding the hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TurningBench.h"
#include "media/ParticleManager.h"
#include "minigames/DoorPolice.h"

namespace {

class DoorPolice : public TurningBench {
 public:
  static constexpr float kPi = 3.1415927f;
  // A rod (20 long about its centre, ends 10 out) at (100, 100) with its
  // sounds, then gems (discs of radius 10 about their points).
  static std::vector<TSpriteStates> Door(const std::vector<engVector>& gems) {
    std::vector<TSpriteStates> elements = {Piece(CDoorPolice::kBeam, {100, 100})};
    elements[0].user_sound_rotate = "chime";
    elements[0].user_sound_place = "click";
    for (const engVector& at : gems)
      elements.push_back(Piece(CDoorPolice::kTarget, at, "pivot_patch"));
    return elements;
  }
  std::unique_ptr<CDoorPolice> Make(const std::vector<engVector>& gems, bool turns = true) {
    return MakeWith<CDoorPolice>(Door(gems),
                                 std::string("<steam_time>0.5</steam_time><type_no_demo>") +
                                     (turns ? "1" : "0") +
                                     "</type_no_demo><arroy_pos><x>400</x><y>300</y></arroy_pos>"
                                     "<accept_particle>fx_test</accept_particle>");
  }
  bool Emitted(const char* entry) const {
    return std::find(bench.emitters.begin(), bench.emitters.end(), entry) != bench.emitters.end();
  }
};

TEST_F(DoorPolice, TheLineRunsOnAndHitsADiscAtItsRadius) {
  struct Row {
    engVector gem;
    float angle;
    bool hit;
  };
  auto game = Make({{0, 0}});
  TSpriteStates& rod = game->desc.Sprites_Desc_States[0];
  TSpriteStates& gem = game->desc.Sprites_Desc_States[1];
  for (const Row& row :
       {Row{{90, 110}, 0, true}, Row{{90, 110.5f}, 0, false}, Row{{400, 100}, 0, true},
        Row{{-300, 105}, 0, true}, Row{{400, 120}, 0, false}, Row{{100, 300}, kPi / 2, true},
        Row{{300, 300}, kPi / 4, true}, Row{{300, 100}, kPi / 4, false}}) {
    gem.position = row.gem;
    rod.angle = row.angle;
    game->RecomputeHitTargets();
    EXPECT_EQ(game->hits, row.hit ? std::vector<int>{1} : std::vector<int>{})
        << row.gem.x << "," << row.gem.y << " at " << row.angle;
  }
  // A gem without a picture is never hit.
  gem.position = {400, 100};
  rod.angle = 0.0f;
  gem.states_sprites.clear();
  game->RecomputeHitTargets();
  EXPECT_TRUE(game->hits.empty());
}

TEST_F(DoorPolice, ADraggedRodDropsItsGemAtTheNextMove) {
  auto game = Make({{300, 100}, {300, 200}});
  Press(*game, {100, 100});
  Hold(*game, {105, 100});
  EXPECT_EQ(game->desc.Sprites_Desc_States[0].position, engVector(105, 100));
  EXPECT_EQ(game->hits, std::vector<int>{1});
  Hold(*game, {105, 130});
  EXPECT_TRUE(game->hits.empty());
  Release(*game, {105, 130});
  EXPECT_EQ(game->mode, CDoorPolice::kPlaying);
  EXPECT_EQ(bench.Sounds(), std::vector<std::string>{"click"});
}

TEST_F(DoorPolice, WithoutTypeNoDemoAClickPlacesWithoutTurning) {
  auto game = Make({{150, 150}}, false);
  Click(*game, {100, 100});
  EXPECT_EQ(game->desc.Sprites_Desc_States[0].angle, 0.0f);
  EXPECT_EQ(bench.Sounds(), std::vector<std::string>{"click"});
  EXPECT_EQ(game->mode, CDoorPolice::kPlaying);
}

TEST_F(DoorPolice, AClickTurnIntoPlaceFinishesAtItsReleaseAndTheFinishTakesNoInput) {
  auto game = Make({{150, 150}});
  TSpriteStates& rod = game->desc.Sprites_Desc_States[0];
  Click(*game, {100, 100});
  EXPECT_FLOAT_EQ(rod.angle, kPi / 4);
  EXPECT_EQ(bench.Sounds(), std::vector<std::string>{"chime"});
  EXPECT_EQ(game->hits, std::vector<int>{1});
  ASSERT_EQ(game->mode, CDoorPolice::kFinished) << "the turn counts at its release";
  EXPECT_TRUE(Emitted("start fx_test"));
  engVector at;
  g_ParticleManager.GetPosition(game->accept_effect, at);
  EXPECT_EQ(at, engVector(400, 300));
  // No drag or turn while the door finishes; done after 0.5 s.
  Press(*game, {100, 100});
  Hold(*game, {130, 100});
  Release(*game, {130, 100});
  EXPECT_EQ(rod.position, engVector(100, 100));
  EXPECT_FLOAT_EQ(rod.angle, kPi / 4);
  for (int i = 0; i < 25; ++i) Frame(*game);
  EXPECT_FALSE(game->IsCompleted()) << "28 frames";
  for (int i = 0; i < 4; ++i) Frame(*game);
  EXPECT_TRUE(game->IsCompleted());
}

TEST_F(DoorPolice, SavedPositionsAndAnglesRebuildTheHits) {
  auto game = Make({{300, 160}, {500, 100}});
  Press(*game, {100, 100});
  Hold(*game, {100, 160});
  Release(*game, {100, 160});
  Click(*game, {100, 160});
  Click(*game, {100, 160});
  TSpriteStates& rod = game->desc.Sprites_Desc_States[0];
  ASSERT_FLOAT_EQ(rod.angle, kPi / 2);
  bool restored = false;
  auto back = Restore<CDoorPolice>(game->SaveState(), &restored);
  EXPECT_TRUE(restored);
  EXPECT_EQ(back->desc.Sprites_Desc_States[0].position, engVector(100, 160));
  EXPECT_EQ(back->desc.Sprites_Desc_States[0].angle, rod.angle);
  EXPECT_EQ(back->desc.Sprites_Desc_States[2].position, engVector(500, 100));
  EXPECT_TRUE(back->hits.empty()) << "a vertical rod at x 100 crosses neither gem";
  EXPECT_EQ(back->SaveState(), game->SaveState());
  // Turned flat again in the text, the rod crosses the first gem at once.
  std::string text = game->SaveState();
  const std::string angle = "<angle>" + std::to_string(0) + "</angle>";
  const size_t from = text.find("<angle>"), to = text.find("</angle>", from);
  text.replace(from, to + 8 - from, angle);
  ASSERT_TRUE(back->LoadState(text.c_str()));
  EXPECT_EQ(back->hits, std::vector<int>{1});
  EXPECT_FALSE(back->LoadState(
      "<Serialize size=\"1\"><level_sprite><spt_number>0</spt_number><spt_name/><coord><x>1e30</x>"
      "<y>0</y></coord><coormove>0</coormove><activflower>0</activflower><angle>0</angle>"
      "</level_sprite></Serialize>"));
  EXPECT_EQ(back->desc.Sprites_Desc_States[0].position, engVector(100, 160));
}

}  // namespace
