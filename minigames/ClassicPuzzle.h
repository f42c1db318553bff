// The jigsaw (type code 13): a picture cut along the regions of a region map
// into pieces scattered over the description's rectangles at random quarter
// turns; the player drags each piece, turns it upright with the wheel or the
// right button and drops it near its home, where it snaps and scores. The
// cut follows the profile's puzzle style; three HUD aids ("Image",
// "Picture", "Cells") show the faint picture, a preview and the cut lines.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/RegionMapCutting.h"
#include "engine/Vector.h"
#include "games/FieldMiniGame.h"
#include "xml/ClassicPuzzleDesc.h"

class CButton;
class engQuadSprite;
class engSpriteParticles;

class CClassicPuzzle : public CFieldMiniGame {
 public:
  static constexpr float kSnapDistance = 20.0f;
  static constexpr int kUpright = 4;
  static constexpr float kQuarterTurn = 1.5707964f;
  static constexpr float kHitAlpha = 0.5f;

  // A piece not yet home: its centre on the screen and its quarter turns
  // (1..4, 4 upright).
  struct TLoosePiece {
    engQuadSprite* sprite = nullptr;  // one of home_pieces'
    engPosition home;
    float x = 0.0f, y = 0.0f;
    int rotation = kUpright;
  };
  // The aids in the order of their controls.
  enum EAid { AID_IMAGE = 0, AID_PICTURE = 1, AID_CELLS = 2, AID_COUNT = 3 };

  CClassicPuzzle();
  // Frees the pieces and pictures, drops the subscriptions and hides the aid
  // controls the game showed.
  ~CClassicPuzzle() override;

  // The base game's Init, the score per piece, the settings confirmation and
  // the aids from the profile; false without a current profile.
  bool Init() override;                                         // 1
  void Update(float dt) override;                               // 4
  void Render() override;                                       // 8
  bool IsGoalReached() override { return IsCompleted(); }       // 14
  bool IsCompleted() override { return loose_pieces.empty(); }  // 16
  [[nodiscard]] bool LoadGame(TGame* desc) override;            // 18
  // The state text into the record's state only; always false.
  [[nodiscard]] bool SaveStateToRecord(TGameProgress& record) override;  // 34
  [[nodiscard]] bool SaveAltStateToRecord(TGameProgress& /*record*/) override {
    return false;
  }  // 36
  // The description of the game record, then the saved pieces; the
  // description's result.
  [[nodiscard]] bool RestoreFromRecord(const TGameProgress* record, bool replay) override;  // 37
  std::string SaveState() override;                                                         // 77
  bool LoadState(const char* text) override;                                                // 78

  // A "Puzzle" description (disk, then the file system module), then the
  // build; false (logged) for a missing file, another root or no rects.
  [[nodiscard]] bool LoadPuzzleFile(const char* path);
  // Cuts the picture along the region map of the profile's style and
  // scatters every piece; false without a profile or a region map.
  [[nodiscard]] bool BuildPuzzle();
  void ReleasePuzzle();
  // The loose piece on top under the point, or null.
  TLoosePiece* PieceAt(const engVector& point);
  void MovePiece(TLoosePiece& piece, const engVector& movement);
  // The held piece snaps home when upright and its centre lies closer than
  // kSnapDistance to its home centre.
  void DropPiece();
  // The piece's centre when home.
  engVector HomeCentre(const TLoosePiece& piece) const;
  // Quarter turns wrap into 1..4.
  static int TurnedBy(int rotation, int turns);
  TLoosePiece* FindLoose(engQuadSprite* sprite);
  // The aid shown or not, its control's look and the profile byte (written).
  void SetAid(int aid, bool on, bool store);

  TClassicPuzzleDesc puzzle;
  int bonus_scores_true = 0;
  int cut_in_use = 0;
  std::unique_ptr<engQuadSprite> picture_sprite, region_sprite, back_sprite;
  engPieceMap home_pieces;
  std::map<engPosition, engQuadSprite*> placed_pieces;
  std::vector<TLoosePiece> loose_pieces;  // in drawing order
  engQuadSprite* active_piece = nullptr;  // hovered or held
  int interaction = 0;                    // 0 hover, 1 pressed, 2 dragging, 3 dropped
  engVector last_mouse;
  bool left_held_before = false, right_held_before = false;
  bool aids[AID_COUNT] = {false, false, false};
  CButton* aid_controls[AID_COUNT] = {nullptr, nullptr, nullptr};
  engSpriteParticles* effect = nullptr;  // the location's; not owned
  engVector effect_position;
  float effect_time = 0.0f;

 private:
  static void OnSettingsConfirmed(void* sender, void* context);
  static void OnAidActivated(void* sender, void* context);
  static void OnAidOff(void* sender, void* context);
  int AidOf(void* control) const;
  // With the profile's rotate option off every loose piece stands upright.
  void StraightenIfNotTurning();
  void KeepAidLooks(const engVector& mouse);
};
