/*
 * Runs the map on which the player picks a sub-location or moves between the rooms of a location.
 * ShowLocation or ShowRoom first copies a room into g_MapRoom, marks its spots as open or finished
 * and looks up their pictures; Show then starts the fade and checks whether the location is
 * complete. Update turns mouse presses and releases into a choice or a room change. Choosing or
 * closing only starts the darkening: the fader event leads to OnFaderCovered, which closes the
 * dialog or requests the next scene, depending on m_LeaveLocation.
 */
#include "dialogs/GlobalMapHidingDialog.h"

#include <cmath>

#include "app/player/ControllerFlags.h"
#include "app/player/DeveloperFlags.h"
#include "app/player/MainResources.h"
#include "app/player/Profile.h"
#include "app/player/ProfileManager.h"
#include "dialogs/ComicsDialog.h"
#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/NumberFormat.h"
#include "engine/ResourceSet.h"
#include "engine/TextConvert.h"
#include "engine/TranslationTable.h"
#include "engine/ViewDrawing.h"
#include "gui/CursorSet.h"
#include "gui/GuiManager.h"
#include "gui/GuiTypes.h"
#include "gui/Text.h"
#include "media/AnimationLibrary.h"
#include "media/BackScreen.h"
#include "media/GuiEventRegistry.h"
#include "media/LayeredMovie.h"
#include "media/LayeredMovieLibrary.h"
#include "media/SoundManager.h"
#include "world/ControllerState.h"
#include "world/LevelKey.h"
#include "world/LevelList.h"
#include "world/SceneRequest.h"
#include "world/SubLocationDependencies.h"
#include "xml/DataPath.h"
#include "xml/GameParams.h"

// A working copy of the room on show. The flags and handles written into it do not reach the
// location it was copied from, so each room change computes them anew.
TGlobalMapDesc g_MapRoom;
int g_MapRoomIndex = 0;
// Kept from the last ShowLocation or ShowRoom, because a room change and the closing comics need
// the same set again. Nothing here deletes it.
engResourceSet* g_MapResources = nullptr;
engQuadSprite* g_MapBackSprite = nullptr;

namespace {

constexpr int kLeftButton = 1;
constexpr int kCursorArrow = 0;
constexpr int kCursorEnter = 6;

std::u16string Wide(const std::string& text) {
  std::u16string wide;
  static_cast<void>(Utf8ToWide(text, wide));  // a bad byte shows as is
  return wide;
}

// Accepts a null parent, and so do the three helpers below. Callers can therefore pass m_Hud or a
// dialog lookup without testing it first.
CBaseGui* Child(CBaseGui* parent, const char* name) {
  return parent ? parent->FindChild(name) : nullptr;
}

void SetChildText(CBaseGui* parent, const char* name, std::u16string_view text) {
  if (auto* child = dynamic_cast<CText*>(Child(parent, name))) child->SetText(text);
}

void ShowChild(CBaseGui* parent, const char* name, bool visible) {
  if (CBaseGui* child = Child(parent, name)) child->SetVisible(visible);
}

void EnableChild(CBaseGui* parent, const char* name, bool enabled) {
  if (CBaseGui* child = Child(parent, name)) child->SetEnabled(enabled);
}

// The find list of the layer's toolbar panel; null without one.
CBaseGui* ToolbarFindList() {
  return Child(g_GuiManager.GetDialog(GL_HIDING, "toolbar_panel"), "list_game");
}

// The volume comes from the profile's options, so without a profile there is no sound.
void PlayMapSound(const char* name) {
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    static_cast<void>(g_SoundManager.Play(name, false, profile->options.sound_volume, true));
}

// The rooms of the current player's block; null without a block.
const std::vector<TGlobalMapDesc>* PlayerRooms(TLocation& location) {
  // The result points into the location, so it holds only as long as that location's blocks are
  // unchanged.
  const TPlayerBlockDesc* block = location.FindPlayerBlock(g_CurrentPlayer);
  return block ? &block->global_map_rooms : nullptr;
}

// The picture comes from the map's own resources, the font from the main ones. An empty name or a
// missing set gives null, which also clears a handle copied along with the room.
void ResolveSkin(TStateGlobalSub& skin, engResourceSet* resources) {
  skin.sprite_handle =
      resources && !skin.sprite.empty() ? resources->GetSprite(skin.sprite) : nullptr;
  skin.font_handle =
      g_MainResources && !skin.font.empty() ? g_MainResources->GetFont(skin.font) : nullptr;
}

void ResolveSelect(TTransitionGlobalMap& transition, engResourceSet* resources) {
  transition.sprite_select_handle = resources && !transition.sprite_select.empty()
                                        ? resources->GetSprite(transition.sprite_select)
                                        : nullptr;
}

// right and bottom of the rect serve as width and height, measured from the position, and the
// edges count as inside. A spot at x 100 with right 40 covers 100 to 140.
bool Inside(const TGlobalMapSub& spot, const engVector& point) {
  return point.x >= spot.position.x && point.x <= spot.position.x + float(spot.rect.right) &&
         point.y >= spot.position.y && point.y <= spot.position.y + float(spot.rect.bottom);
}

engVector MousePos() {
  engVector mouse;
  if (g_Engine) g_Engine->Input_GetMousePos(&mouse.x, &mouse.y);
  return mouse;
}

}  // namespace

CGlobalMapHidingDialog::~CGlobalMapHidingDialog() {
  // The sender is named by its CBlackBlender part, as in the Subscribe call of Init. That base can
  // have another address than the whole object, so both places must use the same cast.
  g_GuiEventRegistry.ForgetSender(static_cast<CBlackBlender*>(this));
  if (m_MarkerAnim != -1) static_cast<void>(g_AnimationLibrary.Release(m_MarkerAnim, false));
  ReleaseMovie();
}

bool CGlobalMapHidingDialog::Init() {
  Reset();
  if (!CXDialog::Init()) return false;
  // -1 means no animation. The test keeps a repeated Init from creating a second one and losing
  // the id of the first.
  if (m_MarkerAnim == -1 && !g_GameParams.global_map_curent_anim.empty()) {
    m_MarkerAnim = g_AnimationLibrary.Create(g_GameParams.global_map_curent_anim.c_str());
    if (m_MarkerAnim != -1)
      static_cast<void>(g_AnimationLibrary.Play(m_MarkerAnim, true, false, false));
  }
  g_GuiEventRegistry.Subscribe(GUI_CHANNEL_GAME, GME_FADER_SHOWN, static_cast<CBlackBlender*>(this),
                               this, &OnFaderCoveredEvent);
  m_DescName = dynamic_cast<CText*>(FindChild("desc_name"));
  // Spot names are drawn per spot, not with the other children.
  if (m_DescName) m_DescName->SetVisible(false);
  // Looked up once, so the dialog must already be registered with the manager at this point.
  // Without it the two events below are not subscribed and Show opens no end dialog.
  m_EndLocationDialog = g_GuiManager.GetDialog(GL_HIDING, "end_location_dialog");
  if (m_EndLocationDialog) {
    // Ok and cancel lead to the same handlers: however the player dismisses the end dialog or the
    // comics, the location's end goes on.
    for (int event : {GE_DIALOG_OK, GE_DIALOG_CANCEL}) {
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, event, m_EndLocationDialog, this,
                                   &OnLocationEndEvent);
      g_GuiEventRegistry.Subscribe(GUI_CHANNEL_INTERFACE, event,
                                   g_GuiManager.GetDialog(GL_HIDING, "comics_dialog"), this,
                                   &OnEndComicsClosedEvent);
    }
  }
  static_cast<void>(LoadMapLook(kGlobalMapAdvancedPath));
  return true;
}

// Reads into a fresh object and then replaces the shared look even when the read fails, so nothing
// of an earlier look remains. The result only reports whether the read succeeded.
bool CGlobalMapHidingDialog::LoadMapLook(const char* path, const VfsFileReader& vfs) {
  TGlobalMapAdvanced look;
  const bool read = LoadGlobalMapAdvanced(&look, path, vfs);
  g_GlobalMapLook = std::move(look);
  return read;
}

void CGlobalMapHidingDialog::LoadLevelSprites(const std::string& path, engResourceSet* resources,
                                              const VfsFileReader& vfs) {
  // Without a path or resources the old list stays, whereas a refused path further down leaves the
  // list empty.
  if (path.empty() || !resources) return;
  m_LevelSprites.clear();
  // Read by its data name: the reader takes no name outside the data root.
  std::string resolved;
  if (!ResolveDataPath(path, resolved)) {
    if (g_Engine)
      g_Engine->System_Log("Level sprites '%s' refused: not a name below the data root",
                           path.c_str());
    return;
  }
  TMapLevelSprites sprites;
  if (!LoadMapLevelSprites(&sprites, path.c_str(), vfs) && g_Engine)
    g_Engine->System_Log("Level sprites '%s' refused: not read whole", path.c_str());
  m_LevelSprites = std::move(sprites.map_level_sprites_array);
  for (TLevelSprite& level : m_LevelSprites)
    level.sprite_handle = resources->GetSprite(level.spt_name);
}

// The game number stored for the profile's current sub-location, or -1 without a profile or
// record. The callers use it to choose the background, the movie and the number of level sprites.
int CGlobalMapHidingDialog::GetCurrentLevel() {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  const TGameProgress* record =
      profile ? profile->progress.FindGameProgress(profile->progress.current_sub_location)
              : nullptr;
  return record ? record->game_number : -1;
}

// A base picture "room" and a level entry "_2" ask for the sprite "room_2". With no level, no
// entry or no such sprite, the room's plain picture is used, which may itself be null.
engQuadSprite* CGlobalMapHidingDialog::GetMapBackground() {
  const int level = GetCurrentLevel();
  if (level < 0 || !g_MapResources) return g_MapBackSprite;
  const TElementGlobalMap* element = FindGlobalMapElement(g_GlobalMapLook.BackGrounds, level);
  if (!element || element->back_spt.empty()) return g_MapBackSprite;
  // Each room has its own picture: the level's look is its variant.
  engQuadSprite* variant = g_MapResources->GetSprite(g_MapRoom.back_sprite + element->back_spt);
  return variant ? variant : g_MapBackSprite;
}

std::string CGlobalMapHidingDialog::GetMapMovieName() {
  const auto& movies = g_GlobalMapLook.Movies;
  if (movies.empty()) return {};
  const int level = GetCurrentLevel();
  // Without a level the first movie plays. A level that has no entry gets no movie at all, not the
  // first one.
  if (level < 0) return movies.front().text;
  const TElementGlobalMap* element = FindGlobalMapElement(movies, level);
  return element ? element->text : std::string();
}

void CGlobalMapHidingDialog::SetBackground(engQuadSprite* sprite) {
  if (CBaseGui* back = FindChild("MainBackGround")) {
    back->Release();
    if (sprite) back->SetSprite(sprite);
  }
}

// Clearing the pointer makes a second call harmless; ShowLocation and the destructor both call
// this.
void CGlobalMapHidingDialog::ReleaseMovie() {
  if (!m_LevelMovie) return;
  g_LayeredMovieLibrary.Release(m_LevelMovie);
  m_LevelMovie = nullptr;
}

// Writes the handles into g_MapRoom itself, so it has to run after the room has been copied there.
void CGlobalMapHidingDialog::ResolveSpots(engResourceSet* resources) {
  for (TGlobalMapSub& spot : g_MapRoom.location) {
    for (TStateGlobalSub* skin :
         {&spot.state_general, &spot.state_over, &spot.state_inactive, &spot.state_no_finished})
      ResolveSkin(*skin, resources);
    ResolveSelect(spot.transition, resources);
  }
}

void CGlobalMapHidingDialog::ShowLocation(const TLocation& location, engResourceSet* resources) {
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!resources || !profile) return;
  // A room change calls this with m_Location itself, which needs no copy. Later steps use the
  // member, since the argument may not outlive this call.
  if (&location != &m_Location) m_Location = location;
  LoadLevelSprites(m_Location.LevelSpritesPath, resources);
  m_ShownLevel = GetCurrentLevel();
  // The room the player last looked at; one the block no longer has gives 0.
  const std::vector<TGlobalMapDesc>* rooms = PlayerRooms(m_Location);
  // The stored index is checked against the current block: with 3 rooms 0 to 2 are accepted, while
  // -1 or 3 falls back to room 0.
  const int stored = profile->progress.GetLocationState(g_CurrentPlayer).map_room;
  const bool known = rooms && stored >= 0 && size_t(stored) < rooms->size();
  g_MapRoomIndex = known ? stored : 0;
  // Comes before the dependency checks below, which are given this same m_Location.
  BuildSubLocationDependencies(m_Location);
  g_MapResources = resources;
  g_MapRoom = rooms && !rooms->empty() ? (*rooms)[size_t(g_MapRoomIndex)] : TGlobalMapDesc();
  g_MapBackSprite =
      g_MapRoom.back_sprite.empty() ? nullptr : resources->GetSprite(g_MapRoom.back_sprite);
  // A sign works only when its target room exists and the dependencies of all spots in that room
  // are met. One closed spot there disables the sign; a room without spots leaves it enabled.
  for (TTransitionGlobalMap& transition : g_MapRoom.transitions) {
    const bool known_room =
        rooms && transition.dst_room >= 0 && size_t(transition.dst_room) < rooms->size();
    transition.enabled = known_room;
    if (known_room) {
      for (const TGlobalMapSub& spot : (*rooms)[size_t(transition.dst_room)].location) {
        bool emotion = true;
        if (!AreSubLocationDependenciesMet(spot.n, m_Location, emotion)) transition.enabled = false;
      }
    }
    ResolveSelect(transition, resources);
  }
  // Has to follow the assignments above, because GetMapBackground reads g_MapRoom, g_MapResources
  // and g_MapBackSprite.
  SetBackground(GetMapBackground());
  ReleaseMovie();
  const std::string movie = GetMapMovieName();
  if (!movie.empty()) {
    m_LevelMovie = g_LayeredMovieLibrary.Acquire(movie.c_str());
    if (m_LevelMovie) m_LevelMovie->SetFlags(CLayeredMovie::kRepeat);
  }
  SetChildText(this, "level_name", GetCurrentLevelTitle());
  for (TGlobalMapSub& spot : g_MapRoom.location) {
    if (const TGameProgress* record = profile->progress.FindGameProgress(spot.n)) {
      spot.finished = record->sub_location_done != 0;
      // A record without a name keeps the spot's own.
      if (!record->name_desc.empty()) spot.default_name_desc = record->name_desc;
    }
    bool emotion = true;
    // Two separate results: available decides whether a press is accepted, emotion_ok whether the
    // spot is drawn and can start a level.
    spot.available = AreSubLocationDependenciesMet(spot.n, m_Location, emotion);
    spot.emotion_ok = emotion;
  }
  ResolveSpots(resources);
}

// Shows a single room in free play. The story progress decides which spots are open, so the mode
// is switched off to load that save, the spots are marked, and the mode is switched on again with
// its own save.
void CGlobalMapHidingDialog::ShowRoom(const TGlobalMapDesc& room, engResourceSet* resources) {
  if (!resources) return;
  g_MapRoom = room;
  g_MapResources = resources;
  g_MapBackSprite = room.back_sprite.empty() ? nullptr : resources->GetSprite(room.back_sprite);
  // Without the background control the room is only stored; its spots get no flags and no handles.
  if (!FindChild("MainBackGround")) return;
  SetBackground(g_MapBackSprite);
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return;
  // The stored progress says which locations were reached.
  g_FreePlayMode = false;
  static_cast<void>(profile->LoadSave());
  // A copy, because the second LoadSave below loads the profile's progress again.
  const std::string current = profile->progress.location_name;
  // Walks back from the current location to the first. Every spot on that way counts as reached,
  // and an empty name ends the walk.
  for (std::string name = current; !name.empty(); name = g_LevelList.GetPreviousName(name))
    for (TGlobalMapSub& spot : g_MapRoom.location)
      if (spot.name == name) spot.available = spot.emotion_ok = true;
  // Walks forward over the later locations. A spot there opens only if its record holds texts for
  // its start_game; with g_DevMapUnlock the walk stops after the location that follows the current
  // one.
  for (std::string name = g_LevelList.GetNextName(current); !name.empty();
       name = g_LevelList.GetNextName(name)) {
    for (TGlobalMapSub& spot : g_MapRoom.location) {
      if (spot.name != name) continue;
      if (g_DevMapUnlock) {
        spot.available = true;
        continue;
      }
      const TGameProgress* record = profile->progress.FindGameProgress(spot.sub_location);
      spot.available = record && record->game_texts.count(spot.start_game) != 0;
    }
    if (g_DevMapUnlock) break;
  }
  ResolveSpots(resources);
  g_FreePlayMode = true;
  static_cast<void>(profile->LoadSave());
}

// A complete location shows the map even where the game's parameters turn it off, because its end
// dialog belongs to the map.
bool CGlobalMapHidingDialog::MapShown() const {
  return g_GameParams.global_map || g_FreePlayMode || m_LocationComplete;
}

// Relies on an earlier ShowLocation, since completeness is judged from m_Location. The previous
// choice and cancellation are cleared here, so IsDarkeningToLevel starts from a clean state.
void CGlobalMapHidingDialog::Show() {
  CXDialog::Show();
  m_LeaveLocation = false;
  Start(true, true, false, nullptr);
  g_GuiManager.CloseModalDialogs(this);
  const bool shown = g_GameParams.global_map || g_FreePlayMode;
  if (shown) UpdateHudButtons(true);
  m_Cancelled = false;
  m_ChosenSubLocation = -1;
  if (m_Hud && shown) SetChildText(m_Hud, "place_desc", Wide(g_MapRoom.map_desc));
  // A finished location asks for its end.
  m_LocationComplete = !g_FreePlayMode && IsLocationComplete(m_Location);
  if (!m_LocationComplete) return;
  if (auto* end = dynamic_cast<CXDialog*>(m_EndLocationDialog)) {
    const TProfile* profile = g_ProfileManager.GetCurrentProfile();
    SetChildText(end, "game_score", FormatThousands(profile ? profile->score : 0));
    SetChildText(end, "rank", Wide(profile ? profile->GetRankName() : std::string()));
    Reset();
    end->Show();
  }
}

// Sub-locations whose dependencies are not met are passed over; each of the others needs a record
// marked done. With two open and done and a third still closed the location is complete. One where
// nothing is open is not, because at least one must be counted.
bool CGlobalMapHidingDialog::IsLocationComplete(const TLocation& location) {
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (!profile) return false;
  int counted = 0;
  for (const TSubLocation& sub : location.Location) {
    bool emotion = true;
    if (!AreSubLocationDependenciesMet(sub.n, location, emotion)) continue;
    const TGameProgress* record = profile->progress.FindGameProgress(sub.n);
    if (!record || !record->sub_location_done) return false;
    ++counted;
  }
  return counted > 0;
}

// Switches the HUD between map and level. Opening the map hides the level's controls and shows the
// place text, leaving it does the reverse for the controls listed under both modes; time and score
// are refreshed either way.
void CGlobalMapHidingDialog::UpdateHudButtons(bool mapMode) {
  if (!m_Hud) return;
  const bool shown = g_GameParams.global_map || g_FreePlayMode;
  if (shown) m_Hud->SetVisible(true);
  if (mapMode) {
    ShowChild(m_Hud, "list_game", false);
    // The find list lives in the toolbar panel when the HUD does not hold it.
    // A level the map only stood over gets it back when the map closes; a
    // level started from the map lays out its own.
    if (CBaseGui* list = ToolbarFindList(); list && list->IsVisible()) {
      list->SetVisible(false);
      // Set only when a visible list was really hidden. A second call in map mode finds the list
      // hidden already and keeps the flag, so the list still comes back once.
      m_ListHiddenForMap = true;
    }
    for (const char* name : {"ButtonHint", "NotepadBtn", "NotepadBtnReading", "ButtonSkip"}) {
      EnableChild(m_Hud, name, false);
      ShowChild(m_Hud, name, false);
    }
  }
  if (!mapMode && m_ListHiddenForMap) {
    if (CBaseGui* list = ToolbarFindList()) list->SetVisible(true);
    m_ListHiddenForMap = false;
  }
  EnableChild(m_Hud, "ButtonPause", !mapMode);
  // Returning through this button makes sense only in a level of the story, so free play and the
  // open map both hide it.
  const bool mapButton = g_GameParams.global_map && !g_FreePlayMode && !mapMode;
  ShowChild(m_Hud, "ButtonMap", mapButton);
  EnableChild(m_Hud, "ButtonMap", mapButton);
  ShowChild(m_Hud, "place_desc", mapMode);
  for (const char* name : {"HidingBackGround_add_ex", "HidingBackGround_add_re", "remaining_obj"})
    ShowChild(m_Hud, name, !mapMode);
  TProfile* profile = g_ProfileManager.GetCurrentProfile();
  if (profile && profile->options.relax_mode) {
    SetChildText(m_Hud, "text_time_left", g_Translations.Translate("Relax Mode"));
  } else {
    const int seconds = profile ? profile->progress.GetLocationState(g_CurrentPlayer).game_time : 0;
    SetChildText(m_Hud, "text_time_left",
                 g_Translations.Translate("Time") + u": " + FormatHms(seconds));
  }
  SetChildText(m_Hud, "text_scores",
               g_Translations.Translate("Score") + u": " +
                   Wide(std::to_string(profile ? profile->score : 0)));
}

// Where spots overlap, the first in the list wins. The pointer leads into the room and is lost as
// soon as g_MapRoom is replaced.
TGlobalMapSub* CGlobalMapHidingDialog::FindSpotAt(TGlobalMapDesc& room, const engVector& point) {
  for (TGlobalMapSub& spot : room.location)
    if (Inside(spot, point)) return &spot;
  return nullptr;
}

// A closed spot looks inactive even under the mouse, and a finished one does not light up.
const TStateGlobalSub& CGlobalMapHidingDialog::GetSpotState(const TGlobalMapSub& spot,
                                                            bool mouseInside) {
  if (!spot.available) return spot.state_inactive;
  if (!spot.finished && mouseInside) return spot.state_over;
  return spot.state_general;
}

// Keeps the start_game of the last open spot that raised the maximum. A closed spot raises the
// maximum without becoming the result: 1, 4 and 6 with 6 closed give 4. With no open spot the
// result is 0.
int CGlobalMapHidingDialog::FindResumeStartGame(const TGlobalMapDesc& room) {
  int maximum = 0;
  int result = 0;
  for (const TGlobalMapSub& spot : room.location) {
    if (spot.start_game <= maximum) continue;
    maximum = spot.start_game;
    if (spot.available) result = spot.start_game;
  }
  return result;
}

// Signs react to the release of the button and spots to the press, so a single frame handles at
// most one of them. The held flag is stored at the very end because both tests compare against the
// previous frame.
void CGlobalMapHidingDialog::Update(float dt) {
  CXDialog::Update(dt);
  // Closed, the map neither fades nor takes the scene's clicks.
  if (!IsVisible()) {
    // Otherwise a button released while the map was closed would count as a click on a sign when
    // it opens again.
    m_MouseHeldLastFrame = false;
    return;
  }
  if (m_MarkerAnim != -1) g_AnimationLibrary.Update(m_MarkerAnim, dt);
  if (m_LevelMovie) m_LevelMovie->Update(dt);
  if (g_DevMapUnlock)
    for (TGlobalMapSub& spot : g_MapRoom.location) spot.available = true;
  // With nothing to show, the dialog closes at once instead of waiting for the fader event.
  if (!MapShown()) {
    Start(false, false, false, nullptr);
    SetChildText(m_Hud, "place_desc", u"");
    if (m_Hud) m_Hud->SetVisible(true);
    CXDialog::Close(true);
  }
  CBlackBlender::Update(dt);
  const bool held = g_Engine && g_Engine->Input_IsKeyHeld(kLeftButton);
  const engVector mouse = MousePos();
  if (m_MouseHeldLastFrame && !held) {
    for (const TTransitionGlobalMap& transition : g_MapRoom.transitions) {
      if (!transition.enabled) continue;
      const float dx = mouse.x - transition.position.x, dy = mouse.y - transition.position.y;
      // Signs are round: a release counts only at a distance below click_radius, so a radius of 0
      // is never hit.
      if (std::sqrt(dx * dx + dy * dy) >= transition.click_radius) continue;
      // Copied first, because ShowLocation replaces g_MapRoom and with it the list this transition
      // belongs to. For the same reason the loop must end right after the change.
      const int room = transition.dst_room;
      g_MapRoomIndex = room;
      // Stored before ShowLocation, which takes the room from the profile and would otherwise show
      // the old one again.
      if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        profile->progress.GetLocationState(g_CurrentPlayer).map_room = room;
      ShowLocation(m_Location, g_MapResources);
      if (m_Hud) SetChildText(m_Hud, "place_desc", Wide(g_MapRoom.map_desc));
      break;
    }
  }
  // Once a choice darkens the map, further presses wait for it.
  const bool leaving = GetState() == DARKENING;
  TGlobalMapSub* spot =
      held && !m_MouseHeldLastFrame && !leaving ? FindSpotAt(g_MapRoom, mouse) : nullptr;
  if (spot && spot->available) {
    PlayMapSound(spot->finished ? "location_end_click" : "location_click");
    // A finished spot only shows its closing text in the help dialog; it cannot be chosen again.
    if (spot->finished) {
      if (auto* help = dynamic_cast<CXDialog*>(g_GuiManager.GetDialog(GL_HIDING, "help_dialog"))) {
        SetChildText(help, "rich_text", Wide(spot->finish_text));
        SetChildText(help, "rich_text_level", Wide(spot->finish_caption));
        help->Show();
      }
    } else if (spot->emotion_ok) {
      // Tells a chosen spot from closing with ok: here m_ChosenSubLocation names the level, there
      // m_ResumeStartGame does.
      m_Ok = false;
      m_ChosenSubLocation = spot->n;
      Start(false, false, false, nullptr);
    }
  }
  m_MouseHeldLastFrame = held;
}

// Only starts the darkening; CXDialog::Close follows in OnFaderCovered with the m_Ok stored here.
// The resume game is worked out before m_Ok changes, because the test needs its old value.
void CGlobalMapHidingDialog::Close(bool ok) {
  // A second press while the map darkens would start the fade again from clear.
  if (GetState() == DARKENING) return;
  if (ok && !m_Ok) m_ResumeStartGame = FindResumeStartGame(g_MapRoom);
  m_Ok = ok;
  Start(false, false, false, nullptr);
  m_Cancelled = !ok;
  if (ok && g_HidingSceneActive) RememberLevelKey();
}

// True only while the fade leads into a level, either resumed with ok or picked on the map.
// Leaving the location and cancelling darken the screen too but are ruled out.
bool CGlobalMapHidingDialog::IsDarkeningToLevel() const {
  return IsVisible() && GetState() == DARKENING && !m_LeaveLocation && !m_Cancelled &&
         (m_Ok || m_ChosenSubLocation >= 0);
}

void CGlobalMapHidingDialog::OnFaderCoveredEvent(void* /*sender*/, void* context) {
  static_cast<CGlobalMapHidingDialog*>(context)->OnFaderCovered();
}

// Runs once the fade covers the screen, so the change behind it is not seen. FinishLocation sets
// m_LeaveLocation to choose the first branch, and the flag is cleared at the end for the next
// fade.
void CGlobalMapHidingDialog::OnFaderCovered() {
  if (m_LeaveLocation) {
    // A location's name, not its block's, is what the level list holds.
    g_NextLocationName = g_LevelList.GetNextName(m_Location.TechName);
    g_BackScreen.backLayer.Setup(nullptr, nullptr, 0, nullptr);
    if (!g_NextLocationName.empty()) {
      g_LevelMode = LEVEL_MODE_NONE;
      RequestSceneSwitch(kSceneNextLocation, false);
    } else {
      if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        // No next location means the story is over; the mark is set before Save so that it is
        // kept.
        profile->progress.story_completed = 1;
        profile->Save();
      }
      g_LevelMode = LEVEL_MODE_LOCATION_FINISHED;
      RequestSceneSwitch(kSceneMainMenu, false);
    }
  } else {
    CXDialog::Close(m_Ok);
    if (g_LevelMode != LEVEL_MODE_MAIN_MENU) g_LevelMode = LEVEL_MODE_NONE;
    if (g_GameParams.global_map) UpdateHudButtons(false);
  }
  m_LeaveLocation = false;
}

void CGlobalMapHidingDialog::OnLocationEndEvent(void* /*sender*/, void* context) {
  static_cast<CGlobalMapHidingDialog*>(context)->StartLocationEnd();
}

void CGlobalMapHidingDialog::OnEndComicsClosedEvent(void* /*sender*/, void* context) {
  static_cast<CGlobalMapHidingDialog*>(context)->OnEndComicsClosed();
}

// Plays the closing comics if the player's block has any, otherwise finishes directly. A player
// without a block gets the first one, which exists because an empty list has returned already.
void CGlobalMapHidingDialog::StartLocationEnd() {
  if (!g_MapResources || m_Location.Players_Desc_Blocks.empty()) return;
  const TPlayerBlockDesc* block = m_Location.FindPlayerBlock(g_CurrentPlayer);
  if (!block) block = &m_Location.Players_Desc_Blocks.front();
  auto* comics = dynamic_cast<CComicsDialog*>(g_GuiManager.GetDialog(GL_HIDING, "comics_dialog"));
  if (block->comics_end.empty() || !comics) {
    FinishLocation();
    return;
  }
  g_MapComicsShown = true;
  m_EndStage = 2;
  comics->SetPages(block->comics_end, g_MapResources);
  comics->Show();
}

void CGlobalMapHidingDialog::OnEndComicsClosed() {
  // The comics dialog can also be closed at other times; only stage 2, set when the closing comics
  // start, lets the location finish.
  if (m_EndStage != 2) return;
  FinishLocation();
  g_LevelMode = LEVEL_MODE_LOCATION_FINISHED;
}

// Starts the last fade and marks it as leaving. Saving sub-location 0 keeps the finished
// location's last one from staying the current one.
void CGlobalMapHidingDialog::FinishLocation() {
  Start(false, false, false, nullptr);
  m_LeaveLocation = true;
  if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
    profile->progress.current_sub_location = 0;
    profile->Save();
  }
}

// Draws from back to front: dialog, spots with their names, signs, level sprites, marker, movie
// and last the fade, which must lie over everything else.
void CGlobalMapHidingDialog::Render() {
  if (!MapShown() || !IsVisible()) return;
  CXDialog::Render();
  // Set back on each frame, so the enter cursor disappears when the mouse leaves a spot.
  g_CursorSet.SetCursor(kCursorArrow);
  const engVector mouse = MousePos();
  const TGlobalMapSub* under = FindSpotAt(g_MapRoom, mouse);
  engVector marker;
  bool markerShown = false;
  const TProfile* profile = g_ProfileManager.GetCurrentProfile();
  for (const TGlobalMapSub& spot : g_MapRoom.location) {
    const TStateGlobalSub& skin = GetSpotState(spot, &spot == under);
    if (spot.available && spot.emotion_ok) {
      if (&spot == under && spot.transition.sprite_select_handle)
        g_CursorSet.SetCursor(kCursorEnter);
      // Overwritten by each open spot in turn, so the marker ends up on the last one in the list.
      marker = spot.position;
      markerShown = true;
    }
    if (!spot.emotion_ok) continue;
    if (skin.sprite_handle)
      DrawSpriteEx(skin.sprite_handle, spot.position.x, spot.position.y, 0.0f, 1.0f, 1.0f, nullptr,
                   nullptr);
    // One text control serves all spots: it is filled, placed, shown, drawn and hidden again for
    // each. Left visible, it would be drawn once more with the dialog's other children.
    if (m_DescName && !spot.finished) {
      std::u16string name = Wide(spot.default_name_desc);
      if (const TGameProgress* record =
              profile ? profile->progress.FindGameProgress(spot.n) : nullptr;
          record && !record->caption.empty())
        name += u" " + Wide(record->caption);
      m_DescName->SetText(name);
      m_DescName->SetFontOverride(skin.font_handle);
      m_DescName->PlaceAt(spot.text_position);
      m_DescName->SetVisible(true);
      m_DescName->Render();
      m_DescName->SetVisible(false);
    }
  }
  // The signs to other rooms show their picture while they lead somewhere.
  for (const TTransitionGlobalMap& transition : g_MapRoom.transitions)
    if (transition.enabled && transition.sprite_select_handle)
      DrawSpriteEx(transition.sprite_select_handle, transition.sprite_position.x,
                   transition.sprite_position.y, 0.0f, 1.0f, 1.0f, nullptr, nullptr);
  const int level = m_ShownLevel;
  // Level 3 draws entries 0 to 2, and -1 draws none. The level was fixed by ShowLocation, so
  // progress made since then appears only after the next call.
  for (int i = 0; i < level && size_t(i) < m_LevelSprites.size(); ++i)
    if (m_LevelSprites[size_t(i)].sprite_handle)
      DrawSpriteEx(m_LevelSprites[size_t(i)].sprite_handle, m_LevelSprites[size_t(i)].coord.x,
                   m_LevelSprites[size_t(i)].coord.y, 0.0f, 1.0f, 1.0f, nullptr, nullptr);
  if (m_MarkerAnim != -1 && markerShown) {
    const engVector at = marker + g_GameParams.global_map_curent_anim_pos;
    g_AnimationLibrary.Render(m_MarkerAnim, at.x, at.y, 0.0f, nullptr, nullptr);
  }
  if (m_LevelMovie) m_LevelMovie->Render(nullptr, nullptr);
  CBlackBlender::Render();
  if (g_LevelMode == LEVEL_MODE_LOCATION_FINISHED) g_DimAlpha = 255.0f;
}
