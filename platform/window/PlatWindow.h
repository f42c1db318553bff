// The program's one window over SDL2: creation and mode, the message queue
// feeding the window's procedure, cursor, capture and coordinate mapping.
// Coordinates are client pixels of the logical screen; in full screen the
// logical screen is scaled to the desktop, centred with bars.
#pragma once

#include <SDL2/SDL_video.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/window/PlatEvent.h"

struct platWindow;

using platWindowProc = std::function<void(const platEvent&)>;

struct platWindowDesc {
  std::u16string title;
  const char* icon = nullptr;     // a BMP file name, or null for the default icon
  int width = 800, height = 600;  // client size of the logical screen
  bool windowed = true;
  platWindow* parent = nullptr;  // the engine runs embedded in a host's loop
  platWindowProc procedure;
};

// Starts and stops the video system around the window's life.
[[nodiscard]] bool platStartVideo();
void platStopVideo();
// The video system's own text for its latest failure.
const char* platLastError();

// Windowed: the client is width × height, centred on the desktop. Full
// screen: the logical screen covers the desktop. Null on failure.
[[nodiscard]] platWindow* platCreateWindow(const platWindowDesc& desc);
void platDestroyWindow(platWindow* window);

void platSetWindowTitle(platWindow* window, std::string_view utf8);
void platSetWindowTitle(platWindow* window, std::u16string_view title);
void platSetWindowIcon(platWindow* window, const char* fileName);
// Switches between windowed and full screen, or resizes, at run time.
void platSetWindowMode(platWindow* window, bool windowed, int width, int height);
bool platIsWindowed(platWindow* window);
// The logical client size.
void platGetClientSize(platWindow* window, int* width, int* height);
// Where the logical screen lands in the window's own pixels.
void platGetPresentRect(platWindow* window, int* x, int* y, int* width, int* height);
SDL_Window* platGetSdlWindow(platWindow* window);
void platSetFocus(platWindow* window);
// Shows the window, restores it when minimised, brings it to the front and
// gives it the keyboard focus (another start of the program asked for it).
void platRaiseWindow(platWindow* window);

// Message queue. Takes the oldest waiting event (synthetic ones first, then
// the system's); a posted quit comes once nothing else waits. The keyboard
// state follows each key and button event as it is taken.
// Input frames: between two platStartInputFrame calls each key and button
// goes down and up at most once, in the order it did: a press or release
// that would undo a transition of its key taken in this frame (the release
// of a tap, a press after a release) waits, with every event after it, for
// the next frame; a posted quit does not wait for them.
[[nodiscard]] bool platPeekEvent(platEvent* event);
// Begins the next input frame (after each frame of the program, and when the
// window loses the focus): the events that waited come out.
void platStartInputFrame();
// Hands the event to its window's procedure.
void platDispatchEvent(const platEvent& event);
// Default handling: Alt+F4 asks for close; close destroys the window, which
// the procedure hears as Destroy.
void platDefaultProc(const platEvent& event);
void platPostQuit();
// Queues a synthetic event for the window (tests and the layer itself).
void platPostEvent(platWindow* window, platEvent event);
// Drops every waiting event and a posted quit; a new input frame begins.
void platClearEvents();

// Cursor.
void platShowCursor(bool visible);
// The system's wait cursor while busy; false puts the arrow back.
void platSetWaitCursor(bool wait);
void platSetCapture(platWindow* window);
void platReleaseCapture();
// Moves the system cursor to a client position.
void platWarpCursor(platWindow* window, int x, int y);
// Observes every cursor move the program asks for (tests).
void platSetCursorWarpObserver(std::function<void(int x, int y)> observer);
// The cursor in client pixels: the desktop position mapped into the window,
// or the window's own mouse state on a video driver without a desktop query.
[[nodiscard]] bool platGetCursorClientPos(platWindow* window, int* x, int* y);
// The cursor is over the window's client area and no other window is on top.
bool platIsCursorOverClient(platWindow* window);
void platScreenToClient(platWindow* window, int* x, int* y);
void platClientToScreen(platWindow* window, int* x, int* y);

// Used by the event translation: the window with an SDL window id (or the
// first window), and window pixels to client pixels.
platWindow* platFindWindow(uint32_t sdlWindowId);
void platWindowToClient(platWindow* window, int* x, int* y);
