/*
 * Keeps the program's SDL windows and one event queue that stands between SDL and the window
 * procedures. platPeekEvent refills the queue from SDL when it is empty and hands out one event at
 * a time, platDispatchEvent passes it to its window's procedure, and platDefaultProc turns Alt+F4
 * into a close and a close into Destroy. The queue, the window list and the warp observer are
 * process-wide statics without a lock, so the functions belong on one thread. Client positions go
 * through a mapping worked out afresh from the current window size.
 */
#include "platform/window/PlatWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/Utf16ToUtf8.h"
#include "platform/window/PlatEventTranslate.h"
#include "platform/window/PlatKeyMap.h"
#include "platform/window/PlatKeyboard.h"

// The logical size is what the program draws to; the SDL window may be larger in full screen. A
// close sets destroyed, but the record and its hidden SDL window remain until platDestroyWindow
// frees them.
struct platWindow {
  SDL_Window* sdl = nullptr;
  uint32_t id = 0;
  int logicalWidth = 0, logicalHeight = 0;
  bool windowed = true;
  bool destroyed = false;
  platWindowProc procedure;
};

namespace {

// Separate bits, so one byte of Queue::transitions can hold both: after a tap it is 3.
constexpr uint8_t kPressed = 1;
constexpr uint8_t kReleased = 2;

// quit is a flag and not a queued event, so it can be delivered after the events and two posts
// before it is taken give one Quit.
struct Queue {
  std::deque<platEvent> events;
  bool quit = false;
  // The transitions of each key taken in this input frame.
  std::array<uint8_t, 256> transitions{};
};

// kPressed or kReleased for a key or button transition, else 0.
uint8_t TransitionOf(const platEvent& event) {
  // The key indexes the 256 entries of Queue::transitions, so a key outside them must count as no
  // transition.
  if (event.key < 0 || event.key > 255) return 0;
  switch (event.type) {
    case platEventType::KeyDown:
    case platEventType::SysKeyDown:
      // An auto-repeat comes with previousDown set and changes nothing, so it is never held back.
      return event.previousDown ? 0 : kPressed;
    case platEventType::ButtonDown:
    case platEventType::ButtonDoubleClick:
      return kPressed;
    case platEventType::KeyUp:
    case platEventType::SysKeyUp:
    case platEventType::ButtonUp:
      return kReleased;
    default:
      return 0;
  }
}

// The event would undo a transition of its key in this input frame.
bool WaitsForNextFrame(const Queue& queue, const platEvent& event) {
  // For a tap within one frame, the press leaves 1 in the key's entry; the release is 2, its
  // opposite is 1, and 1 & 1 makes it wait. The test for 0 must come before the lookup, because an
  // event without a transition may carry a key outside the array.
  const uint8_t transition = TransitionOf(event);
  const uint8_t opposite = transition == kPressed ? kReleased : kPressed;
  return transition != 0 && (queue.transitions[size_t(event.key)] & opposite) != 0;
}

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

// Held through unique_ptr so that a platWindow keeps its address when the vector grows; callers
// and queued events store that raw pointer.
std::vector<std::unique_ptr<platWindow>>& Windows() {
  static std::vector<std::unique_ptr<platWindow>> windows;
  return windows;
}

std::function<void(int, int)>& WarpObserver() {
  static std::function<void(int, int)> observer;
  return observer;
}

// False from the moment a close has been handled, even though the SDL window still exists then.
bool Alive(platWindow* window) { return window && window->sdl && !window->destroyed; }

// Scale and offset of the logical screen inside the window's pixels.
struct Mapping {
  double scale = 1.0;
  int offsetX = 0, offsetY = 0;
};

// The smaller of the two ratios fits the whole logical screen, and half of what is left goes to
// each side. For 800×600 in a 1920×1080 window the ratios are 2.4 and 1.8, so the scale is 1.8,
// the picture 1440 wide, offsetX 240 and offsetY 0. A dead window or an empty size gives the
// identity, so the scale stays above zero for the division in platWindowToClient.
Mapping MappingOf(platWindow* window) {
  Mapping m;
  if (!Alive(window) || window->logicalWidth <= 0 || window->logicalHeight <= 0) return m;
  int w = 0, h = 0;
  SDL_GetWindowSize(window->sdl, &w, &h);
  if (w <= 0 || h <= 0 || (w == window->logicalWidth && h == window->logicalHeight)) return m;
  m.scale = std::min(static_cast<double>(w) / window->logicalWidth,
                     static_cast<double>(h) / window->logicalHeight);
  m.offsetX = static_cast<int>((w - window->logicalWidth * m.scale) / 2);
  m.offsetY = static_cast<int>((h - window->logicalHeight * m.scale) / 2);
  return m;
}

// The inverse of platWindowToClient, up to rounding: with scale 1.8 and offsetX 240, client x 400
// becomes 240 + 720 = 960.
void ClientToWindow(platWindow* window, int* x, int* y) {
  const Mapping m = MappingOf(window);
  *x = m.offsetX + static_cast<int>(*x * m.scale);
  *y = m.offsetY + static_cast<int>(*y * m.scale);
}

void Send(platWindow* window, const platEvent& event) {
  if (window && !window->destroyed && window->procedure) window->procedure(event);
}

// Video drivers whose desktop-wide mouse query answers a desktop position.
// The others answer the window's own mouse state to it, which a shift by the
// window's position would spoil.
bool HasDesktopMouseQuery() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  // The string_view makes this a comparison of the text; two char pointers would be compared by
  // address.
  for (std::string_view known : {"x11", "windows", "cocoa"})
    if (known == driver) return true;
  return false;
}

void FetchSystemEvents() {
  // Without video the queue still works for posted events.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  std::vector<SDL_Event> batch;
  SDL_Event e;
  while (SDL_PollEvent(&e)) batch.push_back(e);
  if (batch.empty()) return;
  // The batch is drained completely first, so the translation sees all events that arrived
  // together and not one at a time.
  for (platEvent& event : platTranslateSdlEvents(batch)) TheQueue().events.push_back(event);
}

}  // namespace

bool platStartVideo() {
  // Close requests come to the window as messages; the program decides.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // With this hint the click that gives the window the focus also arrives as a button event.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// SDL counts the starts of a subsystem, so each successful platStartVideo needs one call of this.
void platStopVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

const char* platLastError() { return SDL_GetError(); }

platWindow* platCreateWindow(const platWindowDesc& desc) {
  auto window = std::make_unique<platWindow>();
  window->logicalWidth = desc.width;
  window->logicalHeight = desc.height;
  // A parent forces windowed mode whatever the description asks for.
  window->windowed = desc.windowed || desc.parent;
  window->procedure = desc.procedure;
  Uint32 flags = SDL_WINDOW_SHOWN;
  // This flag keeps the desktop's resolution; the logical size is reached by scaling, not by
  // changing the display mode.
  if (!window->windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A host window cannot adopt an SDL window here, so an embedded engine
  // gets its own window at the host's origin.
  const int pos = desc.parent ? 0 : SDL_WINDOWPOS_CENTERED;
  window->sdl =
      SDL_CreateWindow(Utf16ToUtf8(desc.title).c_str(), pos, pos, desc.width, desc.height, flags);
  // Nothing has been registered yet, so on failure the unique_ptr simply frees the record.
  if (!window->sdl) return nullptr;
  window->id = SDL_GetWindowID(window->sdl);
  if (desc.icon) platSetWindowIcon(window.get(), desc.icon);
  SDL_StartTextInput();
  // A lock key may have been on before the window received its first event, so the toggles start
  // from SDL's modifier state.
  const SDL_Keymod mods = SDL_GetModState();
  platKeyboardSetToggles(mods & KMOD_CAPS, mods & KMOD_NUM, mods & KMOD_SCROLL);
  Windows().push_back(std::move(window));
  // The local pointer is empty after the move, so the address is read back from the list.
  return Windows().back().get();
}

void platDestroyWindow(platWindow* window) {
  auto& windows = Windows();
  auto it = std::find_if(windows.begin(), windows.end(),
                         [window](const auto& w) { return w.get() == window; });
  // The search compares addresses only; null or a pointer no longer in the list changes nothing,
  // not even the queue.
  if (it == windows.end()) return;
  if (window->sdl) SDL_DestroyWindow(window->sdl);
  windows.erase(it);
  // Nothing queued for it, nor its quit, may reach a later window.
  platClearEvents();
}

void platSetWindowTitle(platWindow* window, std::string_view utf8) {
  // A string_view need not end in a zero byte, which SDL requires, hence the copy.
  if (Alive(window)) SDL_SetWindowTitle(window->sdl, std::string(utf8).c_str());
}

void platSetWindowTitle(platWindow* window, std::u16string_view title) {
  platSetWindowTitle(window, std::string_view(Utf16ToUtf8(title)));
}

void platSetWindowIcon(platWindow* window, const char* fileName) {
  if (!Alive(window) || !fileName) return;
  SDL_Surface* icon = SDL_LoadBMP(fileName);
  if (!icon) return;
  SDL_SetWindowIcon(window->sdl, icon);
  // SDL keeps its own copy of the icon, so the surface can go at once.
  SDL_FreeSurface(icon);
}

void platSetWindowMode(platWindow* window, bool windowed, int width, int height) {
  if (!Alive(window)) return;
  window->logicalWidth = width;
  window->logicalHeight = height;
  window->windowed = windowed;
  if (windowed) {
    // Full screen is left first, so that the size and position apply to the ordinary window.
    SDL_SetWindowFullscreen(window->sdl, 0);
    SDL_SetWindowSize(window->sdl, width, height);
    SDL_SetWindowPosition(window->sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    // The SDL window takes the desktop's size here; width and height count only as the logical
    // size that MappingOf scales.
    SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

bool platIsWindowed(platWindow* window) { return window ? window->windowed : true; }

void platGetClientSize(platWindow* window, int* width, int* height) {
  *width = window ? window->logicalWidth : 0;
  *height = window ? window->logicalHeight : 0;
}

void platGetPresentRect(platWindow* window, int* x, int* y, int* width, int* height) {
  const Mapping m = MappingOf(window);
  *x = m.offsetX;
  *y = m.offsetY;
  *width = window ? static_cast<int>(window->logicalWidth * m.scale) : 0;
  *height = window ? static_cast<int>(window->logicalHeight * m.scale) : 0;
}

SDL_Window* platGetSdlWindow(platWindow* window) { return Alive(window) ? window->sdl : nullptr; }

void platSetFocus(platWindow* window) {
  if (Alive(window)) SDL_RaiseWindow(window->sdl);
}

void platRaiseWindow(platWindow* window) {
  if (!Alive(window)) return;
  SDL_ShowWindow(window->sdl);
  if (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window->sdl);
  SDL_RaiseWindow(window->sdl);
  // Refused by some window managers; raising is what counts then.
  (void)SDL_SetWindowInputFocus(window->sdl);
}

bool platPeekEvent(platEvent* event) {
  Queue& queue = TheQueue();
  // SDL is asked only when the queue is empty. An event held back at the front therefore also
  // leaves newer system events with SDL, and nothing overtakes it.
  if (queue.events.empty()) FetchSystemEvents();
  if (!queue.events.empty() && !WaitsForNextFrame(queue, queue.events.front())) {
    *event = queue.events.front();
    queue.events.pop_front();
    // Noted when the event is taken, not when it is queued, so the frame rule counts only what the
    // program has received.
    if (const uint8_t transition = TransitionOf(*event))
      queue.transitions[size_t(event->key)] |= transition;
    platKeyboardNoteEvent(*event);
    return true;
  }
  // Also reached while the front event is held back, so a quit does not wait for the next input
  // frame.
  if (queue.quit) {
    queue.quit = false;
    *event = platEvent{};
    event->type = platEventType::Quit;
    return true;
  }
  return false;
}

void platDispatchEvent(const platEvent& event) { Send(event.window, event); }

void platDefaultProc(const platEvent& event) {
  platWindow* window = event.window;
  if (!window || window->destroyed) return;
  if (event.type == platEventType::SysKeyDown && event.key == PLAT_VK_F4) {
    platEvent close;
    close.type = platEventType::SysCommand;
    close.window = window;
    close.command = PLAT_SC_CLOSE;
    // The close goes through the window's procedure instead of being carried out here, so the
    // procedure can refuse it or ask first.
    Send(window, close);
  } else if (event.type == platEventType::SysCommand && event.command == PLAT_SC_CLOSE) {
    if (window->sdl) SDL_HideWindow(window->sdl);
    platEvent destroy;
    destroy.type = platEventType::Destroy;
    destroy.window = window;
    // Sent while destroyed is still false, because Send passes nothing to a window marked
    // destroyed.
    Send(window, destroy);
    window->destroyed = true;
  }
}

void platPostQuit() { TheQueue().quit = true; }

void platPostEvent(platWindow* window, platEvent event) {
  event.window = window;
  // Goes behind the events already fetched but ahead of those SDL still holds.
  TheQueue().events.push_back(event);
}

void platStartInputFrame() { TheQueue().transitions.fill(0); }

void platClearEvents() {
  TheQueue().events.clear();
  TheQueue().quit = false;
  platStartInputFrame();
}

void platShowCursor(bool visible) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void platSetWaitCursor(bool wait) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  // One wait cursor for the run; clearing goes back to SDL's default arrow.
  static SDL_Cursor* const s_Wait = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
  // If the system cursor could not be created, a request to wait sets the arrow too.
  if (wait && s_Wait) {
    SDL_SetCursor(s_Wait);
  } else if (SDL_Cursor* arrow = SDL_GetDefaultCursor()) {
    SDL_SetCursor(arrow);
  }
}

void platSetCapture(platWindow* window) {
  // SDL's capture is global: the window only has to be alive, and platReleaseCapture needs none.
  if (Alive(window)) SDL_CaptureMouse(SDL_TRUE);
}

void platReleaseCapture() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_CaptureMouse(SDL_FALSE);
}

void platWarpCursor(platWindow* window, int x, int y) {
  // Called before the window is checked and before the mapping, so it gets client coordinates even
  // when no window exists.
  if (WarpObserver()) WarpObserver()(x, y);
  if (!Alive(window)) return;
  ClientToWindow(window, &x, &y);
  SDL_WarpMouseInWindow(window->sdl, x, y);
  // The motion the warp sends (and any older one not yet fetched) would
  // come after events already queued and pull the pointer back.
  SDL_FlushEvent(SDL_MOUSEMOTION);
}

void platSetCursorWarpObserver(std::function<void(int x, int y)> observer) {
  WarpObserver() = std::move(observer);
}

bool platGetCursorClientPos(platWindow* window, int* x, int* y) {
  *x = *y = 0;
  if (!Alive(window)) return false;
  if (HasDesktopMouseQuery()) {
    SDL_GetGlobalMouseState(x, y);
    // The desktop query gives screen pixels, so the window's position is taken off first; in the
    // other branch the position is already relative to the window.
    platScreenToClient(window, x, y);
  } else {
    SDL_GetMouseState(x, y);
    platWindowToClient(window, x, y);
  }
  return true;
}

bool platIsCursorOverClient(platWindow* window) {
  // SDL's focus is null when the pointer is over none of its windows; Alive guarantees a non-null
  // sdl, so that never matches.
  return Alive(window) && SDL_GetMouseFocus() == window->sdl;
}

void platScreenToClient(platWindow* window, int* x, int* y) {
  if (!Alive(window)) return;
  int left = 0, top = 0;
  // The position is in unscaled pixels, so it is subtracted before the scaling and, in
  // platClientToScreen, added after it. With the window at (100, 50) and scale 2 without bars,
  // screen (500, 250) becomes (400, 200) and then client (200, 100).
  SDL_GetWindowPosition(window->sdl, &left, &top);
  *x -= left;
  *y -= top;
  platWindowToClient(window, x, y);
}

void platClientToScreen(platWindow* window, int* x, int* y) {
  if (!Alive(window)) return;
  ClientToWindow(window, x, y);
  int left = 0, top = 0;
  SDL_GetWindowPosition(window->sdl, &left, &top);
  *x += left;
  *y += top;
}

platWindow* platFindWindow(uint32_t sdlWindowId) {
  for (const auto& w : Windows())
    if (w->id == sdlWindowId) return w.get();
  // The first window may already be marked destroyed; Send then drops what is addressed to it.
  return Windows().empty() ? nullptr : Windows().front().get();
}

void platWindowToClient(platWindow* window, int* x, int* y) {
  const Mapping m = MappingOf(window);
  // With offsetX 240 and scale 1.8, window x 239 gives -0.56: floor makes it -1, while a plain
  // cast would give 0, a position on the picture.
  if (m.scale == 1.0 && m.offsetX == 0 && m.offsetY == 0) return;
  // Floor, so positions on the left bar stay negative and get clamped.
  *x = static_cast<int>(std::floor((*x - m.offsetX) / m.scale));
  *y = static_cast<int>(std::floor((*y - m.offsetY) / m.scale));
}
