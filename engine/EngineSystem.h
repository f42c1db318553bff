// System area of the engine object: window, states, callbacks, log, timer.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/FramePacer.h"

struct engSystemArea {
  engHwnd window = nullptr;
  bool active = false;
  // Fixed storage written under errorLock: loader threads report texture
  // errors too, and the text handed out must stay valid while one does.
  char lastError[256] = {};
  std::mutex errorLock;

  engCallback frameFunc = nullptr;
  engCallback renderFunc = nullptr;
  engCallback focusLostFunc = nullptr;
  engCallback focusGainFunc = nullptr;
  engCallback gfxRestoreFunc = nullptr;
  engCallback deviceLostFunc = nullptr;
  engCallback exitFunc = nullptr;
  engLoadHook loadHook = nullptr;
  engFreeHook freeHook = nullptr;

  const char* icon = nullptr;
  std::string title = "Engine";
  std::u16string wideTitle;
  int screenWidth = 800, screenHeight = 600;
  int bpp = 32;
  bool windowed = false;
  bool wideScreen = false;
  bool zBuffer = false;
  bool textureFilter = true;
  std::string iniFile;
  std::string logFile;
  bool useSound = true;
  int sampleRate = 44100;
  int fxVolume = 100, musicVolume = 100, streamVolume = 100;
  int fps = 0;
  bool hideCursor = true;
  bool runInactive = false;
  // With a host window System_Start runs one frame per call and leaves the
  // messages to the host; the engine window is not embedded in it.
  engHwnd parentWindow = nullptr;
  bool showSplash = true;
  int powerStatus = -2;

  // Frame timer.
  float totalTime = 0.0f;
  float frameDelta = 0.0f;
  uint32_t fixedDelta = 0;  // ms
  int framesPerSecond = 0;
  uint32_t lastFrameTime = 0;
  uint32_t lastFpsTime = 0;
  uint32_t elapsed = 0;
  int frameCounter = 0;
  // When the next frame is due beyond the millisecond floors above.
  engFramePacer pacer;
};
