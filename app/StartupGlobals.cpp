/*
 * Defines the run-wide start-up values, zero, null or empty until filled.
 */
#include "app/StartupGlobals.h"

#include "engine/WarpMesh.h"

int g_DesktopWidth = 0;
int g_DesktopHeight = 0;
gfxDirect3D* g_Direct3D = nullptr;
gfxDevice* g_Direct3DDevice = nullptr;
std::vector<int> g_StartupAnimations;
std::vector<int> g_StartupEmitters;
engQuadSprite* g_DimOverlay = nullptr;
// Destroying the mesh needs its complete type, hence the include of engine/WarpMesh.h.
std::unique_ptr<engWarpMesh> g_LevelBlurMesh;
