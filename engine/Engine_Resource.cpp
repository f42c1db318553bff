// Resource files, packs, ini, random and timer: placeholders.
#include "engine/Engine_Impl.h"

void* Engine_Impl::Resource_Load(const char*, uint32_t*) {
  return nullptr;
}

void Engine_Impl::Resource_Free(void*) {
}

bool Engine_Impl::Resource_AttachPack(const char*, const char*) {
  return false;
}

void Engine_Impl::Resource_RemovePack(const char*) {
}

void Engine_Impl::Resource_RemoveAllPacks() {
}

const char* Engine_Impl::Resource_MakePath(const char*) {
  return nullptr;
}

const char* Engine_Impl::Resource_EnumFiles(const char*) {
  return nullptr;
}

const char* Engine_Impl::Resource_EnumFolders(const char*) {
  return nullptr;
}

void Engine_Impl::Ini_SetInt(const char*, const char*, int) {
}

int Engine_Impl::Ini_GetInt(const char*, const char*, int) {
  return 0;
}

void Engine_Impl::Ini_SetFloat(const char*, const char*, float) {
}

float Engine_Impl::Ini_GetFloat(const char*, const char*, float) {
  return 0.0f;
}

void Engine_Impl::Ini_SetString(const char*, const char*, const char*) {
}

const char* Engine_Impl::Ini_GetString(const char*, const char*, const char*) {
  return nullptr;
}

void Engine_Impl::Random_Seed(uint32_t) {
}

int Engine_Impl::Random_IntInRange(int, int) {
  return 0;
}

float Engine_Impl::Random_FloatInRange(float, float) {
  return 0.0f;
}

float Engine_Impl::Timer_GetTotalTime() {
  return 0.0f;
}

float Engine_Impl::Timer_GetFrameDelta() {
  return 0.0f;
}

int Engine_Impl::Timer_GetFps() {
  return 0;
}

void Engine_Impl::Resource_CloseSearch() {}
