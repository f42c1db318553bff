// The drawable every control is made of: a position, a rectangle that bounds
// its hit test and cuts its sprite, states of sprite frames, alpha, scale and
// rotation.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/TextureHandle.h"
#include "engine/Vector.h"

class engQuadSprite;
class engResourceSet;

// Left, top, width, height.
struct TGuiRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TGuiRect&) const = default;
};

// One frame: a sprite (not owned) and, for frames made from a texture of
// their own, the texture, freed when the frame goes. A copy shares the sprite
// and owns no texture.
struct TAnimFrame {
  TAnimFrame() = default;
  explicit TAnimFrame(engQuadSprite* s) : sprite(s) {}
  TAnimFrame(engQuadSprite* s, engTextureHandle t) : sprite(s), texture(std::move(t)) {}
  ~TAnimFrame();
  TAnimFrame(const TAnimFrame& other) : sprite(other.sprite) {}
  TAnimFrame& operator=(const TAnimFrame& other);
  TAnimFrame(TAnimFrame&& other) noexcept;
  TAnimFrame& operator=(TAnimFrame&& other) noexcept;

  engQuadSprite* sprite = nullptr;
  engTextureHandle texture;
};

struct TAnimState {
  std::vector<TAnimFrame> frames;
  engQuadSprite* mask = nullptr;  // the widgets' hit mask; not owned
};

class CAnimObject {
 public:
  CAnimObject() = default;
  virtual ~CAnimObject() = default;
  CAnimObject(const CAnimObject&) = delete;
  CAnimObject& operator=(const CAnimObject&) = delete;

  virtual void SetPos(float x, float y);
  // Every outside caller moves through this one; it calls SetPos.
  virtual void Move(float x, float y);
  // The current frame's sprite; null when either index is out of range.
  virtual engQuadSprite* GetCurrentSprite() const;
  // Inside the rectangle at the position, both ends included.
  virtual bool Contains(float x, float y) const;
  virtual bool ContainsX(float x) const;
  virtual bool ContainsY(float y) const;
  // Removes every state; the current state becomes 0.
  virtual void Release();
  // Draws the current frame at the position with the object's alpha,
  // rotation and scale, and notes the position as the last drawn one.
  virtual void Render();
  virtual void SetAlpha(int alpha);
  virtual void SetScale(float scale);
  // Cuts the current sprite to the object's width and height from the top
  // left corner of its texture.
  virtual void Update(float dt);

  void SetRect(int left, int top, int width, int height);
  // Makes state i current with frame 0 when it differs and exists; returns
  // the current state.
  int SetState(int i);
  TAnimState* GetCurrentState();
  TAnimState* GetFirstState();
  // Every frame sprite of the current state gets that texture rectangle.
  void SetTextureRect(float x, float y, float w, float h);
  // The mask of every existing state: the resource manager's sprite.
  void SetMaskSprite(const char* name);
  // Appends a state of one frame; -1 when the frame has no sprite, else the
  // number of states.
  int AddState(TAnimFrame frame, engQuadSprite* mask);
  // Appends one state of the named sprites the resource manager has (the
  // state may be empty); each gets the texture rectangle (0, 0, width,
  // height) and the edge inset. Returns the number of states.
  int AddStatesFromNames(const std::vector<std::string>& names, bool insetOn, float inset);
  // Appends a one-frame state of the sprite and takes the sprite's texture
  // rectangle as the rectangle: the picture of a control made in code.
  void AddSpriteState(engQuadSprite* sprite);
  // Shows just that sprite: one state of one frame, current, and the
  // rectangle taken from the sprite. Nothing for null.
  void SetSprite(engQuadSprite* sprite);
  // Copies every field; the states' sprites are shared.
  void CopyFrom(const CAnimObject& other);

  const engVector& GetPos() const { return m_Pos; }
  // Sets the position field without the virtual SetPos: containers place a
  // control for one update or draw and put it back.
  void PlaceAt(const engVector& pos) { m_Pos = pos; }
  const engVector& GetLastDrawnPos() const { return m_LastDrawnPos; }
  const TGuiRect& GetRect() const { return m_Rect; }
  const TGuiRect& GetLoadedSize() const { return m_LoadedSize; }
  void SetLoadedSize(const TGuiRect& size) { m_LoadedSize = size; }
  int GetCurrentStateIndex() const { return m_CurrentState; }
  int GetCurrentFrame() const { return m_CurrentFrame; }
  size_t GetStateCount() const { return m_States.size(); }
  const TAnimState& GetStateAt(size_t i) const { return m_States[i]; }
  float GetRotation() const { return m_Rotation; }
  void SetRotation(float rotation) { m_Rotation = rotation; }
  float GetScale() const { return m_Scale; }
  engResourceSet* GetResources() const { return m_Resources; }
  void SetResources(engResourceSet* resources) { m_Resources = resources; }

 protected:
  TGuiRect m_Rect;
  TGuiRect m_LoadedSize;
  int m_CurrentState = -1;
  int m_CurrentFrame = -1;
  engVector m_Pos;
  float m_Rotation = 0.0f;
  std::vector<TAnimState> m_States;
  engResourceSet* m_Resources = nullptr;  // the owning container's
  int m_Alpha = 255;
  float m_Scale = 1.0f;
  engVector m_LastDrawnPos;
};
