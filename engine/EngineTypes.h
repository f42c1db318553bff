// Plain types shared by the engine object and every drawing class.
#pragma once

#include <cstdint>

struct platWindow;  // the window layer's window (platform/window)
class gfxDirect3D;  // the software device layer (platform/gfx)
class gfxDevice;

using engHwnd = platWindow*;

// Callback of the frame loop and the window: its result depends on the state.
using engCallback = bool (*)();
// Resource hooks: load a whole file (size out, may be null) and give it back.
using engLoadHook = void* (*)(const char* name, uint32_t* size);
using engFreeHook = void (*)(void* data);

// Sound library handles: 0 means none.
using engEffect = uint32_t;
using engChannel = uint32_t;
using engMusic = uint32_t;
using engStream = uint32_t;

// Engine state identifiers; the numbers are shared with the program.
enum EEngineState : int {
  STATE_WINDOWED = 1,
  STATE_ZBUFFER = 2,
  STATE_TEXTURE_FILTER = 3,
  STATE_USE_SOUND = 4,
  STATE_RUN_INACTIVE = 5,
  STATE_HIDE_CURSOR = 6,
  STATE_SHOW_SPLASH = 7,
  STATE_FRAME_FUNC = 8,
  STATE_RENDER_FUNC = 9,
  STATE_FOCUS_LOST_FUNC = 10,
  STATE_FOCUS_GAIN_FUNC = 11,
  STATE_GFX_RESTORE_FUNC = 12,
  STATE_EXIT_FUNC = 13,
  STATE_HWND = 15,
  STATE_PARENT_HWND = 16,
  STATE_SCREEN_WIDTH = 17,
  STATE_SCREEN_HEIGHT = 18,
  STATE_SCREEN_BPP = 19,
  STATE_SAMPLE_RATE = 20,
  STATE_FX_VOLUME = 21,
  STATE_MUSIC_VOLUME = 22,
  STATE_STREAM_VOLUME = 23,
  STATE_FPS = 24,
  STATE_POWER_STATUS = 25,
  STATE_ICON = 26,
  STATE_TITLE = 27,
  STATE_INI_FILE = 28,
  STATE_LOG_FILE = 29,
  STATE_WIDE_SCREEN = 765,
  STATE_DEVICE_LOST_FUNC = 1000,
  STATE_RESOURCE_LOAD_FUNC = 1010,
  STATE_RESOURCE_FREE_FUNC = 1020,
};

// Blend mode bits of sprites, fonts, meshes and primitives.
enum EBlendMode : int {
  BLEND_COLORADD = 1,
  BLEND_COLORMUL = 0,
  BLEND_ALPHABLEND = 2,
  BLEND_ALPHAADD = 0,
  BLEND_ZWRITE = 4,
  BLEND_NOZWRITE = 0,
  BLEND_DEFAULT = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE,
};

// Primitive types of the batcher.
enum : int { ENG_PRIM_LINES = 2, ENG_PRIM_TRIPLES = 3, ENG_PRIM_QUADS = 4 };

// One input event as Input_GetEvent copies it out.
struct engInputRecord {
  int type = 0;  // 1 key down, 2 key up, 3 button down, 4 button up, 5 move, 6 wheel
  int key = 0;
  int flags = 0;
  int chr = 0;
  int wheel = 0;
  float x = 0.0f;
  float y = 0.0f;
};

enum : int {
  INPUT_KEYDOWN = 1,
  INPUT_KEYUP = 2,
  INPUT_MBUTTONDOWN = 3,
  INPUT_MBUTTONUP = 4,
  INPUT_MOUSEMOVE = 5,
  INPUT_MOUSEWHEEL = 6,
};

enum : int {
  INPUT_SHIFT = 0x01,
  INPUT_CTRL = 0x02,
  INPUT_ALT = 0x04,
  INPUT_CAPSLOCK = 0x08,
  INPUT_SCROLLLOCK = 0x10,
  INPUT_NUMLOCK = 0x20,
  INPUT_REPEAT = 0x40,
};
