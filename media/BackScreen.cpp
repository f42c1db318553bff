#include "media/BackScreen.h"

#include "media/AnimationLibrary.h"

CBackScreen g_BackScreen;

void CBackScreen::Render() { g_AnimationLibrary.RenderAutoPlay(); }

void CBackScreen::UpdateParticles(float /*dt*/) {}
