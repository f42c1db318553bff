/*
 * Holds a control's picture as states, each a list of frames, and picks what to draw through a
 * state index and a frame index. Both start at -1, so GetCurrentSprite gives null and Render draws
 * nothing until a state is chosen, as by SetState or SetSprite. Sprites are borrowed and can be
 * shared between objects, so cutting a sprite's texture rectangle changes it for every holder.
 */
#include "gui/AnimObject.h"

#include "engine/EngineGlobal.h"
#include "engine/Engine_Impl.h"
#include "engine/QuadSprite.h"
#include "engine/ResourceSet.h"
#include "engine/ViewDrawing.h"

TAnimFrame::~TAnimFrame() {
  // The engine may already be gone when late objects are destroyed; the texture is then left
  // alone.
  if (texture && g_Engine) g_Engine->Texture_Free(texture);
}

TAnimFrame& TAnimFrame::operator=(const TAnimFrame& other) {
  if (this == &other) return *this;
  // The old texture is freed before the handle is emptied, as the copy takes over only the sprite.
  if (texture && g_Engine) g_Engine->Texture_Free(texture);
  texture = engTextureHandle();
  sprite = other.sprite;
  return *this;
}

// Emptying the source keeps its destructor from freeing the texture just taken. Being noexcept
// matters: a growing std::vector would otherwise copy its frames, and the copies would lose their
// textures.
TAnimFrame::TAnimFrame(TAnimFrame&& other) noexcept
    : sprite(std::exchange(other.sprite, nullptr)), texture(std::exchange(other.texture, {})) {}

TAnimFrame& TAnimFrame::operator=(TAnimFrame&& other) noexcept {
  if (this == &other) return *this;
  if (texture && g_Engine) g_Engine->Texture_Free(texture);
  sprite = std::exchange(other.sprite, nullptr);
  texture = std::exchange(other.texture, {});
  return *this;
}

void CAnimObject::SetPos(float x, float y) { m_Pos = {x, y}; }

void CAnimObject::Move(float x, float y) { SetPos(x, y); }

engQuadSprite* CAnimObject::GetCurrentSprite() const {
  if (m_CurrentState < 0 || m_CurrentFrame < 0) return nullptr;
  if (size_t(m_CurrentState) >= m_States.size()) return nullptr;
  const std::vector<TAnimFrame>& frames = m_States[size_t(m_CurrentState)].frames;
  if (size_t(m_CurrentFrame) >= frames.size()) return nullptr;
  return frames[size_t(m_CurrentFrame)].sprite;
}

bool CAnimObject::Contains(float x, float y) const { return ContainsX(x) && ContainsY(y); }

// Only the width of the rectangle counts, not its left, scale or rotation: at position 100 with
// width 50, x hits from 100 to 150.
bool CAnimObject::ContainsX(float x) const {
  return m_Pos.x <= x && x <= m_Pos.x + static_cast<float>(m_Rect.width);
}

bool CAnimObject::ContainsY(float y) const {
  return m_Pos.y <= y && y <= m_Pos.y + static_cast<float>(m_Rect.height);
}

void CAnimObject::Release() {
  // Destroys the frames and with them their own textures. The frame index is not reset here;
  // SetSprite sets both indices afterwards.
  m_States.clear();
  m_CurrentState = 0;
}

void CAnimObject::Render() {
  // Noted even when there is no sprite to draw.
  m_LastDrawnPos = m_Pos;
  engQuadSprite* sprite = GetCurrentSprite();
  if (!sprite) return;
  // The sprite's own colour with the object's alpha, for this draw only.
  const uint32_t colour =
      (sprite->quad.v[0].colour & 0x00FFFFFFu) | (static_cast<uint32_t>(m_Alpha & 0xFF) << 24);
  // With alpha 128 and a first vertex colour of 0xFF336699 this draws with 0x80336699. Only the
  // low byte of the alpha counts, so 256 would draw like 0.
  DrawSpriteEx(sprite, m_Pos.x, m_Pos.y, m_Rotation, m_Scale, m_Scale, &colour, nullptr);
}

void CAnimObject::SetAlpha(int alpha) { m_Alpha = alpha; }

void CAnimObject::SetScale(float scale) { m_Scale = scale; }

// Writes into the sprite itself, so a rectangle set on the current frame through SetTextureRect
// lasts only until this runs.
void CAnimObject::Update(float /*dt*/) {
  if (engQuadSprite* sprite = GetCurrentSprite())
    sprite->SetTextureRect(0.0f, 0.0f, static_cast<float>(m_Rect.width),
                           static_cast<float>(m_Rect.height), true);
}

void CAnimObject::SetRect(int left, int top, int width, int height) {
  m_Rect = {left, top, width, height};
}

int CAnimObject::SetState(int i) {
  // Choosing the state already current keeps its frame; an index out of range changes nothing.
  if (i != m_CurrentState && i >= 0 && size_t(i) < m_States.size()) {
    m_CurrentState = i;
    m_CurrentFrame = 0;
  }
  return m_CurrentState;
}

TAnimState* CAnimObject::GetCurrentState() {
  // The frame index is only checked for being set, so a state without frames can still be
  // returned.
  if (m_CurrentState < 0 || m_CurrentFrame < 0 || size_t(m_CurrentState) >= m_States.size())
    return nullptr;
  return &m_States[size_t(m_CurrentState)];
}

TAnimState* CAnimObject::GetFirstState() { return m_States.empty() ? nullptr : &m_States[0]; }

void CAnimObject::SetTextureRect(float x, float y, float w, float h) {
  TAnimState* state = GetCurrentState();
  if (!state) return;
  for (TAnimFrame& frame : state->frames)
    if (frame.sprite) frame.sprite->SetTextureRect(x, y, w, h, true);
}

void CAnimObject::SetMaskSprite(const char* name) {
  // An unknown resource manager or a null name gives a null mask, which clears the masks of the
  // existing states.
  engQuadSprite* mask = (m_Resources && name) ? m_Resources->GetSprite(name) : nullptr;
  for (TAnimState& state : m_States) state.mask = mask;
}

int CAnimObject::AddState(TAnimFrame frame, engQuadSprite* mask) {
  if (!frame.sprite) return -1;
  TAnimState state;
  state.frames.push_back(std::move(frame));
  state.mask = mask;
  m_States.push_back(std::move(state));
  // The count, not the index: the first state added returns 1 and is state 0.
  return int(m_States.size());
}

void CAnimObject::AddSpriteState(engQuadSprite* sprite) {
  // Stops a null sprite before it is read below. The indices stay as they are, so the new state is
  // not shown until it is selected.
  if (AddState(TAnimFrame(sprite), nullptr) == -1) return;
  SetRect(static_cast<int>(sprite->texX), static_cast<int>(sprite->texY),
          static_cast<int>(sprite->width), static_cast<int>(sprite->height));
}

int CAnimObject::AddStatesFromNames(const std::vector<std::string>& names, bool insetOn,
                                    float inset) {
  TAnimState state;
  for (const std::string& name : names) {
    engQuadSprite* sprite = m_Resources ? m_Resources->GetSprite(name) : nullptr;
    // A name without a sprite leaves no gap: if the second of three is missing, the third becomes
    // frame 1.
    if (!sprite) continue;
    sprite->insetOn = insetOn;
    sprite->inset = inset;
    sprite->SetTextureRect(0.0f, 0.0f, sprite->width, sprite->height, true);
    state.frames.emplace_back(sprite);
  }
  m_States.push_back(std::move(state));
  return int(m_States.size());
}

void CAnimObject::SetSprite(engQuadSprite* sprite) {
  if (!sprite) return;
  // Drops every earlier state, so masks set before are lost too.
  Release();
  TAnimState state;
  state.frames.emplace_back(sprite);
  m_States.push_back(std::move(state));
  m_CurrentState = 0;
  m_CurrentFrame = 0;
  m_Rect = {static_cast<int>(sprite->texX), static_cast<int>(sprite->texY),
            static_cast<int>(sprite->width), static_cast<int>(sprite->height)};
}

void CAnimObject::CopyFrom(const CAnimObject& other) {
  if (this == &other) return;
  m_Rect = other.m_Rect;
  m_LoadedSize = other.m_LoadedSize;
  m_CurrentState = other.m_CurrentState;
  m_CurrentFrame = other.m_CurrentFrame;
  m_Pos = other.m_Pos;
  m_Rotation = other.m_Rotation;
  // Goes through TAnimFrame's copying, so the textures remain with the other object and are freed
  // only once.
  m_States = other.m_States;
  m_Resources = other.m_Resources;
  m_Alpha = other.m_Alpha;
  m_Scale = other.m_Scale;
  m_LastDrawnPos = other.m_LastDrawnPos;
}
