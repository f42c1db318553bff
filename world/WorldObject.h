// Base class of every object placed in a scene field: its place, look and
// scene values, the index of its current state in its description, the
// per-frame update of that state's media and the step to the next state.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Vector.h"
#include "media/ScaleEffect.h"
#include "media/ScaleFadeEffect.h"

struct THidingObjectDesc;
struct TStateHidingObjDesc;
class CAVIObject;
class CWorldGame;
class CLayeredMovie;
class engQuadSprite;

// A number no other world object of the run has; later objects get higher ones.
inline std::uint64_t NextWorldObjectNumber() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

class CWorldObject {
 public:
  // Kind codes of the factory.
  static constexpr int kSprite = 0;
  static constexpr int kAnimation = 1;
  static constexpr int kMatch3 = 2;
  static constexpr int kMovie = 3;

  CWorldObject() = default;
  virtual ~CWorldObject();
  CWorldObject(const CWorldObject&) = delete;
  CWorldObject& operator=(const CWorldObject&) = delete;

  [[nodiscard]] virtual bool LoadByName(const char* name);
  // Classifies every state's action and draws the current state's first
  // particle waits; false without a description.
  [[nodiscard]] virtual bool LoadFromDescription(THidingObjectDesc* desc);
  // Prepares the states from the current one on, after the scene values are set.
  [[nodiscard]] virtual bool InitStates();
  // Gives back what this object holds of its states' media; the media shared
  // in the description go with the description's last user.
  virtual void ReleaseStates();
  virtual void Render() = 0;
  virtual void Update(float dt);
  virtual bool HitTest(float x, float y) = 0;
  virtual void SetPosition(float x, float y);
  virtual void OnFound();
  // Hands the object to the registry's detached set.
  virtual void Detach();
  virtual void PlayDisappearEffect() {}
  virtual engVector GetPosition() const;
  virtual THidingObjectDesc* GetDescription();
  virtual void SetAnimIdle(float value);
  virtual float GetAnimIdle() const;
  virtual void SetAnimBegin(float value);
  virtual float GetAnimBegin() const;
  virtual void GetMovieName(std::string& out) const;
  // A new, stopped emitter of the effect becomes the attached one.
  virtual void AttachParticle(const std::string& name);
  virtual void StartAttachedParticle();
  // Leaves the current state with its transition media and sound and enters
  // the next one; past the last state only the index counts on.
  virtual void NextState();
  virtual void PutIntoNotebook() {}
  virtual void SetVisible(bool value) { visible = value; }
  virtual bool IsVisible() const { return visible; }
  virtual bool IsEffectRunning() const { return false; }
  virtual void OnHook(float /*seconds*/) {}
  virtual void ClearEffects() {}

  // The current state: the index lowered to the last state when it stands at
  // or past the end; null without a description or states.
  TStateHidingObjDesc* GetCurrentState();
  // Jumps to a state without media or sound.
  void SetState(int index);
  int GetStateAction();
  bool IsScaleTranslate();
  bool IsAutoPlay();
  bool IsActiveObj();
  bool IsAcceptObj();
  bool IsIterateObj();
  std::string GetFalseInventoryClickDialog();
  std::string GetInventoryCastObj();
  std::string GetModeParam();
  std::string GetModeParam2();
  // False, out untouched, without a current state.
  bool GetStateCursor(std::string& out);
  std::string GetName();
  std::string GetTypeName();
  std::string GetDragSpriteName();
  std::string GetInventoryObjectName() const { return inventory_object_name; }
  // The state's over sound; empty while the description loads.
  std::string GetOverSound();
  // A clickable action (not AutoPlayGame or WaitTime), or a sub-game of the
  // current game opens on a click.
  bool IsInteractive();
  // Gives a state its hit mask: the ".bin" file beside the texture, else a
  // mask picture's alpha, else the state sprite's alpha.
  static void LoadHitMask(TStateHidingObjDesc& state, const std::string& texture_file);
  // Takes this object's uses of its description's images (once; the uses in
  // `loaded` are already its own). ReleaseStates gives them back.
  void TakeImageUses(THidingObjectDesc& desc, const std::vector<std::string>& loaded);
  // The images of the current state (under g_GraphicsLock); null without a
  // description, and for the first four also while it is loading.
  engQuadSprite* GetSprite();
  engQuadSprite* GetSpriteLocked();
  engQuadSprite* GetDisplayImage();
  engQuadSprite* GetOverImage();
  engQuadSprite* GetCurrentImage();
  engQuadSprite* GetMaskImage();
  // Plays the current state's click movie once; a second call while it plays
  // does nothing.
  void PlayClickAnimation();
  // Starts the state's mode movie, or restarts it once it has ended.
  void PlayStateMovie();
  // Starts the state's mode AVI clip from its beginning unless it plays.
  void PlayStateAvi(bool loop);
  // Draws the current state's media at the object's draw position (world
  // coordinates): click and mode movies, light, particles, movies and clips.
  // alpha_limit may be null.
  void RenderStateMedia(float x, float y, const int* alpha_limit);
  // Whether the field of the open mini-game window holds an object of this
  // object's name.
  bool IsInMiniGameField();
  // Starts the current state's looped sound once, when the state asks for one.
  void StartLoopSound();
  void StopAttachedParticle();

  int transition_emitter = -1;
  engVector transition_offset;
  float transition_time = 0.0f;
  CLayeredMovie* transition_movie = nullptr;  // counted by the movie library
  float highlight_alpha = 0.0f;
  float click_alpha = -1.0f;
  int fade_mode = 1;
  bool primary_look = true;
  CAVIObject* transition_avi = nullptr;  // a state's translate player
  float scale = 1.0f;
  bool visible = true;
  float frame_scale = 1.0f;
  engVector position;
  int attached_emitter = -1;
  bool use_alternate_image = false;
  bool manual_render = false;
  CWorldObject* linked_object = nullptr;
  bool enabled = true;
  int current_state = 0;
  // The state whose step the hidden-object game completed last (-1 none):
  // a step completes once.
  int completed_step_state = -1;
  int previous_state = -1;
  std::string inventory_object_name;
  int click_type = 0;
  engVector anim_offset;
  int sub_object = 0;
  float rotation = 0.0f;
  int type = -1;
  THidingObjectDesc* description = nullptr;  // owned by the registry
  bool hidden = false;
  int layer = 0;
  int base_layer = -1;
  CScaleFadeEffect found_effect;
  CScaleEffect disappear_effect{nullptr, 0.0f, 0.0f};
  int effect_mode = 0;
  int hide_type = 0;
  bool loop = false;
  int receiver_mutex = 0;
  int combi_mutex = 0;
  int hide_mutex_secret = 0;
  int hide_object_mutex = 0;
  float time_secret_last = 0.0f;
  float draw_alpha = 255.0f;
  int bonus_score = 0;
  int scene_layer = 0;
  CWorldGame* owner_game = nullptr;
  // The GameId of owner_game (0 for none): the registry compares owners by it.
  std::uint64_t owner_game_id = 0;
  float particle_wait = 0.0f;
  float particle_fire = 0.0f;
  int loop_sound_channel = -1;
  // The registry's sets are ordered by it, so same-layer order is creation order.
  const std::uint64_t creation_number = NextWorldObjectNumber();

 protected:
  // The state at a valid index (not lowered), or null.
  TStateHidingObjDesc* StateAt(int index);
  // Registers this object as a user of the description's shared state media
  // (once); ReleaseStates gives the use back.
  void UseDescriptionMedia(THidingObjectDesc* desc);
  // Plays a sound at the current profile's sound volume; nothing without a
  // profile or a name. The channel, when asked for, gets the played channel.
  void PlaySoundFx(const std::string& name, bool looped, int* channel);

 private:
  // Releases a playing transition movie; states that hold it lose it.
  void EndTransitionMovie();

  THidingObjectDesc* m_MediaUse = nullptr;
  // Image names this object holds one cache use of each (per slot).
  std::vector<std::string> m_ImageUses;
  bool m_ImageUsesTaken = false;
};

// Gives back the state media a description holds for its objects: state
// emitters, movie instances and AVI players. Runs when its last user goes.
void ReleaseDescriptionMedia(THidingObjectDesc& desc);
