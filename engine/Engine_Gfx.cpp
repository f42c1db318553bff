// Drawing, texture and render-target operations: placeholders until the
// software device lands; they answer as without a device.
#include "engine/Engine_Impl.h"

bool Engine_Impl::Gfx_BeginScene(engRenderTarget*) {
  return false;
}

void Engine_Impl::Gfx_EndScene() {
}

void Engine_Impl::Gfx_Clear(uint32_t) {
}

void Engine_Impl::Gfx_DrawLine(float, float, float, float, uint32_t, float) {
}

void Engine_Impl::Gfx_DrawTriangle(const engTrianglePrim*) {
}

void Engine_Impl::Gfx_DrawQuad(const engQuadPrim*) {
}

engVtx* Engine_Impl::Gfx_StartBatch(int, const engTextureHandle&, int, int*) {
  return nullptr;
}

void Engine_Impl::Gfx_FinishBatch(int) {
}

void Engine_Impl::Gfx_SetClipping(int, int, int, int) {
}

void Engine_Impl::Gfx_SetTransform(float, float, float, float, float, float, float) {
}

engRenderTarget* Engine_Impl::Target_Create(int, int, bool, bool) {
  return nullptr;
}

void Engine_Impl::Target_Free(engRenderTarget*) {
}

engTextureHandle Engine_Impl::Target_GetTexture(engRenderTarget*) {
  return engTextureHandle();
}

void Engine_Impl::Gfx_SetDevice(gfxDevice*) {
}

engTextureHandle Engine_Impl::Texture_Create(int, int, bool) {
  return engTextureHandle();
}

engTextureHandle Engine_Impl::Texture_Load(const char*, uint32_t, bool) {
  return engTextureHandle();
}

void Engine_Impl::Texture_Free(engTextureHandle) {
}

int Engine_Impl::Texture_GetWidth(const engTextureHandle*, bool) {
  return 0;
}

int Engine_Impl::Texture_GetHeight(const engTextureHandle*, bool) {
  return 0;
}

uint32_t* Engine_Impl::Texture_Lock(const engTextureHandle*, bool, int, int, int, int) {
  return nullptr;
}

void Engine_Impl::Texture_Unlock(const engTextureHandle*) {
}

gfxDevice* Engine_Impl::Gfx_GetDevice() {
  return nullptr;
}

gfxDirect3D* Engine_Impl::Gfx_GetDirect3D() {
  return nullptr;
}

bool Engine_Impl::Gfx_Startup() { return true; }

void Engine_Impl::Gfx_Shutdown() {}

bool Engine_Impl::Gfx_Restore() { return false; }

void Engine_Impl::Gfx_SwitchMode(bool) {}

void Engine_Impl::Gfx_ApplyTextureFilter() {}

void Engine_Impl::Gfx_SetProjection(int, int) {}

void Engine_Impl::Splash_Run() {}
