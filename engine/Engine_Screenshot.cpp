// Screenshots: the back buffer saved as a JPEG file, by default under the
// first free "shot%03d.jpg" of the application folder.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/Engine_Impl.h"
#include "platform/gfx/TextureLoader.h"

void Engine_Impl::System_SaveScreenshot(const char* fileName) {
  if (!m_Graphics.device) return;
  const gfxSurface* backBuffer = m_Graphics.device->GetBackBuffer();
  if (fileName) {
    gfxSaveSurfaceToJpeg(fileName, backBuffer);
    return;
  }
  // The file is created exclusively, so an existing shot is never replaced.
  for (int number = 0; number < 1000; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "shot%03d.jpg", number);
    const std::string path = Resource_MakePath(name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return;
    }
    ::close(fd);
    if (!gfxSaveSurfaceToJpeg(path.c_str(), backBuffer)) std::remove(path.c_str());
    return;
  }
}
