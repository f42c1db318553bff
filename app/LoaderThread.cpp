#include "app/LoaderThread.h"

#include <utility>

std::atomic<bool> g_SceneLoaded{false};
CLoaderThread g_LoaderThread;

CLoaderThread::~CLoaderThread() { Stop(); }

void CLoaderThread::Start(std::function<void()> work) {
  Stop();
  m_Cancel.store(false, std::memory_order_release);
  m_Thread = std::thread(std::move(work));
}

void CLoaderThread::Join() {
  if (m_Thread.joinable()) m_Thread.join();
}

void CLoaderThread::Stop() {
  RequestCancel();
  Join();
}
