#include "app/LoaderThread.h"

#include <utility>

#include "world/ControllerState.h"

std::atomic<bool> g_SceneLoaded{false};
CLoaderThread g_LoaderThread;

CLoaderThread::~CLoaderThread() { Stop(); }

void CLoaderThread::Start(std::function<void()> work) {
  Stop();
  m_Cancel.store(false, std::memory_order_release);
  g_SceneLoadCancel.store(false, std::memory_order_release);
  m_Thread = std::thread(std::move(work));
}

void CLoaderThread::Join() {
  if (m_Thread.joinable()) m_Thread.join();
}

void CLoaderThread::Stop() {
  RequestCancel();
  Join();
}

void CLoaderThread::RequestCancel() {
  m_Cancel.store(true, std::memory_order_release);
  g_SceneLoadCancel.store(true, std::memory_order_release);
}
