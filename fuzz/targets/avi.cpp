// AVI files as the game shows them: the file is opened from the data folder,
// played, a few pictures are decoded into the texture and drawn, the play
// runs past the end and starts again at the first picture (a seek back),
// survives a device loss, and the file is closed.
#include <span>
#include <string>

#include "media/AVIObject.h"
#include "platform/files/DataRoot.h"
#include "support/FuzzEngine.h"
#include "support/FuzzFolder.h"
#include "support/FuzzTarget.h"

namespace {

constexpr const char* kPath = "Data/Movies/fuzz.avi";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEngine::Install();
  SetDataRoot(FuzzFolder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile(kPath, std::span<const uint8_t>(data, size));
  CAVIObject video;
  video.loop = true;
  if (!video.Open(std::string(kPath))) return 0;
  video.Play();
  // 40 ms steps, then one far past the end: that update finds no picture and
  // the next starts at 0 again.
  for (float dt : {0.04f, 0.04f, 0.04f, 0.04f, 1e4f, 0.0f, 0.04f}) {
    video.Update(dt);
    video.Render(200);
  }
  video.OnDeviceLost();
  video.Update(0.04f);
  video.Render(255);
  video.Stop();
  return 0;
}
