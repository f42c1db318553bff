// The particle effect shown where the player clicks on nothing in a location
// (the game parameter "void_click_fx"): every such click drops a new emitter
// at the mouse, and the emitters of earlier clicks fade out and go. The
// in-game controller owns one.
#pragma once

#include <vector>

#include "engine/Vector.h"

// The effect of one click.
struct TTrailLink {
  float x = 0.0f, y = 0.0f;  // logical screen coordinates
  float alpha = 255.0f;
  int emitter = -1;
  bool fading = false;
};

class CParticleTrail {
 public:
  // Makes the stopped template emitter of "void_click_fx" that every click
  // duplicates, deleting the one made before; none when the parameter is
  // empty or names no listed effect.
  void CreateEmitter();
  // A click at the mouse: earlier links start fading and a new link plays a
  // duplicate of the template there. Nothing without a template.
  void AddLink();
  // Fades the fading links at 200 per second; a link whose effect has ended
  // or whose alpha has reached 0 goes. The others' emitters advance.
  void Update(float dt);
  // Draws every link's emitter at its click position, its alpha as the limit.
  void Render();
  // Deletes every link and the template.
  void Clear();

  int TemplateEmitter() const { return m_Template; }
  const std::vector<TTrailLink>& Links() const { return m_Links; }

 private:
  int m_Template = -1;
  engVector m_Click;                // the mouse position of the last click
  std::vector<TTrailLink> m_Links;  // oldest first
};
