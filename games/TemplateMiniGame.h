// The base of the element mini-games: the elements of the description's
// "Sprites_Desc_States" list with their state sprites, a cross-faded display
// kind per element driven by the mouse (normal, over, pressed, finished,
// hidden), hit tests, finish effects, the check button "template_btn" and
// the completion rule; every puzzle rule is left to the hooks of the
// concrete games. No type code of its own. Also the bodies the concrete
// games share: the two Init forms, the element-only render, the saved
// positions, first states and angles, the trivial answers, the angle steps,
// the hint-button lock and the frame-time scale.
//
// Element fields as the puzzle games' descriptions name them, and their
// names here:
//   visual_state -> kind          previous_visual_state -> previous_kind
//   fade_alpha -> fade            cur_angle -> angle
//   rest_position -> collect_position
//   visible -> shown              shown_index -> state_index
//   state_index (the number SetElementState last chose) -> state_number
//   g_GameAlpha -> g_WindowOpenness (world/WindowState.h)
// scale, target_angle, neighbor_ids, second_ids, effect_time and powered
// are run-time fields of the element that no tag binds.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "games/FindWords.h"

class CBaseGui;

class CTemplateMiniGame : public CFindWords {
 public:
  CTemplateMiniGame() = default;
  // Deletes the description's emitters, the running finish effects and the
  // elements' own emitters.
  ~CTemplateMiniGame() override;

  void Update(float dt) override;  // 4
  void Render() override;          // 8
  // The board look's back_image at the origin + back_position.
  bool GetOverlaySprite(engQuadSprite** sprite, float* x, float* y) override;  // 25
  // With CheckButtonNeed the press decides: solved = IsSolved().
  void OnCheckButton() override;  // 29
  // The description from the game record's path, then the saved state;
  // solved = IsSolved(). The state's result.
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* record, bool replay) override;  // 37
  bool NeedsCheckButton() override { return desc.CheckButtonNeed; }                         // 56
  // The word description, then the elements and the check button.
  bool LoadDescription(const char* path) override;  // 83

  virtual bool IsSolved() = 0;                                               // 88
  virtual void OnElementPressed(int /*index*/) {}                            // 89
  virtual bool IsElementSelectable(int /*index*/) { return true; }           // 90
  virtual bool IsAcceptingInput() { return true; }                           // 91
  virtual bool IsElementActive(TSpriteStates* /*element*/) { return true; }  // 92
  virtual bool IsCollectMode() { return false; }                             // 93
  virtual bool IsElementAtTarget(int /*index*/) { return false; }            // 94
  virtual bool HasTargetPlaces() { return false; }                           // 95
  virtual bool CanPickElement(TSpriteStates* /*element*/) { return true; }   // 96
  virtual bool IsElementVisible(int /*index*/) { return true; }              // 97

  // The element's sprite for a display kind; null for kind 4 and unknown
  // kinds or a missing entry.
  static engQuadSprite* SpriteOfKind(const TSpriteStates& element, int kind);
  // Whether the element lies closer to its target than min_length.
  static bool IsPlaced(const TSpriteStates& element);
  // The sprite the mouse is tested against: hit_sprite, else the state's.
  static engQuadSprite* TestSpriteOf(TSpriteStates& element);

  // The element under the point: only the given one, or with null the
  // topmost (free before placed, later before earlier); null for none.
  TSpriteStates* HitTestElement(const engVector& point, TSpriteStates* element);
  // The element's cursor into this game, the current game and the cursor set.
  void SetElementCursor(TSpriteStates* element);
  // The element's description file in "hint_obj_dialog", shown.
  void ShowElementDialog(TSpriteStates* element);
  // The note of the description file in "hint_obj_dialog", shown; nothing
  // for an empty name.
  static void ShowNote(const std::string& path);
  // Shows state i of the element's States (the first one as resolved for 0).
  void SetElementState(TSpriteStates* element, int i);
  // Resolves the state sprites, the element sprites and the start values.
  void PrepareElements(std::vector<TSpriteStates>& elements);
  // The kinds by the mouse and the running finish effects.
  void UpdateElements(float dt);
  // The element's finish effect started at the position (plus its delta)
  // for particle_effect_time seconds.
  void StartElementParticle(const engVector& position, TSpriteStates* element);

  // ---- shared bodies of the concrete games
  // The field base's Init only; true.
  bool FieldOnlyInit();
  // Every element with a picture: its first picture at the origin +
  // position, turned by angle, scaled by scale, white at the window's
  // openness; nothing else.
  void SharedRenderElements();
  // "Serialize" texts of every element's position, first_state and angle,
  // in element order.
  std::string SharedSaveElementPositions() const;
  std::string SharedSaveFirstStates() const;
  std::string SharedSaveAngles() const;
  // Apply the common prefix of a saved list (position and collect_position;
  // angle): false, nothing changed, for a text that does not read or that
  // holds a value beyond +-kMaxSavedCoordinate.
  bool SharedLoadElementPositions(const char* text);
  bool SharedLoadAngles(const char* text);
  // The trivial bodies.
  static std::string SaveNoState() { return {}; }
  static bool RefuseLoad(const char* /*text*/) { return false; }
  static bool AcceptLoad(const char* /*text*/) { return true; }
  static bool RefuseRestore() { return false; }
  bool CompletedFlag() const { return solved; }

  // Steps value towards target by step, *taken the signed step; false once
  // there (or when one step would reach it: value then stays).
  static bool StepAngleTowards(float& value, float target, float step, float* taken);
  // Into [0, 2 pi) at 0.01 precision.
  static void NormalizeAngle(float& angle);
  // A step the games give per frame, for the frame time: 1 at 60 updates a
  // second.
  static float FrameSteps(float dt) { return dt * 60.0f; }
  // The engine clock in milliseconds, for lockouts.
  static int64_t NowMs();
  // "ButtonHint" of "right_menu" in state 4 (or back to 0), its picture
  // unchanged; nothing without the control.
  static void LockHintButton(bool locked);

  // Saved readings beyond this are refused: the games turn them into ints.
  static constexpr float kMaxSavedCoordinate = 100000.0f;

  CBaseGui* check_button = nullptr;  // layer 2's "template_btn"; not owned
  TSpriteStates* held_element = nullptr;
  float mask_alpha = 0.0f;
  bool button_held_last_frame = false;
  std::vector<std::pair<int, float>> running_emitters;  // emitter, seconds left
  engQuadSprite* mask_boiler_sprite = nullptr;

 protected:
  // Whether the element's sprite (test sprite) holds the point at the given
  // rotation; false without a test sprite.
  bool ElementHit(TSpriteStates& element, engQuadSprite* sprite, const engVector& point,
                  float rotation) const;

 private:
  void DrawElement(TSpriteStates& element, engQuadSprite* a, engQuadSprite* b, bool freePass);
  void DeleteElementEmitters();
};
