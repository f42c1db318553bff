/*
 * Cuts a picture into jigsaw pieces along a region map, scatters them and lets the player drag,
 * turn and snap them home. LoadPuzzleFile reads the description and BuildPuzzle makes sprites and
 * pieces from it, after ReleasePuzzle has given back the old textures. home_pieces owns the piece
 * sprites; loose_pieces and placed_pieces point at them, and a piece moves from the first to the
 * second when it snaps or a save is loaded. Update runs the drag as a four-step machine keyed by
 * interaction, with active_piece naming the sprite concerned.
 */
#include "minigames/ClassicPuzzle.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "app/player/LevelScore.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ScreenSize.h"
#include "engine/SpriteParticles.h"
#include "engine/TexturePixels.h"
#include "engine/ViewDrawing.h"
#include "games/GameType.h"
#include "gui/Button.h"
#include "gui/GuiManager.h"
#include "media/GuiEventRegistry.h"
#include "platform/modules/VfsModule.h"
#include "world/WindowState.h"
#include "world/WorldObjectRegistry.h"
#include "xml/Game.h"
#include "xml/MiniGameState.h"
#include "xml/PairStrExVec.h"
#include "xml/PuzzleDesc.h"

namespace {

constexpr int kHudLayer = 2;
constexpr int kLeftButton = 1, kRightButton = 2;
constexpr const char* kAidNames[CClassicPuzzle::AID_COUNT] = {"Image", "Picture", "Cells"};

// A whole file of the file service, given back when it goes.
struct TVfsFile {
  // An empty name leaves data null, the same as a file that cannot be read, so callers test data
  // alone.
  explicit TVfsFile(const std::string& name) {
    if (!name.empty()) data = VfsReadFile(name.c_str(), &size);
  }
  ~TVfsFile() {
    if (data) VfsFreeFile(data);
  }
  // A copy would free the same buffer a second time when it goes.
  TVfsFile(const TVfsFile&) = delete;
  TVfsFile& operator=(const TVfsFile&) = delete;
  void* data = nullptr;
  uint32_t size = 0;
};

// A texture of the file's image (none without bytes or for bytes that are
// no image) and its size.
engTextureHandle DecodeFile(const TVfsFile& file, gfxImageInfo* info) {
  return file.data ? LoadTextureFromMemory(file.data, file.size, info) : engTextureHandle();
}

// A sprite over the whole image, or null without a texture.
std::unique_ptr<engQuadSprite> WholeImageSprite(const engTextureHandle& texture,
                                                const gfxImageInfo& info) {
  if (!texture) return nullptr;
  return std::make_unique<engQuadSprite>(texture, 0.0f, 0.0f, static_cast<float>(info.width),
                                         static_cast<float>(info.height));
}

void FreeSprite(std::unique_ptr<engQuadSprite>& sprite) {
  // The texture goes first, because its handle is reached through the sprite.
  if (sprite && g_Engine && sprite->quad.tex) g_Engine->Texture_Free(sprite->quad.tex);
  sprite.reset();
}

int RandomIn(int low, int high) {
  // Lets a rectangle with its edges the wrong way round still give a range: 300 to 100 is drawn as
  // 100 to 300. Without an engine the lower end is the answer.
  if (high < low) std::swap(low, high);
  return g_Engine ? g_Engine->Random_IntInRange(low, high) : low;
}

uint8_t* ProfileAidByte(TProfile& profile, int aid) {
  switch (aid) {
    case CClassicPuzzle::AID_IMAGE:
      return &profile.options.puzzle_show_image;
    case CClassicPuzzle::AID_PICTURE:
      return &profile.options.puzzle_show_picture;
    // The cells aid falls here, so the result is never null and callers may write through it.
    default:
      return &profile.options.puzzle_show_cells;
  }
}

uint32_t White(int alpha) {
  return (static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24) | 0x00FFFFFFu;
}

}  // namespace

CClassicPuzzle::CClassicPuzzle() { game_type = GAME_CLASSIC_PUZZLE; }

CClassicPuzzle::~CClassicPuzzle() {
  ReleasePuzzle();
  // The registry was given this object as the context of its callbacks, so the subscriptions must
  // not outlive it. The controls came from the GUI manager and are hidden and disabled here, not
  // deleted.
  g_GuiEventRegistry.UnsubscribeAll(this);
  for (CButton* control : aid_controls) {
    if (!control) continue;
    control->SetVisible(false);
    control->SetEnabled(false);
  }
}

bool CClassicPuzzle::Init() {
  static_cast<void>(CBaseGame::Init());
  bonus_scores_true = GetIntParam("bonus_scores_true");
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_DIALOG_OK,
                               g_GuiManager.GetDialog(kHudLayer, "setting_dialog"), this,
                               &CClassicPuzzle::OnSettingsConfirmed);
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return false;
  for (int aid = 0; aid < AID_COUNT; ++aid) {
    // Null when the dialog is missing or is no button; the later uses of aid_controls allow for
    // that.
    auto* control = dynamic_cast<CButton*>(g_GuiManager.GetDialog(kHudLayer, kAidNames[aid]));
    aid_controls[aid] = control;
    if (!control) continue;
    control->SetVisible(true);
    control->SetEnabled(true);
    // Not stored: the value has just come from the profile, and storing it would write the profile
    // file for nothing.
    SetAid(aid, *ProfileAidByte(*profile, aid) != 0, false);
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_ACTIVATE, control, this,
                                 &CClassicPuzzle::OnAidActivated);
    g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, GE_UNUSED_5, control, this,
                                 &CClassicPuzzle::OnAidOff);
  }
  return true;
}

int CClassicPuzzle::AidOf(void* control) const {
  for (int aid = 0; aid < AID_COUNT; ++aid)
    if (aid_controls[aid] && aid_controls[aid] == control) return aid;
  return -1;
}

void CClassicPuzzle::SetAid(int aid, bool on, bool store) {
  aids[aid] = on;
  if (aid_controls[aid]) aid_controls[aid]->SetButtonState(on ? BS_PRESSED : BS_NORMAL);
  if (!store) return;
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    *ProfileAidByte(*profile, aid) = on ? 1 : 0;
    // The file is written at each change of an aid. A failed write is only logged, and the aid
    // keeps its new setting in memory.
    if (!profile->WritePrf() && g_Engine)
      g_Engine->System_Log("Jigsaw aids: the profile file was not written");
  }
}

void CClassicPuzzle::OnAidActivated(void* sender, void* context) {
  auto* game = static_cast<CClassicPuzzle*>(context);
  const int aid = game->AidOf(sender);
  if (aid >= 0) game->SetAid(aid, !game->aids[aid], true);
}

void CClassicPuzzle::OnAidOff(void* sender, void* context) {
  auto* game = static_cast<CClassicPuzzle*>(context);
  const int aid = game->AidOf(sender);
  if (aid >= 0) game->SetAid(aid, false, true);
}

void CClassicPuzzle::OnSettingsConfirmed(void* /*sender*/, void* context) {
  auto* game = static_cast<CClassicPuzzle*>(context);
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  // A rebuild scatters the pieces again and loses those already placed, so it is done for a
  // changed cut alone. The description is still in puzzle and need not be read again.
  if (!profile || profile->options.puzzle_style == game->cut_in_use) return;
  game->ReleasePuzzle();
  static_cast<void>(game->BuildPuzzle());  // no region map: nothing left to play
}

bool CClassicPuzzle::LoadGame(TGame* desc) { return desc && LoadPuzzleFile(desc->path.c_str()); }

bool CClassicPuzzle::RestoreFromRecord(const TGameProgress* record, bool /*replay*/) {
  if (!record) return false;
  // The description comes from the game record, never from a text of the save.
  if (!game_desc || !LoadPuzzleFile(game_desc->path.c_str())) return false;
  static_cast<void>(LoadState(record->initial_scene_text.c_str()));  // refused: freshly scattered
  return true;
}

bool CClassicPuzzle::SaveStateToRecord(TGameProgress& record) {
  if (std::string text = SaveState(); !text.empty()) record.initial_scene_text = std::move(text);
  return false;
}

bool CClassicPuzzle::LoadPuzzleFile(const char* path) {
  if (!path) return false;
  std::unique_ptr<TiXmlDocument> document =
      LoadDescriptionDocument(path, DescriptionSource::DiskThenVfs);
  const TiXmlElement* root = document ? DescriptionRoot(*document, kPuzzleDescRoot) : nullptr;
  if (!root) {
    if (g_Engine) g_Engine->System_LogRefusal("Jigsaw %s refused: no \"Puzzle\" file", path);
    return false;
  }
  // Read into a local first, so a refused file leaves the puzzle in play untouched.
  TClassicPuzzleDesc read;
  static_cast<void>(ReadFromElement(*root, &read));  // a member that does not read keeps its value
  // Loose pieces are scattered over the rectangles: without one they have nowhere to go.
  if (read.rects.empty()) {
    if (g_Engine) g_Engine->System_LogRefusal("Jigsaw %s refused: rects is empty", path);
    return false;
  }
  // From here the old puzzle is gone, even if BuildPuzzle then finds no region map or no profile.
  ReleasePuzzle();
  puzzle = std::move(read);
  return BuildPuzzle();
}

bool CClassicPuzzle::BuildPuzzle() {
  const TVfsFile picture(puzzle.Name_Puzzle);
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return false;
  cut_in_use = profile->options.puzzle_style;
  // One row for each cut style from 0 to 3: its region map, then its blur image.
  const std::string* cuts[4][2] = {{&puzzle.mask_alghorithm1, &puzzle.mask_blur1},
                                   {&puzzle.mask_alghorithm2, &puzzle.mask_blur2},
                                   {&puzzle.mask_alghorithm3, &puzzle.mask_blur3},
                                   {&puzzle.mask_alghorithm4, &puzzle.mask_blur4}};
  // A style outside the table gives empty file names, so it ends in the refusal below instead of
  // an index past the last row.
  const bool known = cut_in_use >= 0 && cut_in_use < 4;
  const TVfsFile region(known ? *cuts[cut_in_use][0] : std::string());
  const TVfsFile edges(known ? *cuts[cut_in_use][1] : std::string());
  const TVfsFile back(puzzle.back);
  if (!region.data) {
    if (g_Engine)
      g_Engine->System_LogRefusal("Jigsaw cut %d refused: no region map", cut_in_use + 1);
    return false;
  }
  // Each image is decoded once: the cut reads the same textures the sprites
  // show, and the region map's white is cleared only after the cut.
  gfxImageInfo pictureInfo, backInfo, regionInfo, edgeInfo;
  const engTextureHandle pictureTexture = DecodeFile(picture, &pictureInfo);
  const engTextureHandle regionTexture = DecodeFile(region, &regionInfo);
  const engTextureHandle edgeTexture = DecodeFile(edges, &edgeInfo);
  picture_sprite = WholeImageSprite(pictureTexture, pictureInfo);
  back_sprite = WholeImageSprite(DecodeFile(back, &backInfo), backInfo);
  static_cast<void>(CutPiecesByRegionMap(regionTexture, pictureTexture, edgeTexture, home_pieces));
  // No sprite keeps this texture, so it is freed as soon as the cut is done. The picture and
  // region textures live on in their sprites until ReleasePuzzle.
  if (edgeTexture && g_Engine) g_Engine->Texture_Free(edgeTexture);
  if (regionTexture) MakeColorTransparent(regionTexture, 1.0f, 1.0f, 1.0f);
  region_sprite = WholeImageSprite(regionTexture, regionInfo);

  loose_pieces.clear();
  const int rectCount = static_cast<int>(puzzle.rects.size());
  for (auto& [home, sprite] : home_pieces) {
    TLoosePiece piece;
    // A plain pointer into home_pieces, good until ReleasePuzzle clears that map.
    piece.sprite = sprite.get();
    piece.home = home;
    // Rotations count quarter turns from 1, not 0; TurnedBy keeps to the same numbering.
    piece.rotation = RandomIn(1, kUpright);
    // LoadPuzzleFile refuses a description without rectangles, so index 0 exists. The point drawn
    // becomes the piece's centre, so its picture may reach half its size beyond the rectangle.
    const TRECT& rect = puzzle.rects[static_cast<size_t>(RandomIn(0, rectCount - 1))];
    piece.x = static_cast<float>(RandomIn(rect.left, rect.right));
    piece.y = static_cast<float>(RandomIn(rect.top, rect.bottom));
    loose_pieces.push_back(piece);
  }
  if (!puzzle.particle.empty() && g_WorldObjectRegistry.location_resources)
    effect = g_WorldObjectRegistry.location_resources->GetParticleSystem(puzzle.particle);
  return true;
}

void CClassicPuzzle::ReleasePuzzle() {
  // Textures are freed while the sprites that hold their handles still exist. The other lists and
  // active_piece point at these sprites, so they are emptied in the same go.
  for (auto& [home, sprite] : home_pieces)
    if (sprite && g_Engine && sprite->quad.tex) g_Engine->Texture_Free(sprite->quad.tex);
  home_pieces.clear();
  placed_pieces.clear();
  loose_pieces.clear();
  active_piece = nullptr;
  interaction = 0;
  FreeSprite(picture_sprite);
  FreeSprite(region_sprite);
  FreeSprite(back_sprite);
}

// Pieces are looked up by sprite because erasing from loose_pieces shifts the others, which would
// spoil a kept pointer or index. Null when the piece has been placed already.
CClassicPuzzle::TLoosePiece* CClassicPuzzle::FindLoose(engQuadSprite* sprite) {
  if (!sprite) return nullptr;
  for (TLoosePiece& piece : loose_pieces)
    if (piece.sprite == sprite) return &piece;
  return nullptr;
}

CClassicPuzzle::TLoosePiece* CClassicPuzzle::PieceAt(const engVector& point) {
  // The piece drawn last lies on top.
  for (auto it = loose_pieces.rbegin(); it != loose_pieces.rend(); ++it) {
    const engQuadSprite& sprite = *it->sprite;
    const float angle = static_cast<float>(it->rotation) * kQuarterTurn;
    engVector half(sprite.width / 2.0f, sprite.height / 2.0f);
    // x and y are the centre, so the corner is the centre less the turned half size. The point is
    // then taken relative to that corner and turned back, which lets the test read an unturned
    // picture. For an upright piece of 40 by 20 centred at (100, 100) the corner is (80, 90), and
    // a point at (85, 95) is tested at (5, 5).
    const engVector corner = engVector(it->x, it->y) - half.Rotate(angle);
    engVector local = point - corner;
    local.Rotate(-angle);
    if (SpriteAlphaHitTest(&sprite, local, 0.0f, kHitAlpha, false, true, true)) return &*it;
  }
  return nullptr;
}

void CClassicPuzzle::MovePiece(TLoosePiece& piece, const engVector& movement) {
  piece.x += movement.x;
  piece.y += movement.y;
}

// A home is the offset of the piece's top left corner from the puzzle, while a loose piece is
// placed by its centre. With the puzzle at (50, 50), a home of (120, 80) and a size of 40 by 30
// the centre is (190, 145).
engVector CClassicPuzzle::HomeCentre(const TLoosePiece& piece) const {
  return puzzle.position +
         engVector(static_cast<float>(piece.home.first) + piece.sprite->width / 2.0f,
                   static_cast<float>(piece.home.second) + piece.sprite->height / 2.0f);
}

void CClassicPuzzle::DropPiece() {
  TLoosePiece* piece = FindLoose(active_piece);
  // A turned piece stays loose wherever it is let go, even right over its home.
  if (!piece || piece->rotation != kUpright) return;
  const engVector target = HomeCentre(*piece);
  if ((engVector(piece->x, piece->y) - target).Length() >= kSnapDistance) return;
  // The sprite is recorded and the target worked out before the erase, after which piece no longer
  // points at this piece.
  placed_pieces[piece->home] = piece->sprite;
  loose_pieces.erase(loose_pieces.begin() + (piece - loose_pieces.data()));
  effect_position = target;
  effect_time = puzzle.particle_time;
  if (effect) {
    effect->MoveTo(target.x, target.y);
    effect->Fire();
  }
  static_cast<void>(AddLevelScore(bonus_scores_true, false));
}

// Rotations run from 1 to 4, and a positive turn counts down: 1 turned by 1 gives 4, and 4 turned
// by -1 gives 1. The remainder of a negative number is negative in C++, hence the added 4: for 2
// turned by 6 the inner value is -1, which becomes 3 and returns 4.
int CClassicPuzzle::TurnedBy(int rotation, int turns) {
  // Several notches in one frame go round as often as they say.
  const int steps = ((rotation - 1 - turns % 4) % 4 + 4) % 4;
  return steps + 1;
}

void CClassicPuzzle::KeepAidLooks(const engVector& mouse) {
  // A plain button falls back to its normal look once the mouse leaves it.
  for (int aid = 0; aid < AID_COUNT; ++aid) {
    CButton* control = aid_controls[aid];
    // While the mouse is over a control its look is left to the button itself.
    if (!control || control->Contains(mouse.x, mouse.y)) continue;
    const int look = aids[aid] ? BS_PRESSED : BS_NORMAL;
    if (control->GetButtonState() != look) control->SetButtonState(look);
  }
}

// With the option off no piece may stand turned, yet BuildPuzzle draws random rotations and Update
// still takes the wheel. Update therefore calls this before hit tests and drops, and Render calls
// it again before drawing, so a turn made in between is never seen.
void CClassicPuzzle::StraightenIfNotTurning() {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile || profile->options.puzzle_option_4 != 0) return;
  for (TLoosePiece& piece : loose_pieces) piece.rotation = kUpright;
}

void CClassicPuzzle::Update(float dt) {
  CBaseGame::Update(dt);
  StraightenIfNotTurning();
  engVector mouse;
  GetMousePos(&mouse.x, &mouse.y);
  const bool left = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  const bool right = g_Engine && g_Engine->Input_IsKeyHeld(kRightButton);
  const int wheel = g_Engine ? g_Engine->Input_GetMouseWheel() : 0;
  // The wheel comes first; without it, a right button going down counts as one turn the other way.
  // Holding the button does not repeat it.
  const int turns = wheel == 0 && right && !right_held_before ? -1 : wheel;
  KeepAidLooks(mouse);

  switch (interaction) {
    // Looks for a piece afresh in each frame. The test is for a held button, so one pressed
    // elsewhere and moved onto a piece takes it as well.
    case 0: {
      const TLoosePiece* under = PieceAt(mouse);
      active_piece = under ? under->sprite : nullptr;
      if (left && active_piece) interaction = 1;
      break;
    }
    // The button must be held for a second frame before the drag begins; a shorter press lets the
    // piece go without a drop.
    case 1:
      if (left) {
        interaction = 2;
      } else {
        active_piece = nullptr;
        interaction = 0;
      }
      break;
    case 2:
      // Moved by the pointer's change since the last frame, so the piece keeps the spot where it
      // was taken instead of jumping to centre on the pointer.
      if (TLoosePiece* held = FindLoose(active_piece)) MovePiece(*held, mouse - last_mouse);
      if (!left) interaction = 3;
      break;
    default:
      // Runs in the frame after the release and needs active_piece, so the piece is let go only
      // afterwards.
      DropPiece();
      active_piece = nullptr;
      interaction = 0;
      break;
  }
  // Stored in every state, not just while dragging, so the first movement of a drag spans one
  // frame and no more.
  last_mouse = mouse;
  left_held_before = left;
  right_held_before = right;

  if (effect) {
    effect->Update(dt);
    effect_time -= dt;
    if (effect_time <= 0.0f) effect->Stop();
  }
  // Comes after the switch, so it turns the piece hovered over or held now. One dropped in this
  // frame is no longer active and keeps its rotation.
  if (TLoosePiece* piece = FindLoose(active_piece); piece && turns != 0)
    piece->rotation = TurnedBy(piece->rotation, turns);
}

void CClassicPuzzle::Render() {
  CFieldMiniGame::Render();
  const int alpha = g_WindowOpenness;
  const uint32_t tint = White(alpha);
  if (back_sprite)
    DrawSpriteEx(back_sprite.get(), puzzle.position.x + puzzle.back_delta.x,
                 puzzle.position.y + puzzle.back_delta.y, 0.0f, 1.0f, 0.0f, &tint, nullptr);
  const engVector corner = puzzle.position - engVector(1.0f, 1.0f);
  if (aids[AID_IMAGE] && picture_sprite) {
    // The smaller of the two lets the aid fade with the window without exceeding its own strength:
    // alpha_back 80 gives 40 at an openness of 40 and 80 at 255.
    const uint32_t faint = White(std::min(puzzle.alpha_back, alpha));
    DrawSpriteEx(picture_sprite.get(), corner.x, corner.y, 0.0f, 1.0f, 0.0f, &faint, nullptr);
  }
  if (aids[AID_CELLS] && region_sprite)
    DrawSpriteEx(region_sprite.get(), corner.x, corner.y, 0.0f, 1.0f, 0.0f, nullptr, nullptr);
  const uint32_t opaque = White(255);
  // Placed pieces are drawn by their corner and before the loose ones, which therefore lie over
  // the finished part.
  for (const auto& [home, sprite] : placed_pieces)
    DrawSpriteEx(sprite, puzzle.position.x + static_cast<float>(home.first),
                 puzzle.position.y + static_cast<float>(home.second), 0.0f, 1.0f, 0.0f, &opaque,
                 nullptr);
  StraightenIfNotTurning();
  for (const TLoosePiece& piece : loose_pieces) {
    engQuadSprite* sprite = piece.sprite;
    // The hot spot goes to the middle so that the piece turns about its centre. It is set back to
    // 0 after the drawing because the same sprite is drawn by its corner once placed.
    sprite->hotX = sprite->width / 2.0f;
    sprite->hotY = sprite->height / 2.0f;
    DrawSpriteEx(sprite, piece.x, piece.y, static_cast<float>(piece.rotation) * kQuarterTurn, 1.0f,
                 0.0f, nullptr, nullptr);
    sprite->hotX = sprite->hotY = 0.0f;
  }
  if (aids[AID_PICTURE] && picture_sprite)
    DrawSpriteEx(picture_sprite.get(), puzzle.position_mini.x, puzzle.position_mini.y, 0.0f,
                 puzzle.scale_mini, 0.0f, nullptr, nullptr);
  if (effect) effect->Render();
}

// Where loose pieces lie and how they are turned is not kept; after a restore they are scattered
// anew. The cut goes in as mode because the homes have meaning for that cut alone.
std::string CClassicPuzzle::SaveState() {
  TPairStrExVec state;
  state.mode = cut_in_use;
  for (const auto& [home, sprite] : placed_pieces)
    state.vector.push_back({home.first, home.second});
  return WriteStateText(state);
}

bool CClassicPuzzle::LoadState(const char* text) {
  TPairStrExVec state;
  if (!text || !ReadMiniGameState(text, &state)) return false;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return false;
  cut_in_use = state.mode;
  // A text of another cut names pieces this cut does not have.
  if (cut_in_use != profile->options.puzzle_style) {
    // The saved cut has just overwritten this field, and OnSettingsConfirmed and SaveState both
    // rely on it, so the profile's cut is put back before refusing.
    cut_in_use = profile->options.puzzle_style;
    return false;
  }
  for (const TPairStr& pair : state.vector) {
    const engPosition home(pair.first, pair.second);
    const auto it = home_pieces.find(home);
    // A home this cut does not know is passed over and the rest still load. One listed twice
    // changes nothing the second time.
    if (it == home_pieces.end()) continue;
    placed_pieces[home] = it->second.get();
    // Taken out of the loose list so that the piece is not drawn twice and cannot be picked up
    // again.
    std::erase_if(loose_pieces, [&](const TLoosePiece& p) { return p.home == home; });
  }
  // The piece being held may be among those just placed, so any drag under way ends here.
  active_piece = nullptr;
  interaction = 0;
  return true;
}
