// The library of named frame animations. A name stands for one or more part
// animations of one resource script, loaded once and shared; callers hold
// instances by int id (-1: none), each with its own play state that is put
// into the shared animation around every advance and draw. Also the auto-play
// list that the scene's back screen draws. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ResourceSet.h"

class engFrameAnimation;
class CAnimationLibrary;

// One name of the animation list.
struct TAnimationEntry {
  std::string resourcePath;  // the resource script of the parts
  std::string name;
  int useCount = 0;                           // live acquisitions
  std::unique_ptr<engResourceSet> resources;  // null until first acquired
  std::vector<std::string> parts;             // part animation names, at least one
  // Scratch fields of the play state last applied.
  int currentPart = 0;
  float frameWidth = 0.0f, frameHeight = 0.0f;  // recorded when the set is made
  uint8_t forward = 1;
  // Each part's mode as the script gives it (-1: the part does not exist),
  // recorded when the set is made.
  std::vector<int> scriptModes;
};

// What one instance (or auto-play entry) has reached.
struct TAnimPlayState {
  const CAnimationLibrary* owner = nullptr;
  int part = 0;
  int frame = 0;
  float sinceLastFrame = -1.0f;  // -1: the part has just been started
  TAnimationEntry* entry = nullptr;
  uint8_t active = 0;                         // an inactive state is neither advanced nor drawn
  float rotation = 0.0f, x = 0.0f, y = 0.0f;  // auto-play entries only
  uint8_t forward = 1;
  float pause = 0.0f;  // seconds still waited before the part advances
  // The instance's own loop choice: -1 the script's modes, 0 once, 1 looped.
  int8_t loop = -1;
};

struct TAnimStateKey {
  const CAnimationLibrary* owner = nullptr;
  int id = -1;
  TAnimationEntry* entry = nullptr;

  bool operator<(const TAnimStateKey& other) const;
};

struct TAnimInstance {
  TAnimPlayState* state = nullptr;  // null when none could be made
  TAnimStateKey key;
};

class CAnimationLibrary {
 public:
  // Loads "data/Scripts/Animations/Animations.xml".
  void Init();
  // Empties the entry table, then reads the list file: root "Animations", each
  // "Animation" with "name" and "path" texts; the first entry of a name wins
  // and an entry whose animation file is refused is skipped.
  void Load(const char* path);
  // Reads an animation file: root "Animation", its "Resource" with "path" and
  // "part" children with "name" texts. False (and logged) without "Resource",
  // "path" or any part name.
  [[nodiscard]] bool LoadAnimationFile(TAnimationEntry& entry, const char* path);

  // The entry of a name, its resource set made on first use; one more use.
  // Null for a null or unknown name.
  TAnimationEntry* AcquireDescription(const char* name);
  // A new instance id (ids count up from 0 and are never reused); -1 for a
  // null, empty or unknown name.
  int Create(const char* name);
  // The play state of a key, made (inactive, on the first part's start) when
  // absent; null when the key has no owner or entry or the first part does
  // not exist.
  TAnimPlayState* GetOrCreatePlayState(const TAnimStateKey& key);
  // Releases the instance and sets id to -1; false for -1. When the entry's
  // use count drops below 1 with freeResources, or while a location is left,
  // its resource set goes, and every other instance on it with it.
  [[nodiscard]] bool Release(int& id, bool freeResources);
  // Set by the in-game controller while it leaves a location: every release
  // then frees as with freeResources. Main thread only.
  void SetLeavingScene(bool leaving) { m_LeavingScene = leaving; }

  // Advances the instance by dt seconds; LastUpdateFinished then tells
  // whether a run ended (false when the instance was not advanced).
  void Update(int id, float dt);
  // Draws the current frame at (x, y), rotated; scale null is 1, alpha null
  // opaque, alpha 0 draws nothing.
  void Render(int id, float x, float y, float rotation, const float* scale, const int* alpha);
  // Activates (play) or deactivates the instance, rewinding the shared parts,
  // unless it already is so and restart is not set; restart also rewinds the
  // instance; resetToStart waits one second on the first part's first frame.
  [[nodiscard]] bool Play(int id, bool play, bool restart, bool resetToStart);
  // Rewinds the instance to the first frame; the active flag stays.
  void Stop(int id);
  // Rewinds and deactivates the instance.
  void Deactivate(int id);
  // The instance's own choice: every part looped, or every part once. It
  // replaces the script's modes for this instance only.
  void SetLoop(int id, bool loop);
  // An active instance jumps to the last frame of its last part.
  void ShowLastFrame(int id);

  // The instance's play-state pointer; null for an unknown id.
  TAnimPlayState** GetPlayState(int id);
  // The shared animation of the instance's current part; null for an unknown
  // id. entryOut, when given, gets the instance's entry (null first).
  engFrameAnimation* GetInstanceAnimation(int id, TAnimationEntry** entryOut);
  engFrameAnimation* GetCurrentAnimation(const TAnimStateKey& key);
  // A part of a named entry whose resource set is loaded; null otherwise.
  engFrameAnimation* GetPartAnimation(const char* name, int part);

  // Places a playing animation of the name at (x, y) with a rotation on the
  // auto-play list; false for an unknown name or one whose first part does
  // not exist.
  [[nodiscard]] bool AddAutoPlay(const char* name, float x, float y, float rotation);
  // Advances every auto-play animation and drops those that stopped.
  void UpdateAll(float dt);
  // Draws every auto-play animation at its place and rotation, scale 1.
  void RenderAutoPlay();
  void ClearAutoPlay();

  // Deletes every entry's resource set and empties the entry table.
  void FreeAllResources();

  // Told of each instance made ("create", with the animation's name),
  // played or stopped through Play, and released; tests record through it.
  std::function<void(const char* call, int id, const char* name)> observer;

  // Whether the last advance ended a run of the animation: its last part
  // ended (whether it starts again or not), or its part no longer plays.
  uint8_t LastUpdateFinished = 0;

 private:
  bool m_LeavingScene = false;
  TAnimPlayState* FindPlayState(int id);
  // The entry's animation of a part; null when the set is not loaded or the
  // part does not exist.
  static engFrameAnimation* PartAnimation(const TAnimationEntry& entry, int part);
  TAnimPlayState MakePlayState(const TAnimStateKey& key);
  void ApplyPlayState(TAnimPlayState& state);
  void CapturePlayState(TAnimPlayState& state);
  // Advances the entry's current part on its scratch fields, moving on to
  // the next part, or back to the first for a looped sequence.
  void AdvancePlayState(float dt, TAnimationEntry* entry);
  // Apply, advance, capture; false when the state is not advanced.
  bool AdvanceState(TAnimPlayState& state, float dt);
  void DrawState(TAnimPlayState& state, float x, float y, float rotation, float scale,
                 const int* alpha);
  // Draws a part animation at the entry's recorded frame size.
  static void DrawEntryFrame(const TAnimationEntry& entry, engFrameAnimation& animation, float x,
                             float y, float rotation, float scale, const int* alpha);
  // Starts the shared parts of an instance's state (ActivatePlayState).
  void ActivatePlayState(const TAnimStateKey& key, bool play, bool restart);
  // Gives up one use of the entry; frees its set, with every other instance
  // on it, when the count drops below 1 and freeing is asked for.
  void ReleaseUse(TAnimationEntry* entry, bool freeResources);

  std::string m_ListPath = "data/Scripts/Animations/Animations.xml";
  std::map<std::string, TAnimationEntry> m_Entries;
  std::map<TAnimStateKey, TAnimPlayState> m_PlayStates;
  std::map<TAnimStateKey, TAnimPlayState> m_AutoPlay;
  std::map<int, TAnimInstance> m_Instances;
  int m_NextId = 0;
};

extern CAnimationLibrary g_AnimationLibrary;
