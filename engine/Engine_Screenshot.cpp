// Screenshots: the back buffer saved as a JPEG file, by default the next
// "shot%03d.jpg" of the application folder.
#include <cstdio>
#include <string>

#include "engine/Engine_Impl.h"
#include "platform/gfx/TextureLoader.h"

void Engine_Impl::System_SaveScreenshot(const char* fileName) {
  std::string path;
  if (fileName) {
    path = fileName;
  } else {
    // The count of existing shots, not the first free number.
    int count = 0;
    for (const char* f = Resource_EnumFiles("shot???.jpg"); f; f = Resource_EnumFiles()) ++count;
    char name[32];
    std::snprintf(name, sizeof name, "shot%03d.jpg", count);
    const char* full = Resource_MakePath(name);
    path = full ? full : name;
  }
  if (!m_Graphics.device) return;
  gfxSaveSurfaceToJpeg(path.c_str(), m_Graphics.device->GetBackBuffer());
}
