// Sound area of the engine object: the audio layer and the stream list.
#pragma once

struct engSoundArea {
  bool silent = false;
};
