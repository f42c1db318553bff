// What the magnifier and the glass games share: the scene drawn every frame
// into the render target "LupaEmulation" (the lens pass), and the part of
// that target a lens shows at the mouse.
#pragma once

struct TRenderTargetEntry;

// Draws the current scene's middle and overlay layers into the open target.
// Start-up installs it (app/ServiceSeams.cpp); without it the lens pass
// holds only the back screen.
using LensScenePainter = void (*)();
extern LensScenePainter g_LensScenePainter;

inline constexpr const char* kLensTargetName = "LupaEmulation";

// A lens: the texture rectangle taken from the target and where the target
// sprite is drawn with it, at scale.
struct TLensRect {
  float texX = 0.0f, texY = 0.0f, texW = 0.0f, texH = 0.0f;
  float drawX = 0.0f, drawY = 0.0f;
  float scale = 1.0f;
};

// The magnifier: a width x height lens ending at the mouse (moved by dx,
// dy) showing the scene scale times enlarged; kept is the corner of the
// target sprite's own rectangle.
TLensRect MagnifierLens(float mouseX, float mouseY, float keptX, float keptY, float scale,
                        float width, float height, float dx, float dy);
// The glass: a width x height lens centred on the mouse (moved by dx, dy),
// unscaled.
TLensRect GlassLens(float mouseX, float mouseY, float keptX, float keptY, float width, float height,
                    float dx, float dy);
// A magnifier's "scale" parameter: at or below 0 (a missing one reads as
// 0) or not finite, the lens would divide by it; 2 then.
float MagnifierScale(float parsed);

// The lens pass: the target cleared to opaque black, the back screen and
// the scene drawn into it while active (and, with reveal, the registry's
// hidden objects) is set. Nothing without an entry or its target. With a
// lens, only the texels that lens reads (and a texel around them for the
// filter) are cleared and drawn; the rest keeps what earlier passes left.
void RenderLensPass(TRenderTargetEntry* entry, bool reveal, bool& active,
                    const TLensRect* lens = nullptr);
// Draws the entry's sprite through the lens, then gives the sprite its own
// rectangle back.
void DrawLens(TRenderTargetEntry* entry, const TLensRect& lens);
// The entry of "LupaEmulation", its sprite set to blend mode 2; null
// without one.
TRenderTargetEntry* FindLensTarget();
