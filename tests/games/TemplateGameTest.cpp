// The template mini-game base: the element kinds driven by the mouse (fresh
// presses only, the press timer, the finish effect and its end, the
// exclusive turn-over of games with target places, inactive elements), the
// hit-test order and rotation, the completion rule with and without the
// check button (and without its control), states shown by number, and the
// emitters that go with the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TemplateBench.h"
#include "games/GameDialogs.h"
#include "gui/BaseGui.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "media/ParticleManager.h"

namespace {

// A template game whose hooks the test sets.
class HookGame : public CTemplateMiniGame {
 public:
  // Each hook answers from a public field, so a test can change the game's mind between two
  // frames.
  bool IsSolved() override { return solved_answer; }
  // Keeps the reported indexes in order, so a test sees both which press was reported and how
  // often.
  void OnElementPressed(int index) override { pressed.push_back(index); }
  bool IsAcceptingInput() override { return accepting; }
  // Elements are known by address. A test must fill the set after Game() has moved the elements
  // into the description, and the vector must not grow after that.
  bool IsElementActive(TSpriteStates* element) override { return inactive.count(element) == 0; }
  bool IsElementAtTarget(int index) override { return at_target.count(index) > 0; }
  bool HasTargetPlaces() override { return target_places; }

  bool solved_answer = false;
  // By default the game takes input and has no target places, so a test sets only the answers it
  // is about.
  bool accepting = true;
  bool target_places = false;
  std::set<const TSpriteStates*> inactive;
  std::set<int> at_target;
  std::vector<int> pressed;
};

class TemplateGame : public TemplateBench {
 public:
  // Skips LoadDescription: the elements are put straight into the description and then prepared,
  // which gives them their sprites and angle. Tests about the check button or the description's
  // emitters load a file instead.
  std::unique_ptr<HookGame> Game(std::vector<TSpriteStates> elements) {
    auto game = std::make_unique<HookGame>();
    game->SetGameDesc(&desc);
    game->desc.Sprites_Desc_States = std::move(elements);
    game->PrepareElements(game->desc.Sprites_Desc_States);
    return game;
  }
  // Held and gone down are separate, so that held alone stands for a button pressed in some
  // earlier frame, and both together for a fresh press.
  static TFrameInput Over(float x, float y, bool held = false, bool down = false) {
    TFrameInput input{x, y};
    if (held) input.held = {1};
    if (down) input.wentDown = {1};
    return input;
  }
};

// Follows one element through hover, press and back to normal, then tries kind 5, with a held
// button before each fresh press.
TEST_F(TemplateGame, KindsChangeOnFreshPressesOnly) {
  TSpriteStates e = Element(0, 0);
  e.States_Over = {"el_over"};
  e.States_Press = {"el_press"};
  auto game = Game({e});
  TSpriteStates& el = game->desc.Sprites_Desc_States[0];
  // The button held from before the element was under the mouse.
  bench.Frame(*game, Over(50, 25, true));
  EXPECT_EQ(el.kind, 1) << "hovering needs no press";
  // Letting the fade finish rules out that the press was only waiting for the hover picture to
  // settle.
  Settle(*game, game->desc.Sprites_Desc_States, Over(50, 25, true));
  EXPECT_EQ(el.kind, 1) << "a held button is no press";
  // The button has to be up for a frame before it can go down again.
  bench.Frame(*game, Over(50, 25));
  bench.Frame(*game, Over(50, 25, true, true));
  EXPECT_EQ(el.kind, 2) << "a fresh press";
  EXPECT_EQ(el.previous_kind, 1);
  // A change of kind starts the fade again from 0; previous_kind keeps the kind that was left.
  EXPECT_EQ(el.fade, 0.0f);
  EXPECT_EQ(CTemplateMiniGame::SpriteOfKind(el, 2), el.press_sprites[0]);
  // Released and settled: back to normal, reported.
  Settle(*game, game->desc.Sprites_Desc_States, Over(500, 500));
  EXPECT_EQ(el.kind, 0);
  // A single entry: hovering and leaving are not reported, and the press is reported once.
  EXPECT_EQ(game->pressed, std::vector<int>{0});

  // Kind 5 turns normal on a fresh press only.
  bench.Frame(*game, Over(500, 500, true, true));
  // Both kinds are set by hand, so that no change from one to the other is under way.
  el.kind = el.previous_kind = 5;
  bench.Frame(*game, Over(500, 500, true));
  EXPECT_EQ(el.kind, 5);
  bench.Frame(*game, Over(500, 500));
  // The mouse is far from the element, so a fresh press anywhere ends kind 5.
  bench.Frame(*game, Over(500, 500, true, true));
  EXPECT_EQ(el.kind, 0);
}

TEST_F(TemplateGame, PressTimerHoldsThePressedKind) {
  auto game = Game({Element(0, 0)});
  TSpriteStates& el = game->desc.Sprites_Desc_States[0];
  el.kind = el.previous_kind = 2;
  el.press_timer = 0.5f;
  // A frame lasts 0.02 s: 20 frames make 0.4 s, and the 6 below bring it to 0.52 s, past the
  // timer's 0.5.
  for (int i = 0; i < 20; ++i) bench.Frame(*game, Over(500, 500));
  EXPECT_EQ(el.kind, 2) << "0.4 s of 0.5";
  for (int i = 0; i < 6; ++i) bench.Frame(*game, Over(500, 500));
  EXPECT_EQ(el.kind, 0);
  // While input is not taken the press resolves even with the button held,
  // and is not reported.
  game->accepting = false;
  // Forgets the report of the first press, so that the empty list below speaks for the second one
  // only.
  game->pressed.clear();
  el.kind = 2;
  // With the fade complete and the timer at 0 nothing is left to wait for, so one frame is enough
  // to resolve the press.
  el.fade = 255.0f;
  el.press_timer = 0.0f;
  bench.Frame(*game, Over(500, 500, true));
  EXPECT_EQ(el.kind, 0);
  EXPECT_TRUE(game->pressed.empty());
}

TEST_F(TemplateGame, ElementAtItsTargetFinishesWithItsEffect) {
  TSpriteStates e = Element(0, 0);
  e.States_Finished = {"el_fin"};
  e.particle_fx = "fx_test";
  e.particle_fx_delta = engVector(5, 6);
  auto game = Game({e});
  // Five frames of 0.02 s, short enough for the test to see the effect run out.
  game->desc.particle_effect_time = 0.1f;
  // The target answer is what sends the ending press to kind 3 instead of back to 0.
  game->at_target = {0};
  TSpriteStates& el = game->desc.Sprites_Desc_States[0];
  el.kind = el.previous_kind = 2;
  bench.Frame(*game, Over(500, 500));
  EXPECT_EQ(el.kind, 3);
  // Finishing is still reported like any other press.
  EXPECT_EQ(game->pressed, std::vector<int>{0});
  ASSERT_EQ(game->running_emitters.size(), 1u);
  EXPECT_NE(el.emitter, -1);
  engVector at;
  g_ParticleManager.GetPosition(el.emitter, at);
  // The element lies at (0, 0), so the emitter's place is just the delta.
  EXPECT_EQ(at, engVector(5, 6));
  EXPECT_EQ(bench.LiveEmitters("fx_test"), 1);
  // Stopped (not cut) once its time has run down to a frame's time, then
  // dropped when its particles are gone.
  for (int i = 0; i < 3; ++i) bench.Frame(*game, Over(500, 500));
  EXPECT_NE(std::find(bench.emitters.begin(), bench.emitters.end(), "stop fx_test"),
            bench.emitters.end());
  // The number of frames is bounded, so an emitter that never ends fails the check below instead
  // of hanging the test.
  for (int i = 0; i < 5 && !game->running_emitters.empty(); ++i) bench.Frame(*game, Over(500, 500));
  EXPECT_TRUE(game->running_emitters.empty());
  EXPECT_EQ(el.kind, 3) << "the base never leaves the finished kind";
}

TEST_F(TemplateGame, TargetPlacesLetOneElementTurnOverAtATime) {
  for (const bool targetPlaces : {true, false}) {
    auto game = Game({Element(0, 0), Element(300, 0)});
    game->target_places = targetPlaces;
    // The second element is already turned over. With target places this keeps the first from
    // reacting to the mouse; without them the first hovers as usual.
    game->desc.Sprites_Desc_States[1].kind = game->desc.Sprites_Desc_States[1].previous_kind = 3;
    bench.Frame(*game, Over(50, 25));
    EXPECT_EQ(game->desc.Sprites_Desc_States[0].kind, targetPlaces ? 0 : 1) << targetPlaces;
  }
}

TEST_F(TemplateGame, InactiveElementShowsItsCursorAndDialog) {
  LoadHud(false, true);
  // Static, so the lambda can use it without a capture. It outlives the test and is therefore
  // cleared before use.
  static std::vector<std::string> shown;
  shown.clear();
  // Takes the place of the real dialog filling: it records the path and reports success, and does
  // nothing to the dialog itself.
  g_GameDialogs.showObjectDescription = [](CXDialog*, const std::string& path) {
    shown.push_back(path);
    return true;
  };
  TSpriteStates e = Element(0, 0);
  e.cursor = "spt_cursor_hand";
  e.dialog = "Dialogs/lamp.xml";
  auto game = Game({e});
  // Set only now, because the element's address is known once it is inside the game's description.
  game->inactive = {&game->desc.Sprites_Desc_States[0]};
  // The button is already down when the mouse reaches the element, so the next frame shows the
  // cursor without counting as a press.
  bench.Frame(*game, Over(500, 500, true));
  bench.Frame(*game, Over(50, 25, true));
  // An inactive element does not even take the hover kind, though it still sets the cursor and
  // answers a press.
  EXPECT_EQ(game->desc.Sprites_Desc_States[0].kind, 0);
  EXPECT_EQ(g_CursorSet.GetCurrentCursor(), g_CursorSet.FindCursor("spt_cursor_hand"));
  EXPECT_TRUE(shown.empty()) << "a held button is no press";
  bench.Frame(*game, Over(50, 25));
  bench.Frame(*game, Over(50, 25, true, true));
  EXPECT_EQ(shown, std::vector<std::string>{"Dialogs/lamp.xml"});
  auto* dialog = g_GuiManager.GetDialog(2, "hint_obj_dialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsVisible());
}

TEST_F(TemplateGame, HitTestPrefersFreeElementsThenLaterOnes) {
  // The first two overlap between x 50 and 100, and the third lies below them, touching neither.
  auto game = Game({Element(0, 0), Element(50, 0), Element(0, 100)});
  auto& els = game->desc.Sprites_Desc_States;
  EXPECT_EQ(game->HitTestElement({75, 25}, nullptr), &els[1]) << "later over earlier";
  EXPECT_EQ(game->HitTestElement({25, 25}, nullptr), &els[0]);
  EXPECT_EQ(game->HitTestElement({500, 500}, nullptr), nullptr);
  // Element 1 placed: the free one wins where both lie.
  els[1].need_position = els[1].position;
  els[1].min_length = 1.0f;
  EXPECT_EQ(game->HitTestElement({75, 25}, nullptr), &els[0]);
  EXPECT_EQ(game->HitTestElement({125, 25}, nullptr), &els[1]) << "placed, alone there";
  // With an element given only that one is tested.
  EXPECT_EQ(game->HitTestElement({75, 25}, &els[2]), nullptr);
  EXPECT_EQ(game->HitTestElement({25, 125}, &els[2]), &els[2]);
  // An element without a resolved state sprite is never hit.
  els[0].states_sprites.clear();
  // The same point hit this element before its sprites were taken away.
  EXPECT_EQ(game->HitTestElement({25, 25}, nullptr), nullptr);
}

TEST_F(TemplateGame, HitTestTurnsByRotateButTheKindsDoNot) {
  TSpriteStates e = Element(200, 200);
  e.rotate = 1.5707964f;
  auto game = Game({e});
  TSpriteStates& el = game->desc.Sprites_Desc_States[0];
  EXPECT_EQ(el.angle, e.rotate) << "prepared from rotate";
  // Unturned the picture spans (200..300, 200..250); a quarter turn about
  // its corner lays it across (150..200, 200..300) or (200..250, 100..200).
  EXPECT_EQ(game->HitTestElement({280, 225}, nullptr), nullptr);
  // Accepts either direction of turn; the test only asks that the picture turned about its corner.
  EXPECT_TRUE(game->HitTestElement({175, 280}, nullptr) == &el ||
              game->HitTestElement({225, 120}, nullptr) == &el);
  // The very point the hit test has just missed.
  bench.Frame(*game, Over(280, 225));
  EXPECT_EQ(el.kind, 1) << "the kinds test the unturned picture";
}

TEST_F(TemplateGame, CompletionFollowsIsSolvedOrTheCheckButton) {
  struct Row {
    const char* what;
    bool control, needs_check;
  };
  // The third row wants the check but has no button in the HUD. The game must then complete like
  // one without a check, or it could never be finished.
  for (const Row& row : {Row{"no check", true, false}, Row{"check button", true, true},
                         Row{"check needed, no control", false, true}}) {
    LoadHud(row.control);
    ServeWords("data/words.xml", std::string("<CheckButtonNeed>") + (row.needs_check ? "1" : "0") +
                                     "</CheckButtonNeed>");
    desc.path = "data/words.xml";
    HookGame game;
    game.SetGameDesc(&desc);
    ASSERT_TRUE(game.LoadDescription("data/words.xml")) << row.what;
    EXPECT_EQ(game.NeedsCheckButton(), row.needs_check) << row.what;
    EXPECT_EQ(game.check_button != nullptr, row.control) << row.what;
    game.solved_answer = true;
    game.SetMiniWindowClosed(false);  // the window is open
    bench.Frame(game);
    // Only a needed and present button holds completion back; in the other two rows a solved frame
    // completes the game at once.
    const bool waits = row.control && row.needs_check;
    EXPECT_EQ(game.IsCompleted(), !waits) << row.what;
    if (waits) {
      game.solved_answer = false;
      // The press looks at the answer of that moment, and an unsolved one leaves the game open.
      game.OnCheckButton();
      EXPECT_FALSE(game.IsCompleted()) << row.what << ": an unsolved press";
      game.solved_answer = true;
      // The answer is now right, but a frame without a press must not complete the game.
      bench.Frame(game);
      EXPECT_FALSE(game.IsCompleted()) << row.what << ": only the press decides";
      game.OnCheckButton();
      EXPECT_TRUE(game.IsCompleted()) << row.what;
    } else {
      // Without the button completion is not kept: it goes away again with the solution.
      game.solved_answer = false;
      bench.Frame(game);
      EXPECT_FALSE(game.IsCompleted()) << row.what << ": recomputed every frame";
    }
    if (row.control && !row.needs_check) {
      // A button the game does not need is moved far off the screen.
      EXPECT_EQ(game.check_button->GetPos().x, -10000.0f) << row.what;
    }
  }
}

TEST_F(TemplateGame, ProgressStateZeroHidesTheCheckButton) {
  LoadHud(true);
  ServeWords("data/words.xml", "<CheckButtonNeed>1</CheckButtonNeed>");
  HookGame game;
  game.SetGameDesc(&desc);
  ASSERT_TRUE(game.LoadDescription("data/words.xml"));
  ASSERT_NE(game.check_button, nullptr);
  s_State = 0;
  // The state takes effect through the frame, so one has to run after each change before the
  // button is checked.
  bench.Frame(game);
  EXPECT_FALSE(game.check_button->IsVisible());
  EXPECT_FALSE(game.check_button->IsEnabled());
  s_State = 1;
  bench.Frame(game);
  EXPECT_TRUE(game.check_button->IsVisible());
  EXPECT_TRUE(game.check_button->IsEnabled());
}

TEST_F(TemplateGame, StateZeroShowsTheFirstSpriteAgain) {
  auto game = Game({Element(0, 0, {"el_a", "el_b", "el_c"})});
  TSpriteStates& el = game->desc.Sprites_Desc_States[0];
  // Kept now, because changing the state replaces the sprite in slot 0.
  engQuadSprite* const a = el.states_sprites[0];
  engQuadSprite* const c = el.states_sprites[2];
  game->SetElementState(&el, 2);
  EXPECT_EQ(el.states_sprites[0], c);
  EXPECT_EQ(el.state_number, 2);
  // Slot 0 holds the third sprite by now, so the first can come back only if it was remembered
  // elsewhere.
  game->SetElementState(&el, 0);
  EXPECT_EQ(el.states_sprites[0], a);
  EXPECT_EQ(el.state_number, 0);
  // The three states are numbered 0 to 2, so these are the nearest numbers outside; they change
  // neither the sprite nor the number.
  for (const int out : {-1, 3}) {
    game->SetElementState(&el, out);
    EXPECT_EQ(el.states_sprites[0], a) << out;
    EXPECT_EQ(el.state_number, 0) << out;
  }
  // Nothing to check but that a missing element is ignored without a crash.
  game->SetElementState(nullptr, 1);
}

TEST_F(TemplateGame, NoEmitterOutlivesTheGame) {
  ServeWords("data/fx.xml",
             "<Sprites_Desc_States><Sprite><States><action>el_a</action></States>"
             "<position><x>0</x><y>0</y></position><particle_fx>fx_test</particle_fx></Sprite>"
             "<Sprite><States><action>el_b</action></States>"
             "<position><x>0</x><y>100</y></position><particle_fx>fx_test</particle_fx></Sprite>"
             "</Sprites_Desc_States><user_particle1>Get_Hint</user_particle1>"
             "<user_particle2>Get_Hint_Move</user_particle2>"
             "<particle_effect_time>10</particle_effect_time>");
  {
    // The block ends the game's life, so the counts after it show what its destruction leaves
    // running. The effect time of 10 s is far longer than the test, so no emitter ends by itself.
    HookGame game;
    game.SetGameDesc(&desc);
    ASSERT_TRUE(game.LoadDescription("data/fx.xml"));
    ASSERT_EQ(game.desc.Sprites_Desc_States.size(), 2u);
    EXPECT_NE(game.desc.user_particle1_id, -1);
    for (TSpriteStates& el : game.desc.Sprites_Desc_States) game.StartElementParticle({0, 0}, &el);
    bench.Frame(game);
    EXPECT_EQ(game.running_emitters.size(), 2u);
    EXPECT_EQ(bench.LiveEmitters("fx_test"), 2);
    // A second load must not strand the first emitters either.
    ASSERT_TRUE(game.LoadDescription("data/fx.xml"));
    // Uses the element of the second load; one emitter is thus running when the game is destroyed.
    game.StartElementParticle({0, 0}, &game.desc.Sprites_Desc_States[0]);
  }
  // Covers the emitters of both loads as well as the two that belong to the description.
  EXPECT_EQ(bench.LiveEmitters("fx_test"), 0);
  EXPECT_EQ(bench.LiveEmitters("Get_Hint"), 0);
  EXPECT_EQ(bench.LiveEmitters("Get_Hint_Move"), 0);
}

TEST_F(TemplateGame, DrawsFreeElementsOnlyWhileShownAndNotTheHeldOne) {
  auto game = Game({Element(0, 0), Element(300, 0, {"el_b"})});
  // Draws of the texture at the element's place.
  auto drawn = [&](const char* sprite) {
    // Looking at the element's own place keeps other draws of the same texture out of the count.
    const float x = std::string(sprite) == "spt_100x50" ? 0.0f : 300.0f;
    const auto log = bench.kit.DrawLog();
    return std::count_if(log.begin(), log.end(), [sprite, x](const TDrawn& d) {
      return d.what == sprite && d.x == x && d.y == 0.0f;
    });
  };
  bench.Frame(*game, Over(500, 500));
  EXPECT_EQ(drawn("spt_100x50"), 1);
  EXPECT_EQ(drawn("spt_64x32"), 1);
  game->desc.Sprites_Desc_States[1].shown = false;
  bench.Frame(*game, Over(500, 500));
  // The log holds the latest frame only: the draw of the frame before is not counted any more.
  EXPECT_EQ(drawn("spt_64x32"), 0);
  // Placed elements are drawn whatever shown says.
  TSpriteStates& b = game->desc.Sprites_Desc_States[1];
  // Its target is its own position, so it counts as placed while shown is still false.
  b.need_position = b.position;
  b.min_length = 1.0f;
  bench.Frame(*game, Over(500, 500));
  EXPECT_EQ(drawn("spt_64x32"), 1);
}

}  // namespace
