// Base class of every object placed in a scene field: its place, look and
// scene values, the index of its current state in its description, and the
// operations its kinds override.
#pragma once

#include <string>

#include "engine/Vector.h"

struct THidingObjectDesc;
struct TStateHidingObjDesc;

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
  [[nodiscard]] virtual bool LoadFromDescription(THidingObjectDesc* desc);
  // Prepares the states from the current one on, after the scene values are set.
  [[nodiscard]] virtual bool InitStates();
  virtual void Render() = 0;
  virtual bool HitTest(float x, float y) = 0;
  virtual void SetPosition(float x, float y);
  virtual engVector GetPosition() const;
  virtual THidingObjectDesc* GetDescription();
  virtual void SetAnimIdle(float value);
  virtual float GetAnimIdle() const;
  virtual void SetAnimBegin(float value);
  virtual float GetAnimBegin() const;
  virtual void GetMovieName(std::string& out) const;

  // The current state: the index lowered to the last state when it stands at
  // or past the end; null without a description or states.
  TStateHidingObjDesc* GetCurrentState();
  // Starts the current state's looped sound once, when the state asks for one.
  void StartLoopSound();
  std::string GetInventoryObjectName() const { return inventory_object_name; }

  engVector position;
  bool manual_render = false;
  bool enabled = true;
  int current_state = 0;
  int previous_state = -1;
  std::string inventory_object_name;
  int click_type = 0;
  int sub_object = 0;
  float rotation = 0.0f;
  int type = -1;
  THidingObjectDesc* description = nullptr;  // owned by the registry
  bool hidden = false;
  int layer = 0;
  int base_layer = -1;
  int hide_type = 0;
  bool loop = false;
  int receiver_mutex = 0;
  int combi_mutex = 0;
  int hide_mutex_secret = 0;
  int hide_object_mutex = 0;
  float time_secret_last = 0.0f;
  int bonus_score = 0;
  int scene_layer = 0;
  int loop_sound_channel = -1;
};
