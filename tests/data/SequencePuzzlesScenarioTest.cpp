// The loft's music box, notepad, boiler and palette flower played through
// the real program, headless, on the bundled data (the player's save puts
// them in the loft). The music box rings its tune, takes a wrong one with
// smoke, a red flash and the tune again, starts afresh when reopened and
// opens to the right tune. The notebook turns its pages and shows the first
// one again when reopened. The boiler counts right ingredients, starts the
// count again after a wrong one, keeps nothing when reopened and is solved
// by three right ones. The flower tells the colour a petal wants, is
// painted with the brush and paints the loft gives to the palette (once its
// palette board has given the HUD its palette), and keeps
// its level and lit petals across its window and a restart of the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "LoftScenario.h"
#include "app/QuitRequest.h"
#include "dialogs/HintObjectDialog.h"
#include "gui/GuiManager.h"
#include "media/ParticleManager.h"
#include "minigames/AddsCorrect.h"
#include "minigames/NotePadGame.h"
#include "minigames/PaletteFlower.h"
#include "minigames/PressButtonsGame.h"

namespace {

constexpr int kMusicBox = 5, kFlower = 6, kNotepad = 7, kBoiler = 8;
// Frames a click may take to show before it is given again.
constexpr int kClickPatience = 90;

// The record's game in the window from its first frame, while the window
// still opens.
template <class T>
T* Opening(int game) {
  const TGame* rec = g_CurrentMiniGame ? g_CurrentMiniGame->GetGameDesc() : nullptr;
  return rec && rec->n == game ? dynamic_cast<T*>(g_CurrentMiniGame) : nullptr;
}

// No element is in the middle of a look change.
bool Settled(CTemplateMiniGame& game) {
  const auto& elements = game.desc.Sprites_Desc_States;
  return std::all_of(elements.begin(), elements.end(),
                     [](const TSpriteStates& e) { return e.fade >= 255.0f; });
}

// Presses elements of the window's game one at a time through the template
// press cycle: each once the game takes input, the element waits unpressed
// and every look has settled; the next once the element has been pressed
// and has come back (the game has then been told of the press).
class CPresser {
 public:
  explicit CPresser(std::vector<int> presses) : m_Presses(std::move(presses)) {}

  bool Step(CScript& script, int frame) {
    CTemplateMiniGame* game = Puzzle();
    // A solved game's window closes by itself after the last press.
    if (!game) return m_Next >= m_Presses.size();
    auto& elements = game->desc.Sprites_Desc_States;
    if (m_Waiting >= 0) {
      const int kind = elements.at(static_cast<size_t>(m_Waiting)).kind;
      if (kind == 2) {
        m_SawPress = true;
        return false;
      }
      if (!m_SawPress && frame - m_ClickFrame < kClickPatience) return false;
      if (!m_SawPress) {  // the click was lost: give it again
        TSpriteStates& e = elements.at(static_cast<size_t>(m_Waiting));
        std::fprintf(stderr, "press on element %d not taken (look %d, fade %.0f, active %d)\n",
                     m_Waiting, e.kind, static_cast<double>(e.fade),
                     game->IsElementActive(&e) ? 1 : 0);
        --m_Next;
      }
      m_Waiting = -1;
    }
    if (m_Next >= m_Presses.size()) return true;
    const int index = m_Presses[m_Next];
    const int kind = elements.at(static_cast<size_t>(index)).kind;
    if (!game->IsAcceptingInput() || (kind != 0 && kind != 1) || !Settled(*game)) return false;
    const engVector at = ElementPoint(*game, index);
    script.Click(at.x, at.y, frame);
    m_Waiting = index;
    m_SawPress = false;
    m_ClickFrame = frame;
    ++m_Next;
    return false;
  }

 private:
  std::vector<int> m_Presses;
  size_t m_Next = 0;
  int m_Waiting = -1;
  bool m_SawPress = false;
  int m_ClickFrame = 0;
};

// What a sequence game in a window showed frame by frame, since the window
// opened: the first phase seen and whether anything was pressed then, the
// elements that turned to their pressed look while it demonstrated, in
// order, and the wrong verdicts (with the wrong effect alive and the
// presses emptied as they began) and the brightest mask overlay.
struct TSequenceLog {
  const CTemplateMiniGame* game = nullptr;
  int firstPhase = -1;
  bool firstUnpressed = false;
  int phase = -1;
  std::vector<int> kinds;
  std::vector<int> rung;
  int wrongVerdicts = 0;
  bool smokeAtWrong = false, emptiedAtWrong = false;
  float brightestMask = 0.0f;

  void Watch(CPressButtonsGame* seen) {
    if (!seen) return;
    if (seen != game) {
      *this = TSequenceLog{};
      game = seen;
      firstPhase = seen->phase;
      firstUnpressed = seen->pressed.empty();
    }
    const auto& elements = seen->desc.Sprites_Desc_States;
    kinds.resize(elements.size(), 0);
    for (size_t i = 0; i < elements.size(); ++i) {
      if (seen->phase == CPressButtonsGame::DEMO && elements[i].kind == 2 && kinds[i] != 2)
        rung.push_back(static_cast<int>(i));
      kinds[i] = elements[i].kind;
    }
    if (seen->phase == CPressButtonsGame::WRONG && phase != CPressButtonsGame::WRONG) {
      ++wrongVerdicts;
      smokeAtWrong = g_ParticleManager.IsAlive(seen->desc.user_particle1_id);
      emptiedAtWrong = seen->pressed.empty();
    }
    phase = seen->phase;
    brightestMask = std::max(brightestMask, seen->mask_alpha);
  }
};

std::vector<int> Kinds(CTemplateMiniGame& game) {
  std::vector<int> kinds;
  for (const TSpriteStates& e : game.desc.Sprites_Desc_States) kinds.push_back(e.kind);
  return kinds;
}

class SequencePuzzlesScenario : public LoftScenario {
 protected:
  // Steps that open the record's window from its hotspot in the loft; the
  // last waits for the game only, so what it shows first is seen.
  std::vector<TStep> OpenWindow(CScript* const& self, int& frame, const std::string& hotspot,
                                int game) {
    return LoftScenario::OpenWindow(self, frame, hotspot, game,
                                    [game] { return Opening<CTemplateMiniGame>(game) != nullptr; });
  }
  // A step that presses the elements in order; `then` checks the game after.
  TStep Presses(const std::string& name, CScript* const& self, int& frame, std::vector<int> presses,
                std::function<void()> then = {}) {
    auto presser = std::make_shared<CPresser>(std::move(presses));
    return {name, [presser, &self, &frame] { return presser->Step(*self, frame); },
            std::move(then)};
  }
};

TEST_F(SequencePuzzlesScenario, MusicBoxTakesAWrongTuneStartsAfreshAndOpensToTheTune) {
  CScript* self = nullptr;
  int frame = 0;
  std::vector<TStep> steps = IntoTheLoft(self, frame, true);
  const auto box = [] { return Opening<CPressButtonsGame>(kMusicBox); };
  const std::vector<int> tune = {2, 0, 3, 1};
  TSequenceLog log;
  watch = [&log, box] { log.Watch(box()); };

  Append(steps, OpenWindow(self, frame, "loft_musicbox", kMusicBox));
  Append(steps,
         {
             {"the tune rung", [box] { return box() && box()->phase == CPressButtonsGame::INPUT; },
              [box, &log, tune] {
                EXPECT_EQ(box()->answer, tune);
                EXPECT_EQ(log.firstPhase, CPressButtonsGame::START_PAUSE);
                EXPECT_EQ(log.rung, tune);
                log.rung.clear();
              }},
             Presses("a wrong tune", self, frame, {0, 1, 2, 3}),
             // Smoke, the red flash, and the tune again from its first bell.
             {"the tune again",
              [box, &log] {
                return log.wrongVerdicts == 1 && box()->phase == CPressButtonsGame::INPUT;
              },
              [box, &log, tune] {
                EXPECT_TRUE(log.smokeAtWrong);
                EXPECT_TRUE(log.emptiedAtWrong);
                EXPECT_EQ(log.brightestMask, 255.0f);
                EXPECT_EQ(box()->mask_alpha, 0.0f);
                EXPECT_EQ(log.rung, tune);
              }},
             Presses("the first bell of the tune", self, frame, {2},
                     [box] { EXPECT_EQ(box()->pressed, std::vector<int>{2}); }),
         });
  Append(steps, CloseWindow(self, frame, "music box"));
  Append(steps, OpenWindow(self, frame, "loft_musicbox", kMusicBox));
  Append(steps, {
                    {"the music box afresh",
                     [box] { return box() && box()->phase == CPressButtonsGame::INPUT; },
                     [&log, tune] {
                       EXPECT_EQ(log.firstPhase, CPressButtonsGame::START_PAUSE);
                       EXPECT_TRUE(log.firstUnpressed);
                       EXPECT_EQ(log.rung, tune);
                     }},
                    Presses("the tune", self, frame, tune),
                    {"the music box solved", [this] { return solvedSeen[kMusicBox] && LoftFree(); },
                     [&log] { EXPECT_EQ(log.wrongVerdicts, 0); }},
                    {"done", [] { return true; }, [] { RequestQuit(); }},
                });
  CScript script(std::move(steps));
  self = &script;
  Run(script, frame);
  watch = nullptr;
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
}

TEST_F(SequencePuzzlesScenario, NotepadTurnsItsPagesAndReopensAtTheFirst) {
  CScript* self = nullptr;
  int frame = 0;
  std::vector<TStep> steps = IntoTheLoft(self, frame, true);
  const auto notepad = [] { return Open<CNotePadGame>(kNotepad); };
  const auto onAt = [notepad](int page) {
    return [notepad, page] { return notepad() && notepad()->page == page; };
  };
  const auto arrow = [](CNotePadGame& n, int index) -> const TSpriteStates& {
    return n.desc.Sprites_Desc_States.at(static_cast<size_t>(index));
  };
  const auto press = [notepad, &self, &frame](bool forward) {
    return [notepad, forward, &self, &frame] {
      CNotePadGame& n = *notepad();
      const engVector at = ElementPoint(n, forward ? n.next_arrow : n.previous_arrow);
      self->Click(at.x, at.y, frame);
    };
  };
  Append(steps, OpenWindow(self, frame, "loft_notepad", kNotepad));
  steps.push_back({"the first page", onAt(0), [notepad, arrow] {
                     CNotePadGame& n = *notepad();
                     ASSERT_EQ(n.pages.size(), 3u);
                     EXPECT_TRUE(n.IsElementVisible(n.pages[0]));
                     EXPECT_FALSE(n.IsElementVisible(n.pages[1]));
                     EXPECT_FALSE(arrow(n, n.previous_arrow).shown);
                     EXPECT_TRUE(arrow(n, n.next_arrow).shown);
                   }});
  steps.back().act = [act = steps.back().act, press] {
    act();
    press(true)();
  };
  // A press the page turn did not take (a slow frame) is made again, long
  // after any turn would have ended.
  const auto turnedTo = [notepad, press, &frame](int from, int to) {
    return [notepad, press, &frame, from, to] {
      if (notepad() && notepad()->page == from && frame % 120 == 119) press(to > from)();
      return notepad() && notepad()->page == to;
    };
  };
  steps.push_back({"on to the second page", turnedTo(0, 1), press(true)});
  steps.push_back({"the last page", turnedTo(1, 2), [notepad, arrow, press] {
                     CNotePadGame& n = *notepad();
                     EXPECT_TRUE(n.IsElementVisible(n.pages[2]));
                     EXPECT_FALSE(arrow(n, n.next_arrow).shown);
                     EXPECT_EQ(arrow(n, n.next_arrow).kind, 3);
                     EXPECT_TRUE(arrow(n, n.previous_arrow).shown);
                     press(false)();
                   }});
  steps.push_back({"back to the second page", turnedTo(2, 1), press(false)});
  steps.push_back({"back on the first page", turnedTo(1, 0), press(true)});
  steps.push_back({"the second page again", turnedTo(0, 1),
                   [notepad] { EXPECT_FALSE(notepad()->IsCompleted()); }});
  Append(steps, CloseWindow(self, frame, "notebook"));
  Append(steps, OpenWindow(self, frame, "loft_notepad", kNotepad));
  steps.push_back({"the notebook at its first page", [notepad] { return notepad() != nullptr; },
                   [notepad] { EXPECT_EQ(notepad()->page, 0); }});
  Append(steps, CloseWindow(self, frame, "notebook again"));
  steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
  CScript script(std::move(steps));
  self = &script;
  Run(script, frame);
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
  EXPECT_FALSE(solvedSeen[kNotepad]);
}

// A throw into the boiler as the frames showed it: the count after it and
// whether the steam it asks for was running.
struct TThrow {
  int count = 0;
  bool rightSteam = false, wrongSteam = false;
};

TEST_F(SequencePuzzlesScenario, BoilerCountsRightIngredientsAndStartsAfresh) {
  CScript* self = nullptr;
  int frame = 0;
  std::vector<TStep> steps = IntoTheLoft(self, frame, true);
  const auto boiler = [] { return Open<CAddsCorrect>(kBoiler); };
  std::vector<TThrow> throws;
  int lastMode = CAddsCorrect::FIRE;
  watch = [&throws, &lastMode] {
    const CAddsCorrect* b = Opening<CAddsCorrect>(kBoiler);
    if (!b) return;
    if (b->effect_mode == CAddsCorrect::STEAM_SHOWING && lastMode != CAddsCorrect::STEAM_SHOWING)
      throws.push_back({b->right_count, g_ParticleManager.IsAlive(b->steam_right),
                        g_ParticleManager.IsAlive(b->steam_wrong)});
    lastMode = b->effect_mode;
  };
  // Takes the wanted ingredient, or another one, and throws it in.
  const auto throwIn = [&self, &frame, &throws, boiler](const std::string& name, bool right) {
    auto jar = std::make_shared<int>(-1);
    auto before = std::make_shared<size_t>(0);
    auto count = std::make_shared<int>(0);
    return std::vector<TStep>{
        {"take " + name,
         [boiler] { return boiler() && boiler()->click_mode == CAddsCorrect::IDLE; },
         [boiler, jar, count, before, right, &throws, &self, &frame] {
           CAddsCorrect& b = *boiler();
           const int jars = static_cast<int>(b.desc.Sprites_Desc_States.size());
           *jar = right ? b.wanted : (b.wanted + 1) % jars;
           *count = b.right_count;
           *before = throws.size();
           const engVector at = ElementPoint(b, *jar);
           self->Click(at.x, at.y, frame);
         }},
        {"carry " + name,
         [boiler, jar] {
           return boiler()->click_mode == CAddsCorrect::CARRYING && boiler()->carried == *jar;
         },
         [boiler, &self, &frame] {
           CAddsCorrect& b = *boiler();
           const engVector mouth = b.board.field_data.position + engVector(360.0f, 334.0f);
           EXPECT_TRUE(b.IsOverBoiler(mouth));
           self->Click(mouth.x, mouth.y, frame);
         }},
        {"throw " + name + " in", [&throws, before] { return throws.size() > *before; },
         [&throws, count, right, name] {
           const TThrow& t = throws.back();
           EXPECT_EQ(t.count, right ? *count + 1 : 0) << name;
           EXPECT_TRUE(right ? t.rightSteam : t.wrongSteam) << name;
         }},
    };
  };
  Append(steps, OpenWindow(self, frame, "loft_boiler", kBoiler));
  Append(steps, throwIn("a right ingredient", true));
  Append(steps, CloseWindow(self, frame, "boiler"));
  Append(steps, OpenWindow(self, frame, "loft_boiler", kBoiler));
  steps.push_back({"the boiler afresh", [boiler] { return boiler() != nullptr; },
                   [boiler] {
                     EXPECT_EQ(boiler()->right_count, 0);
                     EXPECT_EQ(boiler()->click_mode, CAddsCorrect::IDLE);
                   }});
  Append(steps, throwIn("a right ingredient", true));
  Append(steps, throwIn("a wrong ingredient", false));
  Append(steps, throwIn("right ingredient 1", true));
  Append(steps, throwIn("right ingredient 2", true));
  // The last throw solves the boiler, whose window then closes at once.
  std::vector<TStep> last = throwIn("right ingredient 3", true);
  last.back() = {"the boiler solved", [this] { return solvedSeen[kBoiler] && LoftFree(); }, {}};
  Append(steps, last);
  steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
  CScript script(std::move(steps));
  self = &script;
  Run(script, frame);
  watch = nullptr;
  ASSERT_TRUE(script.Finished()) << "stuck at: " << script.Stuck();
}

TEST_F(SequencePuzzlesScenario, PaletteFlowerIsPaintedLevelByLevelAcrossWindowsAndRuns) {
  const auto flower = [] { return Open<CPaletteFlower>(kFlower); };
  const auto inputTaken = [flower] {
    return flower() && flower()->phase == CPressButtonsGame::INPUT;
  };
  // The level each time it rose, with the right effect alive then.
  std::vector<std::pair<int, bool>> levels;
  const CPaletteFlower* seen = nullptr;
  watch = [&levels, &seen] {
    const CPaletteFlower* f = Opening<CPaletteFlower>(kFlower);
    if (f && f == seen && !levels.empty() && f->level > levels.back().first)
      levels.push_back({f->level, g_ParticleManager.IsAlive(f->desc.user_particle2_id)});
    if (f && f != seen) levels.push_back({f->level, false});
    seen = f;
  };
  const auto restored = [flower, inputTaken](const std::string& when) {
    return TStep{"the flower " + when, inputTaken, [flower, when] {
                   CPaletteFlower& f = *flower();
                   EXPECT_EQ(f.level, 1) << when;
                   EXPECT_EQ(f.answer, (std::vector<int>{4, 5})) << when;
                   EXPECT_EQ(Kinds(f), (std::vector<int>{3, 3, 3, 3, 0, 0})) << when;
                 }};
  };

  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheLoft(self, frame, true);
    // The palette board (the HUD's palette takes input from then on), the
    // brush and both paints from the loft.
    for (const char* thing :
         {"loft_palette", "loft_brush", "loft_paint_crimson", "loft_paint_azure"})
      steps.push_back({std::string("take the ") + thing,
                       [thing] { return LoftFree() && LoftObject(thing); },
                       [&self, &frame, thing] {
                         const engVector at = ClickPoint(*LoftObject(thing));
                         self->Click(at.x, at.y, frame);
                       }});
    steps.push_back({"the palette's brush and paints",
                     [] {
                       const TProgressLists& lists =
                           g_ProfileManager.GetCurrentProfile()->progress.palette;
                       return LoftFree() && lists.palette_enabled &&
                              lists.palette_entries == std::vector<int32_t>{1} &&
                              lists.palette_extra_entries == std::vector<int32_t>{1, 2};
                     },
                     {}});
    Append(steps, OpenWindow(self, frame, "loft_flower", kFlower));
    Append(steps, {
                      {"the first level", inputTaken,
                       [flower, &self, &frame] {
                         CPaletteFlower& f = *flower();
                         EXPECT_EQ(f.level, 0);
                         EXPECT_EQ(f.answer, (std::vector<int>{0, 1, 2}));
                         const std::vector<int> kinds = Kinds(f);
                         EXPECT_EQ(std::vector<int>(kinds.begin(), kinds.begin() + 3),
                                   (std::vector<int>{0, 0, 0}));
                         const engVector at = ElementPoint(f, 0);
                         self->Click(at.x, at.y, frame);
                       }},
                      {"the petal's note", [] { return Shown(GL_HIDING, "hint_obj_dialog"); },
                       [flower] {
                         const auto* note = dynamic_cast<CHintObjectDialog*>(
                             g_GuiManager.GetDialog(GL_HIDING, "hint_obj_dialog"));
                         ASSERT_NE(note, nullptr);
                         EXPECT_EQ(note->GetDescription().Dialog.list_text,
                                   std::vector<std::string>{"note_petal_crimson"});
                         EXPECT_TRUE(flower()->pressed.empty());
                         EXPECT_EQ(flower()->desc.Sprites_Desc_States[0].kind, 0);
                       }},
                  });
    Append(steps, DipBrush(self, frame, 1));
    Append(steps, {
                      // Petal 1 out of order lights it alone; 0 and 2 finish the level.
                      Presses("the first level, petal 1 first", self, frame, {1, 0, 2},
                              [flower, &levels] {
                                EXPECT_EQ(flower()->level, 1);
                                EXPECT_EQ(flower()->answer, (std::vector<int>{3, 4, 5}));
                                const std::vector<int> kinds = Kinds(*flower());
                                EXPECT_EQ(std::vector<int>(kinds.begin(), kinds.begin() + 3),
                                          (std::vector<int>{3, 3, 3}));
                                ASSERT_EQ(levels.size(), 2u);
                                EXPECT_TRUE(levels.back().second)
                                    << "no sparkles for the level done";
                              }),
                      {"the second level shown", inputTaken, {}},
                      Presses("the crimson petal of the second level", self, frame, {3},
                              [flower] {
                                EXPECT_EQ(Kinds(*flower()), (std::vector<int>{3, 3, 3, 3, 0, 0}));
                              }),
                  });
    Append(steps, CloseWindow(self, frame, "flower"));
    Append(steps, OpenWindow(self, frame, "loft_flower", kFlower));
    steps.push_back(restored("reopened"));
    Append(steps, CloseWindow(self, frame, "flower again"));
    steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
    CScript script(std::move(steps));
    self = &script;
    Run(script, frame);
    ASSERT_TRUE(script.Finished()) << "first run stuck at: " << script.Stuck();
  }
  EXPECT_FALSE(solvedSeen[kFlower]);

  // The second run starts from the player's saved files.
  {
    CScript* self = nullptr;
    int frame = 0;
    std::vector<TStep> steps = IntoTheLoft(self, frame, false);
    Append(steps, OpenWindow(self, frame, "loft_flower", kFlower));
    steps.push_back(restored("after the restart"));
    Append(steps, DipBrush(self, frame, 2));
    steps.push_back(Presses("the azure petals", self, frame, {4, 5}));
    steps.push_back(
        {"the flower solved", [this] { return solvedSeen[kFlower] && LoftFree(); }, {}});
    steps.push_back({"done", [] { return true; }, [] { RequestQuit(); }});
    CScript script(std::move(steps));
    self = &script;
    Run(script, frame);
    ASSERT_TRUE(script.Finished()) << "second run stuck at: " << script.Stuck();
  }
  watch = nullptr;
  EXPECT_TRUE(solvedSeen[kFlower]);
}

}  // namespace
