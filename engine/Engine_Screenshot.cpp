// Screenshots: the back buffer saved as a JPEG file, by default under the
// first free "shot%03d.jpg" of the application folder. A shot that cannot be
// written is reported as an engine error.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Engine_Impl.h"
#include "platform/gfx/TextureLoader.h"

bool Engine_Impl::Screenshot_Write(const char* fileName) {
  if (!fileName) return false;
  if (!m_Graphics.device) {
    PostError("Can't save screenshot %s: no D3D device", fileName);
    return false;
  }
  errno = 0;
  if (gfxSaveSurfaceToJpeg(fileName, m_Graphics.device->GetBackBuffer())) return true;
  PostError("Can't save screenshot %s: %s", fileName,
            errno ? std::strerror(errno) : "the image could not be encoded");
  return false;
}

void Engine_Impl::System_SaveScreenshot(const char* fileName) {
  if (!m_Graphics.device) return;
  if (fileName) {
    (void)Screenshot_Write(fileName);  // a failed write is posted with its reason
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
      PostError("Can't save screenshot %s: %s", path.c_str(), std::strerror(errno));
      return;
    }
    ::close(fd);
    if (!Screenshot_Write(path.c_str())) std::remove(path.c_str());
    return;
  }
  PostError("Can't save screenshot: shot000.jpg to shot999.jpg are all taken");
}
