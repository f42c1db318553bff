// The base of every control of an interface file: name, ids, type and flags,
// named parameters, an optional child container read from an "ext_path"
// file, random sounds, particle effects, a slide between two positions, a
// visibility fade and a decorative animation ("gui_anim").
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/AnimObject.h"
#include "gui/MediaHolders.h"
#include "xml/MagicParticleDescStruct.h"
#include "xml/SoundDesc.h"

class CGuiContainer;

class CBaseGui : public CAnimObject {
 public:
  CBaseGui() = default;
  // Releases the decorative animation and the particles, silences the
  // sounds, destroys a child container it still holds, and leaves no pointer
  // to the control in the manager.
  ~CBaseGui() override;

  void Release() override;
  void Render() override;
  void SetAlpha(int alpha) override;
  void SetScale(float scale) override;
  void Update(float dt) override;

  // Initialises the children, takes the home position and reads "gui_anim",
  // "anim_delta_x", "anim_delta_y" and "coeff_visible_speed".
  virtual bool Init();
  // For classes that copy themselves: fills out (made by the caller's own
  // class) with a child container of its own holding copies of the
  // children. Nothing when out is empty.
  virtual void Clone(const char* name, std::unique_ptr<CBaseGui>& out);
  virtual int GetGroup() const { return 0; }
  virtual int GetZOrder() const { return m_ZOrder; }
  virtual bool IsOnTop() const { return m_OnTop; }
  virtual void ResetContent() {}
  // Stops the sounds, destroys every child and the child container.
  virtual void DestroyChildren();
  // Pass the character or key to the enabled children.
  virtual void OnChar(int character);
  virtual void OnKey(int key);
  virtual void SetZOrder(int zOrder) { m_ZOrder = zOrder; }
  virtual void SetOnTop(bool onTop) { m_OnTop = onTop; }
  virtual void SetVisible(bool visible) { m_Visible = visible; }
  virtual void SetEnabled(bool enabled) { m_Enabled = enabled; }
  virtual bool IsGuiAnimVisible() const { return true; }

  // Every frame for every control of the layer, whatever its flags:
  // particles, the children's pre-pass, the slide, the fade and the game
  // type rule.
  void UpdateAnimations(float dt);
  // Starts the next random sound when none is waiting.
  void UpdateSounds();
  // Starts a slide to the second position or home. An instant slide puts the
  // control there at once, without reading the frame time, and answers
  // false; otherwise true.
  bool StartSlide(bool toSecond, bool instant);
  bool IsAtSecondPosition() const;
  // Fades in (from transparent unless keepAlpha) or out (hidden at its end).
  void StartFade(bool show, bool keepAlpha);
  // Ends a running fade where it stands.
  void StopFade() { m_FadeState = 0; }
  void RenderParticles();
  // Copies every field; the copy gets a decorative animation, particles and
  // sounds of its own and no child container or registry entry.
  void CopyFrom(const CBaseGui& other);

  // The first child of the current list with exactly that name, or id.
  CBaseGui* FindChild(const char* name) const;
  CBaseGui* FindChildById(int id) const;
  void SelectChildState(int state);
  // The child container, found through the manager; null when none.
  CGuiContainer* GetChildContainer() const;

  std::string GetName() const { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }
  const std::string& GetUniqueName() const { return m_UniqueName; }
  void SetUniqueName(std::string name) { m_UniqueName = std::move(name); }
  std::string GetParam(const std::string& key) const;
  void SetParam(const std::string& key, const std::string& value);
  const std::map<std::string, std::string>& GetParams() const { return m_Params; }
  int GetAlpha() const { return m_Alpha; }
  engVector GetCenter() const;

  int GetType() const { return m_Type; }
  void SetType(int type) { m_Type = type; }
  int GetId() const { return m_Id; }
  void SetId(int id) { m_Id = id; }
  bool IsEnabled() const { return m_Enabled; }
  bool IsVisible() const { return m_Visible; }
  bool IsManualRender() const { return m_ManualRender; }
  void SetManualRender(bool manual) { m_ManualRender = manual; }
  bool IsManualUpdate() const { return m_ManualUpdate; }
  void SetManualUpdate(bool manual) { m_ManualUpdate = manual; }
  bool IsDrawn() const { return m_Drawn; }
  void SetDrawn(bool drawn) { m_Drawn = drawn; }
  int GetChildContainerId() const { return m_ChildContainerId; }
  void SetChildContainerId(int id) { m_ChildContainerId = id; }
  int GetUniqueControlId() const { return m_UniqueControlId; }
  void SetUniqueControlId(int id) { m_UniqueControlId = id; }
  const engVector& GetHome() const { return m_Home; }
  void SetHome(const engVector& home) { m_Home = home; }
  const engVector& GetSecondOffset() const { return m_SecondOffset; }
  void SetSecondOffset(const engVector& offset) { m_SecondOffset = offset; }
  float GetSlideSpeed() const { return m_SlideSpeed; }
  void SetSlideSpeed(float speed) { m_SlideSpeed = speed; }
  int GetSlideState() const { return m_SlideState; }
  int GetFadeState() const { return m_FadeState; }
  float GetFadeSpeed() const { return m_FadeSpeed; }
  int GetGameTypeRule() const { return m_GameTypeRule; }
  void SetGameTypeRule(int rule) { m_GameTypeRule = rule; }
  const std::string& GetCursorName() const { return m_CursorName; }
  void SetCursorName(std::string name) { m_CursorName = std::move(name); }
  std::vector<TSoundDesc>& Sounds() { return m_Sounds; }
  // Stops every sound at once and empties its name, so none plays again
  // until the control reads its sounds anew.
  void SilenceSounds();
  CParticleList& Particles() { return m_Particles; }
  int GetGuiAnimInstance() const { return m_GuiAnim.Get(); }

 protected:
  // The decorative animation of the "gui_anim" parameter, started.
  void CreateGuiAnim();

  bool m_OnTop = false;
  engVector m_Home;
  std::vector<TSoundDesc> m_Sounds;
  std::string m_Name;
  std::string m_UniqueName;
  int m_GameTypeRule = 0;
  std::map<std::string, std::string> m_Params;
  int m_Type = -1;
  int m_Id = -1;
  bool m_Enabled = true;
  bool m_Visible = true;
  bool m_ManualRender = false;
  int m_ChildContainerId = -1;  // key in the layer's sub-container map
  int m_UniqueControlId = -1;   // key in the manager's control registry
  bool m_ManualUpdate = false;
  float m_FadeValue = 255.0f;
  std::string m_CursorName;
  engVector m_SecondOffset;
  float m_SlideSpeed = 10000.0f;
  CParticleList m_Particles;
  bool m_Drawn = true;
  int m_FadeState = 0;   // 0 none, 1 fading in, 2 fading out
  int m_SlideState = 0;  // 0 none, 1 to the second position, 2 home
  CAnimInstanceHolder m_GuiAnim;
  engVector m_GuiAnimOffset;
  float m_GuiAnimAlpha = 0.0f;
  int m_ZOrder = -1;
  float m_FadeSpeed = 10000.0f;  // per second
};
