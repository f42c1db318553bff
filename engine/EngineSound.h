// Sound area of the engine object: the audio layer and the stream list.
#pragma once

#include <list>
#include <memory>

#include "engine/EngineTypes.h"
#include "platform/audio/Mixer.h"

// A stream loaded by name plays from the file buffer that Resource_Load gave;
// the buffer lives until Stream_Free or the sound shutdown.
struct engStreamEntry {
  engStream stream = 0;
  void* data = nullptr;
};

struct engSoundArea {
  std::unique_ptr<audMixer> mixer;    // null: no sound at all
  bool silent = false;                // started on the no-sound device
  std::list<engStreamEntry> streams;  // newest first
};
