// A sound reference of the description files that also plays itself: a
// looping sound on one channel, or a one-shot sound played after a random
// wait, once or again after every wait.
#pragma once

#include <optional>
#include <string>

#include "xml/XmlBinding.h"

// What a self-playing sound reference needs of the program's sound service.
// The sound manager installs itself (SetSoundDescPlayer); with none installed
// nothing plays.
class ISoundDescPlayer {
 public:
  virtual ~ISoundDescPlayer() = default;
  // Plays a named sound at the current player's sound volume: the channel
  // (0 or -1 when none was given), or nothing when there is no current player.
  [[nodiscard]] virtual std::optional<int> PlayAtPlayerVolume(const std::string& name,
                                                              bool loop) = 0;
  // Fades the channel out when asked and a current player's volume gives the
  // fade its start; otherwise silences and stops it at once.
  virtual void EndChannel(int channel, bool fade) = 0;
  virtual bool IsChannelPlaying(int channel) = 0;
};

// Installs the service every TSoundDesc plays through; null removes it.
void SetSoundDescPlayer(ISoundDescPlayer* player);

struct TSoundDesc {
  std::string name;
  bool loop = false;
  float period_min = 0.0f;
  float period_max = 0.0f;
  int loop_channel = -1;
  // Seconds until the next one-shot play; others read a value above 0 as busy.
  float countdown = 0.0f;
  bool period = false;
  bool active = true;
  int one_shot_channel = -1;
  bool started = false;
  // Set by Start while the armed one-shot has not been tried yet, so a caller
  // waiting for the sound to finish does not move on before it played.
  bool one_shot_pending = false;

  bool operator==(const TSoundDesc&) const = default;

  static void BindMembers(MemberTiXmlBinding<TSoundDesc>& b) {
    b.Optional("name", &TSoundDesc::name);
    b.Optional("loop", &TSoundDesc::loop);
    b.Optional("period", &TSoundDesc::period);
    b.Optional("period_min", &TSoundDesc::period_min);
    b.Optional("period_max", &TSoundDesc::period_max);
  }

  // Starts the looping channel, or arms the one-shot play.
  void Start();
  // Counts down and plays a due one-shot; nothing for a looping sound.
  void Update(float dt);
  // Ends the looping channel, faded or at once.
  void Stop(bool fade);
  // Ends the last one-shot channel, faded or at once.
  void StopOneShot(bool fade);
  // True while an armed one-shot waits for its play or its channel plays.
  bool IsOneShotPlaying() const;
};

// Value at which a stopped looping sound parks its countdown.
inline constexpr float kSoundStoppedCountdown = 500000.0f;
