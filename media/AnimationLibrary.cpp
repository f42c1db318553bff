#include "media/AnimationLibrary.h"

#include <tinyxml.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/FrameAnimation.h"
#include "engine/ServiceTrace.h"
#include "engine/XmlText.h"
#include "platform/modules/VfsModule.h"

CAnimationLibrary g_AnimationLibrary;

namespace {

const char* ChildText(const TiXmlElement& parent, const char* child) {
  const TiXmlElement* element = parent.FirstChildElement(child);
  const char* text = element ? element->GetText() : nullptr;
  return text && *text ? text : nullptr;
}

void LogRefused(const char* kind, const char* path, const char* reason) {
  if (g_Engine) g_Engine->System_LogRefusal("%s %s %s", kind, path, reason);
}

// Reads and parses a data file through the file system module; false (and
// logged) when it is missing or does not parse.
bool ReadDocument(const char* kind, const char* path, TiXmlDocument& document) {
  void* data = VfsReadFile(path);
  if (!data) {
    LogRefused(kind, path, "not read: missing");
    return false;
  }
  const bool parsed = ParseXmlData(path, static_cast<const char*>(data), document);
  VfsFreeFile(data);
  return parsed;
}

// The mode with its direction bit set by the forward flag.
int Directed(int mode, uint8_t forward) {
  return forward ? mode & ~ANIM_REVERSE : mode | ANIM_REVERSE;
}

}  // namespace

bool TAnimStateKey::operator<(const TAnimStateKey& other) const {
  const std::less<const void*> before;
  if (owner != other.owner) return before(owner, other.owner);
  if (id != other.id) return id < other.id;
  return before(entry, other.entry);
}

// ---- loading

void CAnimationLibrary::Init() {
  TraceService("animations", EServiceCall::Created);
  Load(m_ListPath.c_str());
}

void CAnimationLibrary::Load(const char* path) {
  // Instances and auto-play entries point into the entries, so they go too.
  m_Instances.clear();
  m_PlayStates.clear();
  m_AutoPlay.clear();
  m_Entries.clear();
  if (!path) return;
  TiXmlDocument document;
  if (!ReadDocument("Animation list", path, document)) return;
  const TiXmlElement* root = document.FirstChildElement("Animations");
  if (!root) {
    LogRefused("Animation list", path, "refused: no \"Animations\" element");
    return;
  }
  for (const TiXmlElement* element = root->FirstChildElement("Animation"); element;
       element = element->NextSiblingElement("Animation")) {
    const char* name = ChildText(*element, "name");
    TAnimationEntry entry;
    entry.name = name ? name : "";
    if (m_Entries.count(entry.name)) continue;  // the first of a name wins
    if (LoadAnimationFile(entry, ChildText(*element, "path")))
      m_Entries.emplace(entry.name, std::move(entry));
  }
}

bool CAnimationLibrary::LoadAnimationFile(TAnimationEntry& entry, const char* path) {
  if (!path) return false;
  TiXmlDocument document;
  if (!ReadDocument("Animation file", path, document)) return false;
  const TiXmlElement* root = document.FirstChildElement("Animation");
  const TiXmlElement* resource = root ? root->FirstChildElement("Resource") : nullptr;
  const char* script = resource ? resource->Attribute("path") : nullptr;
  if (!script) {
    LogRefused("Animation file", path, "refused: no \"Resource\" with a \"path\"");
    return false;
  }
  entry.resourcePath = script;
  for (const TiXmlElement* part = resource->FirstChildElement("part"); part;
       part = part->NextSiblingElement("part")) {
    if (const char* name = ChildText(*part, "name")) entry.parts.emplace_back(name);
  }
  if (entry.parts.empty()) {
    LogRefused("Animation file", path, "refused: no part names");
    return false;
  }
  return true;
}

// ---- instances

engFrameAnimation* CAnimationLibrary::PartAnimation(const TAnimationEntry& entry, int part) {
  if (!entry.resources || part < 0 || part >= static_cast<int>(entry.parts.size())) return nullptr;
  return entry.resources->GetAnimation(entry.parts[static_cast<size_t>(part)]);
}

TAnimationEntry* CAnimationLibrary::AcquireDescription(const char* name) {
  if (!name) return nullptr;
  auto found = m_Entries.find(name);
  if (found == m_Entries.end()) return nullptr;
  TAnimationEntry& entry = found->second;
  if (entry.resources) {
    ++entry.useCount;
    return &entry;
  }
  entry.resources = std::make_unique<engResourceSet>(entry.resourcePath.c_str());
  entry.scriptModes.assign(entry.parts.size(), -1);
  for (size_t part = 0; part < entry.parts.size(); ++part) {
    engFrameAnimation* animation = entry.resources->GetAnimation(entry.parts[part]);
    if (!animation) continue;
    entry.frameWidth = animation->width;
    entry.frameHeight = animation->height;
    entry.scriptModes[part] = animation->mode;
    animation->Play();
  }
  entry.useCount = 1;
  return &entry;
}

int CAnimationLibrary::Create(const char* name) {
  if (!name || !*name) return -1;
  const int id = m_NextId;
  TAnimationEntry* entry = AcquireDescription(name);
  if (!entry) return -1;
  const TAnimStateKey key{this, id, entry};
  m_Instances[id] = {GetOrCreatePlayState(key), key};
  ++m_NextId;
  if (observer) observer("create", id, name);
  return id;
}

TAnimPlayState CAnimationLibrary::MakePlayState(const TAnimStateKey& key) {
  engFrameAnimation* first = PartAnimation(*key.entry, 0);
  first->Play();
  TAnimPlayState state;
  state.owner = key.owner;
  state.part = (first->mode & ANIM_REVERSE) ? static_cast<int>(key.entry->parts.size()) - 1 : 0;
  state.frame = first->currentFrame;
  state.sinceLastFrame = first->sinceLastFrame;
  state.entry = key.entry;
  state.pause = first->remainingPause;
  return state;
}

TAnimPlayState* CAnimationLibrary::GetOrCreatePlayState(const TAnimStateKey& key) {
  auto found = m_PlayStates.find(key);
  if (found != m_PlayStates.end()) return &found->second;
  if (!key.owner || !key.entry || !PartAnimation(*key.entry, 0)) return nullptr;
  return &m_PlayStates.emplace(key, MakePlayState(key)).first->second;
}

TAnimPlayState* CAnimationLibrary::FindPlayState(int id) {
  auto instance = m_Instances.find(id);
  if (instance == m_Instances.end()) return nullptr;
  auto state = m_PlayStates.find(instance->second.key);
  return state == m_PlayStates.end() ? nullptr : &state->second;
}

bool CAnimationLibrary::Release(int& id, bool freeResources) {
  if (id == -1) return false;
  auto instance = m_Instances.find(id);
  if (instance != m_Instances.end()) {
    // The use is given back through the key, also by an instance that got
    // no play state.
    const TAnimStateKey key = instance->second.key;
    if (observer) observer("release", id, nullptr);
    m_PlayStates.erase(key);
    m_Instances.erase(instance);
    if (key.entry) ReleaseUse(key.entry, freeResources);
  }
  id = -1;
  return true;
}

void CAnimationLibrary::ReleaseUse(TAnimationEntry* entry, bool freeResources) {
  --entry->useCount;
  if (!(freeResources || m_LeavingScene) || entry->useCount >= 1 || !entry->resources) return;
  for (auto it = m_Instances.begin(); it != m_Instances.end();) {
    if (it->second.key.entry != entry) {
      ++it;
      continue;
    }
    m_PlayStates.erase(it->second.key);
    it = m_Instances.erase(it);
  }
  std::erase_if(m_AutoPlay, [entry](const auto& item) { return item.first.entry == entry; });
  entry->resources.reset();
}

// ---- play states and the shared animations

void CAnimationLibrary::ApplyPlayState(TAnimPlayState& state) {
  TAnimationEntry& entry = *state.entry;
  engFrameAnimation* animation = PartAnimation(entry, state.part);
  if (!animation) return;
  // The instance's loop choice, or the script's modes, on every part.
  for (int part = 0; part < static_cast<int>(entry.parts.size()); ++part) {
    engFrameAnimation* each = PartAnimation(entry, part);
    const int scriptMode = entry.scriptModes[static_cast<size_t>(part)];
    const int mode = state.loop < 0 ? scriptMode : (state.loop ? ANIM_LOOP : 0);
    if (each && mode >= 0 && each->mode != mode) each->SetMode(mode, false);
  }
  if (state.active && !animation->playing) animation->Play();
  animation->sinceLastFrame = state.sinceLastFrame;
  entry.currentPart = state.part;
  entry.forward = state.forward;
  animation->SetFrame(state.frame);
  animation->remainingPause = state.pause;
}

void CAnimationLibrary::CapturePlayState(TAnimPlayState& state) {
  TAnimationEntry& entry = *state.entry;
  state.part = entry.currentPart;
  if (engFrameAnimation* animation = PartAnimation(entry, entry.currentPart)) {
    state.sinceLastFrame = animation->sinceLastFrame;
    state.frame = animation->currentFrame;
    state.pause = animation->remainingPause;
  }
  state.forward = entry.forward;
}

void CAnimationLibrary::AdvancePlayState(float dt, TAnimationEntry* entry) {
  LastUpdateFinished = 0;
  if (!entry) return;
  engFrameAnimation* current = PartAnimation(*entry, entry->currentPart);
  if (!current) return;
  current->SetMode(Directed(current->mode, entry->forward), false);
  current->Update(dt);
  const bool ended =
      entry->forward ? current->loopCompleted ||
                           (current->currentFrame == current->frameCount - 1 && !current->playing)
                     : current->currentFrame == 0;
  if (!ended) {
    LastUpdateFinished = !current->playing;
    return;
  }
  const float leftover = current->sinceLastFrame;
  const int lastPart = static_cast<int>(entry->parts.size()) - 1;
  if (entry->currentPart < lastPart) {
    ++entry->currentPart;
    engFrameAnimation* next = PartAnimation(*entry, entry->currentPart);
    if (!next) return;
    next->Play();
    next->SetMode(Directed(current->mode, entry->forward), false);
    next->sinceLastFrame = -leftover;
    return;
  }
  LastUpdateFinished = 1;
  engFrameAnimation* first = PartAnimation(*entry, 0);
  if (!first || !(first->mode & ANIM_LOOP)) return;
  entry->currentPart = 0;
  first->Play();
  first->sinceLastFrame = -leftover;
  first->SetMode(Directed(first->mode, entry->forward), false);
  first->Update(dt);
  first->remainingPause = g_Engine->Random_FloatInRange(first->pauseMin, first->pauseMax);
}

bool CAnimationLibrary::AdvanceState(TAnimPlayState& state, float dt) {
  if (!state.active || !state.entry || !PartAnimation(*state.entry, state.part)) return false;
  ApplyPlayState(state);
  AdvancePlayState(dt, state.entry);
  CapturePlayState(state);
  return true;
}

void CAnimationLibrary::Update(int id, float dt) {
  // An instance that is not advanced ends no run.
  LastUpdateFinished = 0;
  if (TAnimPlayState* state = FindPlayState(id)) AdvanceState(*state, dt);
}

void CAnimationLibrary::DrawEntryFrame(const TAnimationEntry& entry, engFrameAnimation& animation,
                                       float x, float y, float rotation, float scale,
                                       const int* alpha) {
  const float width = animation.width, height = animation.height;
  animation.SetFramePart(entry.frameWidth, entry.frameHeight);
  animation.width = entry.frameWidth;
  animation.height = entry.frameHeight;
  const uint32_t opacity = alpha ? static_cast<uint32_t>(std::clamp(*alpha, 0, 255)) : 0xFFu;
  animation.SetColor(opacity << 24 | 0xFFFFFFu);
  animation.RenderTransformed(x, y, rotation, scale, scale);
  animation.width = width;
  animation.height = height;
  animation.SetFramePart(width, height);
}

void CAnimationLibrary::DrawState(TAnimPlayState& state, float x, float y, float rotation,
                                  float scale, const int* alpha) {
  if (!state.active || !state.entry) return;
  engFrameAnimation* animation = PartAnimation(*state.entry, state.part);
  if (!animation) return;
  ApplyPlayState(state);
  DrawEntryFrame(*state.entry, *animation, x, y, rotation, scale, alpha);
  CapturePlayState(state);
}

void CAnimationLibrary::Render(int id, float x, float y, float rotation, const float* scale,
                               const int* alpha) {
  if (alpha && *alpha == 0) return;
  if (TAnimPlayState* state = FindPlayState(id)) {
    TraceService("animations", EServiceCall::Drawn);
    DrawState(*state, x, y, rotation, scale ? *scale : 1.0f, alpha);
  }
}

void CAnimationLibrary::ActivatePlayState(const TAnimStateKey& key, bool play, bool restart) {
  auto found = m_PlayStates.find(key);
  if (found == m_PlayStates.end()) return;
  TAnimPlayState& state = found->second;
  TAnimationEntry& entry = *state.entry;
  if (!PartAnimation(entry, state.part)) return;
  if (!restart && (state.active != 0) == play) return;
  entry.currentPart = 0;
  for (int part = 0; part < static_cast<int>(entry.parts.size()); ++part)
    if (engFrameAnimation* animation = PartAnimation(entry, part)) animation->SetFrame(0);
  state.active = play;
  if (restart) state.frame = state.part = 0;
}

bool CAnimationLibrary::Play(int id, bool play, bool restart, bool resetToStart) {
  if (id == -1) return false;
  auto instance = m_Instances.find(id);
  if (instance == m_Instances.end()) return false;
  if (observer) observer(play ? "play" : "stop", id, nullptr);
  ActivatePlayState(instance->second.key, play, restart);
  if (!resetToStart) return true;
  TAnimPlayState* state = FindPlayState(id);
  engFrameAnimation* first = state ? PartAnimation(*state->entry, 0) : nullptr;
  if (!first) return false;
  state->part = 0;
  state->pause = first->remainingPause = 1.0f;
  state->sinceLastFrame = first->sinceLastFrame = 0.0f;
  return true;
}

void CAnimationLibrary::Stop(int id) {
  TAnimPlayState* state = FindPlayState(id);
  if (!state) return;
  state->frame = state->part = 0;
  if (engFrameAnimation* first = PartAnimation(*state->entry, 0)) first->Play();
}

void CAnimationLibrary::Deactivate(int id) {
  TAnimPlayState* state = FindPlayState(id);
  if (!state) return;
  state->frame = state->part = 0;
  state->active = 0;
}

void CAnimationLibrary::SetLoop(int id, bool loop) {
  if (TAnimPlayState* state = FindPlayState(id)) state->loop = loop ? 1 : 0;
}

void CAnimationLibrary::ShowLastFrame(int id) {
  TAnimPlayState* state = FindPlayState(id);
  if (!state || !state->active) return;
  const int last = static_cast<int>(state->entry->parts.size()) - 1;
  engFrameAnimation* animation = PartAnimation(*state->entry, last);
  if (!animation) return;
  state->part = last;
  animation->SetFrame(animation->frameCount - 1);
  state->frame = animation->currentFrame;
}

// ---- lookups

TAnimPlayState** CAnimationLibrary::GetPlayState(int id) {
  auto instance = m_Instances.find(id);
  return instance == m_Instances.end() ? nullptr : &instance->second.state;
}

engFrameAnimation* CAnimationLibrary::GetInstanceAnimation(int id, TAnimationEntry** entryOut) {
  if (entryOut) *entryOut = nullptr;
  auto instance = m_Instances.find(id);
  if (instance == m_Instances.end()) return nullptr;
  if (entryOut) *entryOut = instance->second.key.entry;
  return GetCurrentAnimation(instance->second.key);
}

engFrameAnimation* CAnimationLibrary::GetCurrentAnimation(const TAnimStateKey& key) {
  auto state = m_PlayStates.find(key);
  if (state == m_PlayStates.end() || !state->second.entry) return nullptr;
  return PartAnimation(*state->second.entry, state->second.part);
}

engFrameAnimation* CAnimationLibrary::GetPartAnimation(const char* name, int part) {
  if (!name) return nullptr;
  auto entry = m_Entries.find(name);
  return entry == m_Entries.end() ? nullptr : PartAnimation(entry->second, part);
}

// ---- auto-play list

bool CAnimationLibrary::AddAutoPlay(const char* name, float x, float y, float rotation) {
  if (!name || !*name) return false;
  TAnimationEntry* entry = AcquireDescription(name);
  if (!entry) return false;
  const TAnimStateKey key{this, m_NextId, entry};
  if (!PartAnimation(*entry, 0)) {
    ReleaseUse(entry, false);
    return false;
  }
  ++m_NextId;
  TAnimPlayState state = MakePlayState(key);
  state.active = 1;
  state.x = x;
  state.y = y;
  state.rotation = rotation;
  m_AutoPlay.emplace(key, state);
  return true;
}

void CAnimationLibrary::UpdateAll(float dt) {
  TraceService("animations", EServiceCall::Updated);
  std::vector<TAnimationEntry*> ended;
  for (auto it = m_AutoPlay.begin(); it != m_AutoPlay.end();) {
    TAnimPlayState& state = it->second;
    AdvanceState(state, dt);
    const engFrameAnimation* animation = PartAnimation(*state.entry, state.part);
    if (!animation || animation->playing) {
      ++it;
      continue;
    }
    ended.push_back(it->first.entry);
    it = m_AutoPlay.erase(it);
  }
  for (TAnimationEntry* entry : ended) ReleaseUse(entry, false);
}

void CAnimationLibrary::RenderAutoPlay() {
  for (auto& [key, state] : m_AutoPlay)
    DrawState(state, state.x, state.y, state.rotation, 1.0f, nullptr);
}

void CAnimationLibrary::ClearAutoPlay() {
  while (!m_AutoPlay.empty()) {
    TAnimationEntry* entry = m_AutoPlay.begin()->first.entry;
    m_AutoPlay.erase(m_AutoPlay.begin());
    ReleaseUse(entry, false);
  }
}

void CAnimationLibrary::FreeAllResources() {
  TraceService("animations", EServiceCall::Released);
  m_Instances.clear();
  m_PlayStates.clear();
  m_AutoPlay.clear();
  for (auto& [name, entry] : m_Entries) entry.resources.reset();
  m_Entries.clear();
}
