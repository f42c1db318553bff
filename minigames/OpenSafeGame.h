// The combination safe (type code 17): each element is a dial whose next
// picture a fresh press shows; a dial marked accept_good_state locks once it
// shows its needed picture. The safe opens when every dial shows its needed
// picture. Saves the picture each dial shows. The base of the swap door and
// the energy chain.
#pragma once

#include <string>

#include "games/TemplateMiniGame.h"

class COpenSafeGame : public CTemplateMiniGame {
 public:
  COpenSafeGame();
  // Gives the hint button back.
  ~COpenSafeGame() override;

  bool Init() override { return FieldOnlyInit(); }  // 1
  void Update(float dt) override;                   // 4
  void Render() override;                           // 8
  // Every element's shown picture ("Serialize" int array).
  std::string SaveState() override;  // 77
  // The common prefix of the saved pictures; false, nothing changed, for a
  // text that does not read or a picture the element does not have.
  bool LoadState(const char* text) override;  // 78
  // The template load, then each element shows its first_state (the first
  // picture when it has none of that number).
  bool LoadDescription(const char* path) override;  // 83
  // Every element shows its need_state.
  bool IsSolved() override;  // 88

  bool dial_held_last_frame = false;  // the safe's own edge of the left button

 protected:
  // The safe's frame: hint lock, cursor, the press, the dials' effects,
  // then the template update.
  void UpdateSafe(float dt);
  // The element's next picture, its sound and, when right, its effect.
  void TurnDial(TSpriteStates& element);
  // The elements' own effects, at most as opaque as the window.
  void RenderElementEmitters();
  // The element's index in the list; -1 when it is none of them.
  int IndexOf(const TSpriteStates* element) const;
};
