// What start-up makes for the whole run besides the services: the desktop
// size, the device objects, the cursor-style animations and emitters, the
// dimming sprite and the level blur mesh.
#pragma once

#include <memory>
#include <vector>

class engQuadSprite;
class engWarpMesh;
class gfxDirect3D;
class gfxDevice;

// The desktop size in pixels at start.
extern int g_DesktopWidth;
extern int g_DesktopHeight;
// The engine's device objects after System_Initiate, for code that makes
// device objects of its own; null before and after.
extern gfxDirect3D* g_Direct3D;
extern gfxDevice* g_Direct3DDevice;
// One animation instance per name of the game parameter Cursors_Anims, in
// order (-1 for a name the library does not hold), and one emitter per name
// of Cursors_Particles.
extern std::vector<int> g_StartupAnimations;
extern std::vector<int> g_StartupEmitters;
// The "spt_black" sprite of the main resources: dimming overlay and focus
// veil; not owned, null without main resources.
extern engQuadSprite* g_DimOverlay;
// The 32x32 mesh over the render target "LevelBlur".
extern std::unique_ptr<engWarpMesh> g_LevelBlurMesh;
