// The one engine object: window, frame loop, drawing, textures, sound, input,
// resource access, ini, random and timer. Every other part of the program
// reaches it through these virtual operations, in this slot order.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/EngineGraphics.h"
#include "engine/EngineInput.h"
#include "engine/EngineResources.h"
#include "engine/EngineSound.h"
#include "engine/EngineSystem.h"
#include "engine/EngineTypes.h"
#include "engine/Primitives.h"
#include "engine/TextureHandle.h"

struct engRenderTarget;
struct platEvent;

constexpr int ENGINE_VERSION = 0x180;

class Engine_Impl {
 public:
  // 0-24: object, system and states
  virtual void Interface_Release();
  virtual void System_Reserved();
  [[nodiscard]] virtual bool System_Initiate();
  virtual void System_Finish();
  [[nodiscard]] virtual bool System_Start();
  virtual const char* System_GetErrorText();
  virtual void System_Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  [[nodiscard]] virtual bool System_ShellOpen(const char* target);
  virtual void System_SaveScreenshot(const char* fileName);
  virtual void System_SetStateBool(int state, bool value);
  virtual void System_SetStateFunc(int state, engCallback value);
  virtual void System_SetLoadHook(int state, engLoadHook value);
  virtual void System_SetFreeHook(int state, engFreeHook value);
  virtual void System_SetStateHwnd(int state, engHwnd value);
  virtual void System_SetStateInt(int state, int value);
  virtual void System_SetStateString(int state, const char* value);
  virtual void System_SetStateWString(int state, const char16_t* value);
  virtual bool System_GetStateBool(int state);
  virtual engCallback System_GetStateFunc(int state);
  virtual engHwnd System_GetStateHwnd(int state);
  virtual int System_GetStateInt(int state);
  virtual const char* System_GetStateString(int state);
  virtual engLoadHook System_GetLoadHook(int state);
  virtual engFreeHook System_GetFreeHook(int state);
  virtual void System_ApplyScreenSize();

  // 25-32: resource files and packs
  // The whole file with a zero byte after it (not counted in size), or null;
  // given back with Resource_Free.
  [[nodiscard]] virtual void* Resource_Load(const char* name, uint32_t* size = nullptr);
  virtual void Resource_Free(void* data);
  [[nodiscard]] virtual bool Resource_AttachPack(const char* path, const char* password = nullptr);
  virtual void Resource_RemovePack(const char* path);
  virtual void Resource_RemoveAllPacks();
  virtual const char* Resource_MakePath(const char* name = nullptr);
  virtual const char* Resource_EnumFiles(const char* wildcard = nullptr);
  virtual const char* Resource_EnumFolders(const char* wildcard = nullptr);

  // 33-44: ini, random, timer
  virtual void Ini_SetInt(const char* section, const char* key, int value);
  virtual int Ini_GetInt(const char* section, const char* key, int def = 0);
  virtual void Ini_SetFloat(const char* section, const char* key, float value);
  virtual float Ini_GetFloat(const char* section, const char* key, float def = 0.0f);
  virtual void Ini_SetString(const char* section, const char* key, const char* value);
  virtual const char* Ini_GetString(const char* section, const char* key, const char* def = "");
  virtual void Random_Seed(uint32_t seed = 0);
  virtual int Random_IntInRange(int min, int max);
  virtual float Random_FloatInRange(float min, float max);
  virtual float Timer_GetTotalTime();
  virtual float Timer_GetFrameDelta();
  virtual int Timer_GetFps();

  // 45-83: sound
  [[nodiscard]] virtual engEffect Effect_Load(const void* nameOrData, uint32_t size = 0);
  virtual void Effect_Free(engEffect effect);
  [[nodiscard]] virtual engChannel Effect_Play(engEffect effect);
  [[nodiscard]] virtual engChannel Effect_PlayWithParams(engEffect effect, int volume = 100,
                                                         int pan = 0, float pitch = 1.0f,
                                                         bool loop = false);
  [[nodiscard]] virtual engMusic Music_Load(const void* nameOrData, uint32_t size = 0);
  virtual void Music_Free(engMusic music);
  [[nodiscard]] virtual engMusic Music_Play(engMusic music, bool loop, int volume = 100,
                                            int order = -1, int row = -1);
  virtual void Music_SetAmplify(engMusic music, int value);
  virtual int Music_GetAmplify(engMusic music);
  virtual int Music_GetLength(engMusic music);
  virtual void Music_SetPosition(engMusic music, int order, int row);
  [[nodiscard]] virtual bool Music_GetPosition(engMusic music, int* order, int* row);
  virtual void Music_SetInstrumentVolume(engMusic music, int instrument, int volume);
  virtual int Music_GetInstrumentVolume(engMusic music, int instrument);
  virtual void Music_SetChannelVolume(engMusic music, int channel, int volume);
  virtual int Music_GetChannelVolume(engMusic music, int channel);
  [[nodiscard]] virtual engStream Stream_Load(const void* nameOrData, uint32_t size = 0);
  virtual void Stream_Free(engStream stream);
  [[nodiscard]] virtual engStream Stream_Play(engStream stream, bool loop, int volume = 100);
  [[nodiscard]] virtual engEffect Effect_LoadResource(const char* name);
  virtual void Effect_Release(engEffect effect);
  [[nodiscard]] virtual engChannel Effect_PlayLooped(engEffect effect, bool loop, int volume,
                                                     bool onlyNew);
  virtual void Channel_SetPanning(engChannel channel, int pan);
  virtual void Channel_SetVolume(engChannel channel, int volume);
  virtual int Channel_GetVolume(engChannel channel);
  virtual void Channel_SetPitch(engChannel channel, float pitch);
  virtual void Channel_Pause(engChannel channel);
  virtual void Channel_Resume(engChannel channel);
  virtual void Channel_Rewind(engChannel channel);
  virtual void Channel_Stop(engChannel channel);
  virtual void Channel_PauseAll();
  virtual void Channel_ResumeAll();
  virtual void Channel_StopAll();
  virtual bool Channel_IsPlaying(engChannel channel);
  virtual float Channel_GetLength(engChannel channel);
  virtual float Channel_GetPosition(engChannel channel);
  virtual void Channel_SetPosition(engChannel channel, float seconds);
  virtual void Channel_SlideTo(engChannel channel, float time, int volume, int pan = -101,
                               float pitch = -1.0f);
  virtual bool Channel_IsSliding(engChannel channel);

  // 84-97: input
  virtual void Input_GetMousePos(float* x, float* y);
  virtual void Input_SetMousePos(float x, float y);
  virtual void Input_SetCursorFactor(float factor);
  virtual int Input_GetMouseWheel();
  virtual bool Input_IsMouseOver();
  virtual bool Input_KeyWentDown(int key);
  virtual bool Input_KeyWentUp(int key);
  virtual bool Input_IsKeyHeld(int key);
  virtual const char* Input_GetKeyName(int key);
  virtual int Input_GetKey();
  virtual int Input_GetChar();
  [[nodiscard]] virtual bool Input_GetEvent(engInputRecord* event);
  virtual void Input_SetEnabled(bool enabled);
  virtual bool Input_IsEnabled();

  // 98-120: drawing, render targets and textures
  [[nodiscard]] virtual bool Gfx_BeginScene(engRenderTarget* target = nullptr);
  virtual void Gfx_EndScene();
  virtual void Gfx_Clear(uint32_t colour);
  virtual void Gfx_DrawLine(float x1, float y1, float x2, float y2, uint32_t colour = 0xFFFFFFFF,
                            float z = 0.5f);
  virtual void Gfx_DrawTriangle(const engTrianglePrim* triangle);
  virtual void Gfx_DrawQuad(const engQuadPrim* quad);
  [[nodiscard]] virtual engVtx* Gfx_StartBatch(int primType, const engTextureHandle& texture,
                                               int blend, int* capacity);
  virtual void Gfx_FinishBatch(int primCount);
  virtual void Gfx_SetClipping(int x = 0, int y = 0, int width = 0, int height = 0);
  virtual void Gfx_SetTransform(float x = 0, float y = 0, float dx = 0, float dy = 0,
                                float rotation = 0, float hscale = 0, float vscale = 0);
  [[nodiscard]] virtual engRenderTarget* Target_Create(int width, int height, bool depthBuffer,
                                                       bool backBufferFormat);
  virtual void Target_Free(engRenderTarget* target);
  virtual engTextureHandle Target_GetTexture(engRenderTarget* target);
  virtual void Gfx_SetDevice(gfxDevice* device);
  [[nodiscard]] virtual engTextureHandle Texture_Create(int width, int height,
                                                        bool dynamic = false);
  [[nodiscard]] virtual engTextureHandle Texture_Load(const char* nameOrData, uint32_t size = 0,
                                                      bool mipmaps = false);
  // Several named files as Texture_Load(name, 0, mipmaps) loads each, one
  // handle a request in the order asked; the files are read and decoded on
  // worker threads at once, the textures made on the calling thread.
  // Without a graphics device nothing is loaded.
  struct TextureRequest {
    std::string name;
    bool mipmaps = false;
  };
  [[nodiscard]] std::vector<engTextureHandle> Texture_LoadAll(
      const std::vector<TextureRequest>& requests);
  virtual void Texture_Free(engTextureHandle texture);
  virtual int Texture_GetWidth(const engTextureHandle* texture, bool imageSize = false);
  virtual int Texture_GetHeight(const engTextureHandle* texture, bool imageSize = false);
  // Locks width x height texels from (left, top), the whole texture when
  // either is 0; DXT textures give ARGB texels like the others.
  // pitch, when given, receives the distance between rows in texels.
  [[nodiscard]] virtual uint32_t* Texture_Lock(const engTextureHandle* texture,
                                               bool readOnly = true, int left = 0, int top = 0,
                                               int width = 0, int height = 0, int* pitch = nullptr);
  virtual void Texture_Unlock(const engTextureHandle* texture);
  virtual gfxDevice* Gfx_GetDevice();
  virtual gfxDirect3D* Gfx_GetDirect3D();

  // Reports an engine error: logged (to stderr when there is no log file)
  // and kept as the last-error text.
  void PostError(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Tells a refused or missing data file: a log line, and to stderr as well
  // when there is no log file, so a normal run still tells it. Ordinary log
  // lines stay with System_Log.
  void System_LogRefusal(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Internal steps that one area calls in another. Each area adds its own
  // below its own line only.

  // -- system (Engine_System.cpp)
  void RefreshPowerStatus();
  // The engine window's procedure: one message of the window layer.
  void WindowProc(const platEvent& event);
  // A scene is open between Gfx_BeginScene and Gfx_EndScene.
  bool SceneIsOpen();
  // Saves the back buffer as a JPEG file of that name; false, with the
  // error posted, when it cannot be written.
  [[nodiscard]] bool Screenshot_Write(const char* fileName);

  // -- resources (Engine_Resource.cpp)
  void Resource_CloseSearch();
  // True, with "what: name (reason)" posted, when the name leaves the data root.
  [[nodiscard]] bool RefuseResourceName(const char* what, const char* name);

  // -- input (Engine_Input.cpp)
  void Input_Startup();
  void Input_ClearEvents();
  // chr: the UTF-16 unit the key typed, as the window layer reports it.
  void Input_BuildEvent(int type, int key, int scan, int flags, int x, int y, int chr = 0);
  void Input_UpdateMouseOver();
  // Whole notches of a wheel message, keeping the part short of a notch.
  int Input_WheelNotches(int delta);
  // Focus went away: capture and held buttons end, since their release may
  // never reach the window.
  void Input_ReleaseButtons();

  // -- graphics (Engine_Gfx.cpp, Engine_Texture.cpp, Engine_Splash.cpp)
  [[nodiscard]] bool Gfx_Startup();
  void Gfx_Shutdown();
  // Resets the device and remakes the engine's device resources, then runs
  // the restore callback. False, with the error posted and the callback not
  // run, when the device refuses the reset (a default-pool texture alive).
  [[nodiscard]] bool Gfx_Restore();
  void Gfx_SwitchMode(bool windowed);
  void Gfx_ApplyTextureFilter();
  void Gfx_SetProjection(int width, int height);
  void Splash_Run();
  [[nodiscard]] bool Gfx_DeviceResources();
  void Gfx_FlushBatch(bool endOfScene);
  // Flushes the batch and starts one of the primitive type, texture and
  // blend; false when the flush left no vertex array.
  [[nodiscard]] bool Gfx_NewBatch(int primType, const engTextureHandle& texture, int blend);
  void Gfx_ApplyBlend(int blend);
  void Gfx_PlaceWindow();
  void Gfx_SelectScreen();
  // After the device's render target changed to the target (null: the
  // screen): whole viewport, depth test, projection and view to match.
  void Gfx_TargetSelected(engRenderTarget* target);
  void Gfx_ForgetTexture(gfxTexture* texture);
  bool Splash_Frame();

  // -- sound (Engine_Sound.cpp)
  [[nodiscard]] bool Sound_Startup();
  void Sound_Shutdown();
  void Sound_ApplyVolumes();  // passes the three volume states on to the audio layer
  // Reads a sound by name (size 0) or takes the caller's bytes (size != 0).
  [[nodiscard]] const void* Sound_TakeData(const void* nameOrData, uint32_t size, uint32_t* length);

  // The areas of the engine's state, one per concern.
  engSystemArea m_System;
  engResourceArea m_Resources;
  engInputArea m_Input;
  engGraphicsArea m_Graphics;
  engSoundArea m_Sound;

 protected:
  Engine_Impl();
  virtual ~Engine_Impl();
  friend Engine_Impl* GetEngineInterface(int version);
};

// The one way to obtain the engine: version 0x180 creates it on first use and
// adds a reference; any other version gives null.
[[nodiscard]] Engine_Impl* GetEngineInterface(int version);

// Process-wide instance and its reference count (counted atomically: loader
// threads make sprites and other engine users too).
extern Engine_Impl* g_EngineInstance;
extern std::atomic<int> g_EngineRefCount;
