#include "world/WorldObject.h"

#include "app/ProfileManager.h"
#include "media/SoundManager.h"
#include "xml/HidingObjectDesc.h"

CWorldObject::~CWorldObject() {
  if (loop_sound_channel != -1) g_SoundManager.StopChannel(loop_sound_channel);
}

bool CWorldObject::LoadByName(const char*) { return false; }

bool CWorldObject::LoadFromDescription(THidingObjectDesc* desc) { return desc != nullptr; }

bool CWorldObject::InitStates() {
  previous_state = -1;
  return true;
}

void CWorldObject::SetPosition(float x, float y) { position = engVector(x, y); }

engVector CWorldObject::GetPosition() const { return position; }

THidingObjectDesc* CWorldObject::GetDescription() { return description; }

void CWorldObject::SetAnimIdle(float) {}
float CWorldObject::GetAnimIdle() const { return 0.0f; }
void CWorldObject::SetAnimBegin(float) {}
float CWorldObject::GetAnimBegin() const { return 0.0f; }
void CWorldObject::GetMovieName(std::string&) const {}

TStateHidingObjDesc* CWorldObject::GetCurrentState() {
  THidingObjectDesc* desc = GetDescription();
  if (!desc || desc->states.empty()) return nullptr;
  int index = current_state;
  const int last = static_cast<int>(desc->states.size()) - 1;
  if (index > last) index = last;
  if (index < 0) return nullptr;
  return &desc->states[static_cast<size_t>(index)];
}

void CWorldObject::StartLoopSound() {
  THidingObjectDesc* desc = GetDescription();
  if (!desc || current_state < 0 || current_state >= static_cast<int>(desc->states.size())) return;
  const TStateHidingObjDesc& state = desc->states[static_cast<size_t>(current_state)];
  if (!state.loop_sound || state.sound_fx.empty() || loop_sound_channel != -1) return;
  if (const TProfile* profile = g_ProfileManager.GetCurrentProfile())
    loop_sound_channel =
        g_SoundManager.Play(state.sound_fx.c_str(), true, profile->options.sound_volume, true);
}
