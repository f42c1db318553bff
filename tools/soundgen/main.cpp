// soundgen: synthesises the bundled sound effects (WAV) and music (Ogg
// Vorbis) through libsndfile.
//
//   soundgen OUT_DIR
//
// writes OUT_DIR/Sounds/*.wav and OUT_DIR/Music/*.ogg. Every sample comes
// from fixed formulas and a fixed-seed generator, and the Ogg stream serial
// (which libsndfile draws from the clock) is set to a constant afterwards, so
// two runs give the same bytes.
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// A small generator of our own, so noise is the same on every library.
struct Noise {
  uint32_t state = 0x2545F491u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state) / 2147483648.0f - 1.0f;
  }
};

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A soft plucked tone: a few harmonics under an exponential decay.
void AddPluck(Samples& out, double start, double hz, double length, float gain) {
  const size_t first = size_t(start * kRate);
  const size_t count = size_t(length * kRate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = double(i) / kRate;
    const double attack = std::min(1.0, t / 0.006);
    const double env = attack * std::exp(-t * 3.2);
    const double w = 2.0 * kPi * hz * t;
    const double v = std::sin(w) + 0.35 * std::sin(2 * w) * std::exp(-t * 6) +
                     0.12 * std::sin(3 * w) * std::exp(-t * 9);
    out[first + i] += float(v * env) * gain;
  }
}

// A warm pad: detuned sines that swell in and out.
void AddPad(Samples& out, double start, double hz, double length, float gain) {
  const size_t first = size_t(start * kRate);
  const size_t count = size_t(length * kRate);
  for (size_t i = 0; i < count && first + i < out.size(); ++i) {
    const double t = double(i) / kRate;
    const double env = std::sin(kPi * t / length);
    const double v = std::sin(2 * kPi * hz * t) + 0.6 * std::sin(2 * kPi * hz * 1.003 * t) +
                     0.25 * std::sin(2 * kPi * hz * 2.001 * t);
    out[first + i] += float(v * env * env) * gain;
  }
}

void Normalise(Samples& s, float peak) {
  float top = 0.0f;
  for (float v : s) top = std::max(top, std::fabs(v));
  if (top <= 0.0f) return;
  for (float& v : s) v *= peak / top;
}

// A gentle feedback echo, which makes the synthesised tones sit in a room.
void Echo(Samples& s, double delay, float feedback) {
  const size_t d = size_t(delay * kRate);
  for (size_t i = d; i < s.size(); ++i) s[i] += s[i - d] * feedback;
}

// Music: a chord progression of pads under a pentatonic arpeggio.
Samples Music(const std::array<int, 4>& roots, double beat, int bars, int seedShift) {
  const double barLength = beat * 8;
  Samples out(size_t(barLength * bars * kRate + kRate), 0.0f);
  static constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16};
  Noise noise;
  noise.state += uint32_t(seedShift);
  for (int bar = 0; bar < bars; ++bar) {
    const int root = roots[size_t(bar % 4)];
    const double t0 = bar * barLength;
    for (int interval : {0, 7, 16})
      AddPad(out, t0, NoteHz(root - 12 + interval), barLength + 0.6, 0.10f);
    for (int step = 0; step < 8; ++step) {
      const int pick = int((noise.Next() + 1.0f) * 3.99f);
      const int note = root + 12 + kScale[(step * 3 + pick) % 8];
      AddPluck(out, t0 + step * beat, NoteHz(note), 1.6, step % 4 == 0 ? 0.32f : 0.22f);
    }
    AddPluck(out, t0, NoteHz(root - 24), 2.5, 0.35f);
  }
  Echo(out, beat * 1.5, 0.28f);
  Normalise(out, 0.7f);
  return out;
}

Samples Chime(const std::vector<int>& notes, double step, double tail) {
  Samples out(size_t((step * double(notes.size()) + tail) * kRate), 0.0f);
  for (size_t i = 0; i < notes.size(); ++i)
    AddPluck(out, step * double(i), NoteHz(notes[i]), tail, 0.5f);
  Echo(out, 0.11, 0.25f);
  Normalise(out, 0.8f);
  return out;
}

// A short wooden knock: filtered noise with a fast decay over a low tone.
Samples Knock(double hz, double length) {
  Samples out(size_t(length * kRate), 0.0f);
  Noise noise;
  float low = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    low += (noise.Next() - low) * 0.25f;
    out[i] = float((0.6 * std::sin(2 * kPi * hz * t) + 0.5 * low) * std::exp(-t * 38.0));
  }
  Normalise(out, 0.75f);
  return out;
}

Samples Rustle(double length) {
  Samples out(size_t(length * kRate), 0.0f);
  Noise noise;
  float band = 0.0f, slow = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    band += (noise.Next() - band) * 0.5f;
    slow += (band - slow) * 0.05f;
    out[i] = float((band - slow) * std::sin(kPi * t / length));
  }
  Normalise(out, 0.5f);
  return out;
}

// A dull refusal: a low square-ish tone that falls and fades.
Samples Buzz(double hz, double length) {
  Samples out(size_t(length * kRate), 0.0f);
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    phase += 2 * kPi * hz * (1.0 - 0.3 * t / length) / kRate;
    const double tone = std::tanh(3.0 * std::sin(phase));
    out[i] = float(tone * std::exp(-t * 6.0));
  }
  Normalise(out, 0.6f);
  return out;
}

// A kettle's whistle: a high tone that swells, wavers and breathes.
Samples Whistle(double hz, double length) {
  Samples out(size_t(length * kRate), 0.0f);
  Noise noise;
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    phase += 2 * kPi * hz * (1.0 + 0.01 * std::sin(2 * kPi * 6.0 * t)) / kRate;
    const double swell = std::min(1.0, t / 0.4) * std::min(1.0, (length - t) / 0.2);
    out[i] = float((0.8 * std::sin(phase) + 0.15 * noise.Next()) * swell);
  }
  Normalise(out, 0.5f);
  return out;
}

// A wooden ratchet: a run of short knocks on a pawl, each a little higher.
Samples Ratchet(int clicks, double gap) {
  Samples out(size_t((gap * clicks + 0.15) * kRate), 0.0f);
  for (int c = 0; c < clicks; ++c) {
    const Samples knock = Knock(520.0 + 30.0 * c, 0.06);
    const size_t at = size_t(gap * c * kRate);
    for (size_t i = 0; i < knock.size() && at + i < out.size(); ++i) out[at + i] += knock[i];
  }
  Normalise(out, 0.7f);
  return out;
}

// A wall clock: a high tick and a lower tock, a second apart each.
Samples TickTock(int beats) {
  Samples out(size_t((beats + 0.2) * kRate), 0.0f);
  for (int b = 0; b < beats; ++b) {
    const Samples knock = Knock(b % 2 ? 1500.0 : 1900.0, 0.05);
    const size_t at = size_t(b * kRate);
    for (size_t i = 0; i < knock.size() && at + i < out.size(); ++i) out[at + i] += knock[i];
  }
  Normalise(out, 0.4f);
  return out;
}

// A hearth's crackle: sharp pops at uneven gaps over a soft hiss of flame.
Samples Crackle(double length) {
  Samples out(size_t(length * kRate), 0.0f);
  Noise noise;
  float hiss = 0.0f;
  double next = 0.0, popStart = -1.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    const float n = noise.Next();
    hiss += (n - hiss) * 0.3f;
    if (t >= next) {
      popStart = t;
      next = t + 0.05 + 0.25 * (0.5 + 0.5 * double(noise.Next()));
    }
    const double pop = popStart >= 0.0 ? std::exp(-(t - popStart) * 220.0) : 0.0;
    out[i] = float(0.15 * hiss * std::sin(kPi * t / length) + n * pop);
  }
  Normalise(out, 0.45f);
  return out;
}

// A brew bubbling: short rising blips at uneven gaps over a low simmer.
Samples Bubble(double length) {
  Samples out(size_t(length * kRate), 0.0f);
  Noise noise;
  float simmer = 0.0f;
  double next = 0.0, blipStart = -1.0, blipHz = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    if (t >= next) {
      blipStart = t;
      blipHz = 180.0 + 120.0 * (noise.Next() + 1.0);
      next = t + 0.06 + 0.05 * (noise.Next() + 1.0);
    }
    simmer += (noise.Next() - simmer) * 0.02f;
    const double age = t - blipStart;
    const double blip =
        std::sin(2 * kPi * blipHz * (1.0 + 4.0 * age) * age) * std::exp(-age * 40.0);
    const double fade = std::min(1.0, (length - t) / 0.15);
    out[i] = float((0.8 * blip + 0.6 * simmer) * fade);
  }
  Normalise(out, 0.6f);
  return out;
}

// Steam hissing from a wet fire: bright noise that bursts in and dies away.
Samples Hiss(double length) {
  Samples out(size_t(length * kRate), 0.0f);
  Noise noise;
  float low = 0.0f;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    const float n = noise.Next();
    low += (n - low) * 0.3f;
    const double swell = std::min(1.0, t / 0.03) * std::exp(-t * 3.0);
    out[i] = float((n - low) * swell);
  }
  Normalise(out, 0.5f);
  return out;
}

// A wet glass rim humming: partials of whole cycles in the length, so the
// sound loops without a seam, with a slow shimmer of the same period.
Samples Hum(double hz, double length) {
  Samples out(size_t(length * kRate), 0.0f);
  const double base = std::round(hz * length) / length;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    const double shimmer = 1.0 + 0.2 * std::sin(2 * kPi * t * 4.0 / length);
    out[i] = float(shimmer *
                   (0.6 * std::sin(2 * kPi * base * t) + 0.25 * std::sin(2 * kPi * 2.0 * base * t) +
                    0.12 * std::sin(2 * kPi * 3.0 * base * t)));
  }
  Normalise(out, 0.4f);
  return out;
}

bool Write(const std::filesystem::path& path, const Samples& s, int format) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    std::fprintf(stderr, "soundgen: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS) {
    double quality = 0.35;
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  }
  const bool written = sf_write_float(file, s.data(), sf_count_t(s.size())) == sf_count_t(s.size());
  return sf_close(file) == 0 && written;
}

uint32_t OggCrc(const uint8_t* data, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= uint32_t(data[i]) << 24;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// Puts a fixed serial into every page of the Ogg file and refreshes the checksums.
bool FixOggSerial(const std::filesystem::path& path, uint32_t serial) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  in.close();
  size_t pos = 0;
  while (pos + 27 <= bytes.size()) {
    uint8_t* page = &bytes[pos];
    if (page[0] != 'O' || page[1] != 'g' || page[2] != 'g' || page[3] != 'S') return false;
    const size_t segments = page[26];
    if (pos + 27 + segments > bytes.size()) return false;
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += page[27 + i];
    if (pos + length > bytes.size()) return false;
    for (int i = 0; i < 4; ++i) page[14 + i] = uint8_t(serial >> (8 * i));
    for (int i = 0; i < 4; ++i) page[22 + i] = 0;
    const uint32_t crc = OggCrc(page, length);
    for (int i = 0; i < 4; ++i) page[22 + i] = uint8_t(crc >> (8 * i));
    pos += length;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return pos == bytes.size() && bool(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  std::filesystem::create_directories(root / "Sounds");
  std::filesystem::create_directories(root / "Music");
  constexpr int kWav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;

  bool ok = true;
  ok &= Write(root / "Sounds/button_over.wav", Knock(880, 0.08), kWav);
  ok &= Write(root / "Sounds/button_press.wav", Knock(440, 0.16), kWav);
  ok &= Write(root / "Sounds/game_start.wav", Chime({67, 71, 74, 79}, 0.12, 1.4), kWav);
  ok &= Write(root / "Sounds/change_profile.wav", Chime({72, 76}, 0.1, 0.9), kWav);
  ok &= Write(root / "Sounds/dialog_open.wav", Rustle(0.35), kWav);
  ok &= Write(root / "Sounds/dialog_close.wav", Rustle(0.2), kWav);
  ok &= Write(root / "Sounds/click_nothing.wav", Knock(300, 0.1), kWav);

  struct Track {
    const char* name;
    std::array<int, 4> roots;
    double beat;
    int bars;
  };
  // Menu: F major, unhurried; intro: D minor turning to F; story: A minor.
  const Track tracks[] = {{"menu_theme", {65, 62, 58, 60}, 0.42, 8},
                          {"intro_theme", {62, 58, 65, 60}, 0.5, 5},
                          {"story_theme", {57, 53, 60, 55}, 0.48, 4}};
  for (const Track& track : tracks) {
    const std::filesystem::path path = root / "Music" / (std::string(track.name) + ".ogg");
    ok &= Write(path, Music(track.roots, track.beat, track.bars, track.roots[0]), kOgg);
    ok &= FixOggSerial(path, 0x41445645u);
  }
  // The village: object sounds and its two tracks (workshop: C major, garden: G major).
  ok &= Write(root / "Sounds/obj_pick.wav", Chime({84, 88}, 0.06, 0.5), kWav);
  ok &= Write(root / "Sounds/obj_open.wav", Rustle(0.45), kWav);
  ok &= Write(root / "Sounds/obj_bell.wav", Chime({79, 86, 91}, 0.04, 1.6), kWav);
  // Each voice of the village's conversations as a speech begins: the old
  // lantern-maker low and slow, his apprentice quick and high, the cat's
  // soft purr.
  ok &= Write(root / "Sounds/talk_lanternmaker.wav", Chime({50, 55, 57}, 0.12, 0.7), kWav);
  ok &= Write(root / "Sounds/talk_apprentice.wav", Chime({74, 79, 76}, 0.06, 0.45), kWav);
  ok &= Write(root / "Sounds/talk_cat.wav", Ratchet(12, 0.035), kWav);
  // A soft two-note chime as a hint pops up.
  ok &= Write(root / "Sounds/hint_activate.wav", Chime({76, 83}, 0.09, 1.1), kWav);
  // A listed object found: a quick rising arpeggio; one made by a combination
  // rings a fuller chord above it.
  ok &= Write(root / "Sounds/find_object.wav", Chime({79, 84, 88}, 0.05, 0.7), kWav);
  ok &= Write(root / "Sounds/find_composite_object.wav", Chime({72, 79, 84, 88, 91}, 0.05, 1.0),
              kWav);
  // The inventory: an item lands in the strip, two items become one, a pair
  // that does not fit buzzes low, a scene object opens its note; the
  // workshop's kettle whistles when it boils.
  ok &= Write(root / "Sounds/to_inventory_obj.wav", Chime({76, 81}, 0.05, 0.45), kWav);
  ok &= Write(root / "Sounds/combine_inv_objs.wav", Chime({67, 74, 79, 86}, 0.07, 1.2), kWav);
  ok &= Write(root / "Sounds/wrong_combine.wav", Buzz(110, 0.35), kWav);
  ok &= Write(root / "Sounds/active_obj_click_dialog.wav", Rustle(0.3), kWav);
  ok &= Write(root / "Sounds/kettle_whistle.wav", Whistle(1760, 1.4), kWav);
  // The workshop's background: the wall clock's ticking, the hearth's crackle.
  ok &= Write(root / "Sounds/clock_tick.wav", TickTock(3), kWav);
  ok &= Write(root / "Sounds/fire_crackle.wav", Crackle(2.0), kWav);
  // An item used on a scene object: a bright settling pair; an item the
  // object does not want: a short low buzz, shorter than a wrong pair's.
  ok &= Write(root / "Sounds/use_inv_obj.wav", Chime({74, 81}, 0.06, 0.6), kWav);
  ok &= Write(root / "Sounds/wrong_use_inv_obj.wav", Buzz(98, 0.25), kWav);
  // The loft's puzzles: a dial's or a link's click as it turns, and a chime
  // when a dial or link shows the picture it needs.
  ok &= Write(root / "Sounds/puzzle_click.wav", Knock(660, 0.1), kWav);
  ok &= Write(root / "Sounds/puzzle_chime.wav", Chime({84, 88, 91}, 0.05, 0.9), kWav);
  // The music box's five bells, a pentatonic scale from C; the boiler's
  // bubbling for a right ingredient and its hiss for a wrong one.
  const int bells[] = {72, 74, 76, 79, 81};
  for (int i = 0; i < 5; ++i)
    ok &= Write(root / ("Sounds/musicbox_bell_" + std::to_string(i) + ".wav"),
                Chime({bells[i]}, 0.0, 1.2), kWav);
  ok &= Write(root / "Sounds/boiler_bubble.wav", Bubble(0.9), kWav);
  ok &= Write(root / "Sounds/boiler_hiss.wav", Hiss(0.8), kWav);
  const Track village[] = {{"workshop_theme", {60, 57, 65, 67}, 0.46, 6},
                           {"garden_theme", {67, 64, 60, 62}, 0.4, 6}};
  for (const Track& track : village) {
    const std::filesystem::path path = root / "Music" / (std::string(track.name) + ".ogg");
    ok &= Write(path, Music(track.roots, track.beat, track.bars, track.roots[0]), kOgg);
    ok &= FixOggSerial(path, 0x41445645u);
  }
  // The match-3 board: a tile taken rings like glass, a tile aimed at ticks
  // softly, a tile chosen clicks; the board turns on a wooden ratchet.
  ok &= Write(root / "Sounds/accepted_counter.wav", Chime({88, 95}, 0.03, 0.5), kWav);
  ok &= Write(root / "Sounds/over_counter.wav", Knock(1320, 0.05), kWav);
  ok &= Write(root / "Sounds/select_counter.wav", Knock(660, 0.09), kWav);
  ok &= Write(root / "Sounds/rotate_field.wav", Ratchet(8, 0.07), kWav);
  // The fair's boards: a board opens on a rising lantern chord, a new game
  // type rustles in with two notes, the won artefact flies off on a bright
  // fanfare of bells.
  ok &= Write(root / "Sounds/level_start.wav", Chime({67, 71, 74, 79}, 0.08, 1.2), kWav);
  ok &= Write(root / "Sounds/change_game_type.wav", Chime({72, 77}, 0.07, 0.6), kWav);
  ok &= Write(root / "Sounds/end_level_artefact.wav", Chime({79, 83, 86, 91, 95}, 0.06, 1.6), kWav);
  // The boards' bonus items: the firework and the powder keg crackle, the
  // skyrocket whistles off, the prism rings, the kaleidoscope tumbles its
  // notes; an item that reaches nothing knocks dully and stays.
  ok &= Write(root / "Sounds/bomb_explode.wav", Crackle(0.7), kWav);
  ok &= Write(root / "Sounds/rocket_explode.wav", Whistle(1200, 0.5), kWav);
  ok &= Write(root / "Sounds/tri_explode.wav", Chime({84, 88, 91, 96}, 0.03, 0.7), kWav);
  ok &= Write(root / "Sounds/color_random.wav", Chime({72, 79, 76, 84, 81}, 0.04, 0.5), kWav);
  ok &= Write(root / "Sounds/give_artefact.wav", Knock(200, 0.18), kWav);
  // The rose window hums while a glass ring is held (looped).
  ok &= Write(root / "Sounds/rose_hum.wav", Hum(523.25, 1.0), kWav);
  // The door of beams: a rod turned an eighth clicks on a short ratchet; a
  // rod laid down knocks softly on the oak.
  ok &= Write(root / "Sounds/beams_turn.wav", Ratchet(3, 0.05), kWav);
  ok &= Write(root / "Sounds/beams_place.wav", Knock(330, 0.12), kWav);
  // The music lock: each key sounds its own bell tone, rising from the sun
  // to the leaf; a wrong code buzzes low.
  for (int key = 1; key <= 5; ++key)
    ok &= Write(root / ("Sounds/keypad_tone_" + std::to_string(key) + ".wav"),
                Chime({67 + 2 * key}, 0.05, 0.6), kWav);
  ok &= Write(root / "Sounds/keypad_buzz.wav", Buzz(110, 0.5), kWav);
  // The loft's bar gate: a low wooden knock as a bar lands, the latch
  // clacking open; the card pairs: a card's flick as it turns, a soft rising
  // pair of notes as a matched pair leaves the table.
  ok &= Write(root / "Sounds/gate_knock.wav", Knock(150, 0.3), kWav);
  ok &= Write(root / "Sounds/gate_latch.wav", Ratchet(3, 0.09), kWav);
  ok &= Write(root / "Sounds/card_flip.wav", Rustle(0.12), kWav);
  ok &= Write(root / "Sounds/card_vanish.wav", Chime({84, 91}, 0.06, 0.5), kWav);
  // Two match-3 tiles changing places: a short glassy clink, two high notes
  // almost together.
  ok &= Write(root / "Sounds/swap_counter.wav", Chime({93, 100}, 0.015, 0.25), kWav);
  // The workroom's route board: a token taps as it is chosen and slides
  // along its groove; the sea chest's keys clink into a keyhole and rattle
  // as one flies back; the lantern glasses chime as two trade places.
  ok &= Write(root / "Sounds/route_tap.wav", Knock(880, 0.06), kWav);
  ok &= Write(root / "Sounds/route_slide.wav", Rustle(0.35), kWav);
  ok &= Write(root / "Sounds/key_clink.wav", Chime({96, 100}, 0.02, 0.3), kWav);
  ok &= Write(root / "Sounds/key_rattle.wav", Ratchet(6, 0.04), kWav);
  ok &= Write(root / "Sounds/glass_chime.wav", Chime({84, 88, 91}, 0.05, 0.9), kWav);
  // The hoist's crank creaks on its ratchet; the dropped basket thuds.
  ok &= Write(root / "Sounds/lift_creak.wav", Ratchet(4, 0.08), kWav);
  ok &= Write(root / "Sounds/lift_thud.wav", Knock(90, 0.3), kWav);
  // The type case's wooden letters clack as two change places, and a spelled
  // word chimes; a glass tile slides on its groove; a festival card flicks.
  ok &= Write(root / "Sounds/letter_clack.wav", Knock(520, 0.08), kWav);
  ok &= Write(root / "Sounds/letter_chime.wav", Chime({76, 79, 84}, 0.06, 0.8), kWav);
  ok &= Write(root / "Sounds/tile_slide.wav", Rustle(0.2), kWav);
  ok &= Write(root / "Sounds/memory_flip.wav", Rustle(0.1), kWav);
  // Every mini-game's operation: a short, quiet wooden tick.
  ok &= Write(root / "Sounds/mini_games_operations.wav", Knock(660, 0.04), kWav);
  // A jigsaw piece clicks home.
  ok &= Write(root / "Sounds/jigsaw_click.wav", Knock(1400, 0.05), kWav);
  // A purchase at the workbench or the garden shop: coins; an artefact rings on.
  ok &= Write(root / "Sounds/buy_shop.wav", Chime({76, 79, 84}, 0.05, 0.5), kWav);
  ok &= Write(root / "Sounds/buy_shop_artefact.wav", Chime({67, 74, 79, 86}, 0.08, 1.1), kWav);
  return ok ? 0 : 1;
}
