// The in-game map of a location ("global_map_dialog"): one room's picture with
// a spot per sub-location drawn as the player's progress says, signs to other
// rooms, the HUD switched into map mode while it shows, and the end of the
// location (its closing dialog, end comic, then the next location or the
// main menu). It fades in and out with a fader of its own.
#pragma once

#include <string>
#include <vector>

#include "gui/XDialog.h"
#include "media/BlackBlender.h"
#include "xml/DescriptionFile.h"
#include "xml/GlobalMapDesc.h"
#include "xml/Location.h"
#include "xml/MapLevelSprites.h"

class CLayeredMovie;
class CText;
class engResourceSet;

// The room shown, its index in the player's block, the resources it was
// built with and its background sprite.
extern TGlobalMapDesc g_MapRoom;
extern int g_MapRoomIndex;
extern engResourceSet* g_MapResources;
extern engQuadSprite* g_MapBackSprite;

class CGlobalMapHidingDialog : public CXDialog, public CBlackBlender {
 public:
  ~CGlobalMapHidingDialog() override;
  // The marker animation, the fader's and the end dialogs' subscriptions and
  // the map's look ("Data/Scripts/Game/GlobalMap.xml").
  bool Init() override;
  void Update(float dt) override;
  void Render() override;
  // Starts the fade out; the close itself follows when the screen is black.
  void Close(bool ok) override;
  // Fades in, closes the other dialogs and puts the HUD into map mode; a
  // finished location opens "end_location_dialog".
  void Show() override;

  // Reads the map's look by level into g_GlobalMapLook; false for a missing
  // file or another root.
  static bool LoadMapLook(const char* path, const VfsFileReader& vfs = kModuleVfs);
  // The location's pictures of levels reached, each resolved in resources;
  // the path is a data name. Nothing without a path or resources.
  void LoadLevelSprites(const std::string& path, engResourceSet* resources,
                        const VfsFileReader& vfs = kModuleVfs);
  // Builds the map of the player's stored room of the location.
  void ShowLocation(const TLocation& location, engResourceSet* resources);
  // Builds the map of a room of locations (free play).
  void ShowRoom(const TGlobalMapDesc& room, engResourceSet* resources);
  // Map mode hides and disables the HUD's play buttons; also refreshes the
  // time and score texts.
  void UpdateHudButtons(bool mapMode);
  void SetHud(CBaseGui* hud) { m_Hud = hud; }
  // No fade-in: the map shows at once.
  void ResetFader() { Reset(); }

  // The spot whose box (inclusive edges) holds the point; null when none.
  static TGlobalMapSub* FindSpotAt(TGlobalMapDesc& room, const engVector& point);
  // The skin a spot is drawn with.
  static const TStateGlobalSub& GetSpotState(const TGlobalMapSub& spot, bool mouseInside);
  // The start game of the available spot that raises the running maximum
  // last; 0 when none.
  static int FindResumeStartGame(const TGlobalMapDesc& room);
  // Every game record of the location finished and every available
  // sub-location counted.
  static bool IsLocationComplete(const TLocation& location);
  // The background for the current level: the room's picture, or its
  // variant named by the level's BackGrounds element.
  static engQuadSprite* GetMapBackground();
  static std::string GetMapMovieName();
  // The profile's level: the game of its current sub-location's record; -1
  // without one.
  static int GetCurrentLevel();

  // Closing dialog of the location closed: the end comic, or the end.
  void StartLocationEnd();
  void FinishLocation();

  int GetChosenSubLocation() const { return m_ChosenSubLocation; }
  int GetResumeStartGame() const { return m_ResumeStartGame; }
  bool IsCancelled() const { return m_Cancelled; }
  // The map darkens towards a level start: a spot was chosen, or the map was
  // closed with OK; not for a cancel or the location's end.
  bool IsDarkeningToLevel() const;
  int GetEndStage() const { return m_EndStage; }
  const std::vector<TLevelSprite>& GetLevelSprites() const { return m_LevelSprites; }
  const TLocation& GetLocation() const { return m_Location; }

 protected:
  static void OnFaderCoveredEvent(void* sender, void* context);
  static void OnLocationEndEvent(void* sender, void* context);
  static void OnEndComicsClosedEvent(void* sender, void* context);
  void OnFaderCovered();
  void OnEndComicsClosed();
  // The runtime parts of every spot and sign: sprites, fonts, availability.
  void ResolveSpots(engResourceSet* resources);
  void SetBackground(engQuadSprite* sprite);
  void ReleaseMovie();
  bool MapShown() const;

  TLocation m_Location;
  std::vector<TLevelSprite> m_LevelSprites;
  // The level the lit level sprites show, taken when the location is shown:
  // drawing reads no progress a loader may be writing.
  int m_ShownLevel = -1;
  int m_ResumeStartGame = -1;
  int m_MarkerAnim = -1;
  CBaseGui* m_Hud = nullptr;
  CText* m_DescName = nullptr;
  int m_ChosenSubLocation = -1;
  CBaseGui* m_EndLocationDialog = nullptr;
  bool m_MouseHeldLastFrame = false;
  bool m_ListHiddenForMap = false;  // the toolbar's find list, hidden by map mode
  CLayeredMovie* m_LevelMovie = nullptr;
  bool m_LeaveLocation = false;
  bool m_Ok = false;
  int m_EndStage = 0;
  bool m_Cancelled = false;
  bool m_LocationComplete = false;
};
