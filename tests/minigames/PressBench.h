// The press-driven mini-games on the puzzle bench: descriptions with
// members besides the elements, and a player's press on an element as the
// template's press cycle takes it (hover until the over look settles,
// press, release, wait until the press resolves).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MiniGameBench.h"
#include "games/TemplateMiniGame.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "gui/XDialog.h"

class PressBench : public MiniGameBench {
 public:
  // Elements 150 apart along the top, "el_a" (100 x 50) with the over and
  // pressed looks, and the chime as their press sound.
  static std::vector<TSpriteStates> Row(size_t count) {
    std::vector<TSpriteStates> elements;
    for (size_t i = 0; i < count; ++i) {
      TSpriteStates e = Element(150.0f * float(i), 0, {"el_a"});
      e.States_Over = {"el_over"};
      e.States_Press = {"el_press"};
      e.States_Finished = {"el_fin"};
      e.press_sound = "chime";
      elements.push_back(e);
    }
    return elements;
  }
  static engVector Centre(size_t i) { return {150.0f * float(i) + 50.0f, 25.0f}; }

  // The elements and the description's other members (XML) served as one
  // description and loaded into a new game of the class.
  template <class Game>
  std::unique_ptr<Game> MakeWith(const std::vector<TSpriteStates>& elements,
                                 const std::string& members, bool* loaded = nullptr) {
    const std::string path = "Puzzles/press.xml";
    ServeWords(path, ElementsXml(elements) + members);
    desc.path = path;
    auto game = std::make_unique<Game>();
    game->SetGameDesc(&desc);
    const bool read = game->LoadDescription(path.c_str());
    if (loaded) {
      *loaded = read;
    } else {
      EXPECT_TRUE(read);
    }
    EXPECT_TRUE(game->Init());
    return game;
  }

  // The player's press on element i; false when it never took.
  bool Press(CTemplateMiniGame& game, size_t i) {
    TSpriteStates& e = game.desc.Sprites_Desc_States[i];
    const engVector at = game.board.field_data.position + Centre(i);
    for (int n = 0; n < 60 && !(e.kind == 1 && e.fade == 255.0f); ++n) Frame(game, {at.x, at.y});
    if (e.kind != 1) return false;
    Click(game, at);
    for (int n = 0; n < 60 && e.kind == 2; ++n) Frame(game, {at.x, at.y});
    Frame(game, {-500.0f, -500.0f});  // away, so the over look goes
    return e.kind != 2;
  }

  // Frames until the condition holds, at most limit.
  template <class Condition>
  bool Until(CBaseGame& game, Condition condition, int limit = 600) {
    for (int n = 0; n < limit && !condition(); ++n) Frame(game);
    return condition();
  }

  CButton* Hint() {
    auto* menu = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(2, "right_menu"));
    return menu ? dynamic_cast<CButton*>(menu->FindChild("ButtonHint")) : nullptr;
  }
  bool Emitted(const std::string& entry) const {
    for (const std::string& e : bench.emitters)
      if (e == entry) return true;
    return false;
  }
};
