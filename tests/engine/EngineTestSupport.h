// Engine fixtures: an engine whose graphics answers can be faked without a
// device, and a deterministic clock for the frame loop.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/Engine_Impl.h"
#include "platform/window/PlatClock.h"
#include "platform/window/PlatKeyboard.h"
#include "platform/window/PlatWindow.h"

// Reports a Direct3D interface (and, on request, a device) even when the
// graphics area has none, so window and state rules that depend on them run.
class TestEngine : public Engine_Impl {
 public:
  TestEngine() = default;
  ~TestEngine() override {
    if (m_System.window) System_Finish();
  }

  bool fakeDevice = false;

  gfxDirect3D* Gfx_GetDirect3D() override {
    if (gfxDirect3D* real = Engine_Impl::Gfx_GetDirect3D()) return real;
    return reinterpret_cast<gfxDirect3D*>(this);
  }
  gfxDevice* Gfx_GetDevice() override {
    gfxDevice* real = Engine_Impl::Gfx_GetDevice();
    if (real || !fakeDevice) return real;
    return reinterpret_cast<gfxDevice*>(this);
  }
};

// Each reading of the clock advances it by 1 ms (so spinning loops end);
// sleeping advances it by the time slept. Restores the real clock on exit.
class FakeClock {
 public:
  FakeClock() {
    platSetClockSource([this] { return now++; });
    platSetSleepSource([this](uint32_t ms) {
      now += ms;
      ++sleeps;
      if (onSleep) onSleep();
    });
  }
  ~FakeClock() {
    platSetClockSource({});
    platSetSleepSource({});
  }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  uint32_t now = 50000;
  int sleeps = 0;
  std::function<void()> onSleep;
};

// Sends one message straight to the engine's window procedure.
inline void Send(Engine_Impl& engine, platEventType type, int key = 0, int x = 0, int y = 0) {
  platEvent event;
  event.type = type;
  event.key = key;
  event.x = x;
  event.y = y;
  event.window = engine.m_System.window;
  engine.WindowProc(event);
}
