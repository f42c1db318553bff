// The engine object itself: creation, release, states, log and errors.
#include <cstdarg>
#include <cstdio>

#include "engine/Engine_Impl.h"

Engine_Impl* g_EngineInstance = nullptr;
int g_EngineRefCount = 0;

Engine_Impl* GetEngineInterface(int version) {
  if (version != ENGINE_VERSION) return nullptr;
  if (!g_EngineInstance) g_EngineInstance = new Engine_Impl();
  ++g_EngineRefCount;
  return g_EngineInstance;
}

Engine_Impl::Engine_Impl() = default;
Engine_Impl::~Engine_Impl() = default;

void Engine_Impl::Interface_Release() {
  if (--g_EngineRefCount > 0) return;
  g_EngineRefCount = 0;
  g_EngineInstance = nullptr;
  delete this;
}

void Engine_Impl::System_Reserved() {}

const char* Engine_Impl::System_GetErrorText() { return m_System.lastError.c_str(); }

void Engine_Impl::System_Log(const char*, ...) {}

void Engine_Impl::PostError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  char text[256];
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  System_Log("%s", text);
  m_System.lastError = text;
}

bool Engine_Impl::System_Initiate() {
  return false;
}

void Engine_Impl::System_Finish() {
}

bool Engine_Impl::System_Start() {
  return false;
}

bool Engine_Impl::System_ShellOpen(const char*) {
  return false;
}

void Engine_Impl::System_SetStateBool(int, bool) {
}

void Engine_Impl::System_SetStateFunc(int, engCallback) {
}

void Engine_Impl::System_SetLoadHook(int, engLoadHook) {
}

void Engine_Impl::System_SetFreeHook(int, engFreeHook) {
}

void Engine_Impl::System_SetStateHwnd(int, engHwnd) {
}

void Engine_Impl::System_SetStateInt(int, int) {
}

void Engine_Impl::System_SetStateString(int, const char*) {
}

void Engine_Impl::System_SetStateWString(int, const char16_t*) {
}

bool Engine_Impl::System_GetStateBool(int) {
  return false;
}

engCallback Engine_Impl::System_GetStateFunc(int) {
  return nullptr;
}

engHwnd Engine_Impl::System_GetStateHwnd(int) {
  return nullptr;
}

int Engine_Impl::System_GetStateInt(int) {
  return 0;
}

const char* Engine_Impl::System_GetStateString(int) {
  return nullptr;
}

engLoadHook Engine_Impl::System_GetLoadHook(int) {
  return nullptr;
}

engFreeHook Engine_Impl::System_GetFreeHook(int) {
  return nullptr;
}

void Engine_Impl::System_ApplyScreenSize() {
}

void Engine_Impl::RefreshPowerStatus() {}
