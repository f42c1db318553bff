// How the controller starts its image preloader thread: the thread maker is
// replaceable so that a failed creation can be shown; the preload then runs
// on the caller.
#pragma once

#include <functional>
#include <thread>

// Makes the thread that runs work; throws std::system_error when no thread
// can be made.
extern std::function<std::thread(std::function<void()>)> g_StartPreloaderThread;
