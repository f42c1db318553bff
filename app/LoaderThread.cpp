/*
 * Holds at most one worker thread, and stops the old one before starting another.
 */
#include "app/LoaderThread.h"

#include <utility>

std::atomic<bool> g_SceneLoaded{false};
CLoaderThread g_LoaderThread;

CLoaderThread::~CLoaderThread() { Stop(); }

void CLoaderThread::Start(std::function<void(std::stop_token)> work) {
  Stop();
  // A stop request can't be taken back, so without a fresh source the new work would start already
  // cancelled.
  m_Stop = std::stop_source();
  m_Thread = std::thread(std::move(work), m_Stop.get_token());
}

void CLoaderThread::Start(std::function<void()> work) {
  Start([work = std::move(work)](std::stop_token) { work(); });
}

void CLoaderThread::Join() {
  if (m_Thread.joinable()) m_Thread.join();
}

void CLoaderThread::Stop() {
  RequestCancel();
  Join();
}
