/*
 * Checks the engine's sound calls in three states: no mixer, a mixer without a device, and a mixer
 * that the test drives itself. In the last one StartWithDevice comes first and Pull then mixes a
 * chosen number of frames, so playback, slides and ends are measured in frames instead of real
 * time. Sounds come from memory or, in the derived fixture, through resource hooks that count the
 * buffers lent out and given back. Checks look at the engine's answers, the mixer's own records
 * and the mixed samples.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "engine/Engine_Impl.h"
#include "support/SoundFixtures.h"

namespace {

// The mixing rate, also used for most test sounds, so that at pitch 1 one source frame makes one
// output frame and one second is 44100 frames.
constexpr int kRate = 44100;

class EngineSoundTest : public ::testing::Test {
 protected:
  void SetUp() override { engine = GetEngineInterface(ENGINE_VERSION); }
  // Sound goes down while the engine still exists, so stream buffers can go back through its
  // hooks. It also runs after tests that shut down themselves or never started a mixer, so
  // Sound_Shutdown has to bear being repeated.
  void TearDown() override {
    engine->Sound_Shutdown();
    engine->Interface_Release();
  }
  // The library loaded on a working device that nobody pulls from: the
  // test mixes by hand.
  audMixer& StartWithDevice() {
    engine->m_Sound.mixer = std::make_unique<audMixer>();
    EXPECT_TRUE(engine->m_Sound.mixer->Init(0, kRate));
    // Sound_Startup is bypassed here, so this flag is set by hand; in the silent state effect and
    // stream loads would only answer the dummy handle 1.
    engine->m_Sound.silent = false;
    // The mixer is new and has to be given the volumes held in m_System.
    engine->Sound_ApplyVolumes();
    return *engine->m_Sound.mixer;
  }
  // Mixes the next frames and returns them as interleaved stereo: frame i has its left sample at 2
  // * i and its right one at 2 * i + 1. Playback and slides advance by the same count. A mixer
  // must exist, so StartWithDevice has to run first.
  std::vector<float> Pull(int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    engine->m_Sound.mixer->Mix(out.data(), frames);
    return out;
  }
  template <typename T>
  static uint32_t Size(const T& bytes) {
    return static_cast<uint32_t>(bytes.size());
  }

  Engine_Impl* engine = nullptr;
  // A constant level makes expected output easy to derive: 16384 / 32768 is 0.5 in each of the
  // 2000 frames.
  const Bytes wav = MakeWav16(std::vector<int16_t>(2000, 16384), 1, kRate);
  const Bytes mod = MakeMod();
};

// Every operation's answer when no library is loaded, and when it is loaded
// on the no-sound device (handle 1 is the silent loads' dummy).
struct Answers {
  // The value 1 in effectLoad also tells ExpectAnswers that the engine is silent, which changes
  // what it expects of a missing file and of Stream_Play.
  engEffect effectLoad, effectLoadResource;
  engStream streamLoad;
  int volume, amplify, musicLength, instrumentVolume, channelVolume;
  float length, position;
};

// Runs the sound calls against handle 1, which stands for no real sound, and compares the answers
// with the given state. The music handle is separate because a silent engine still loads real
// music, whose getters give real values.
void ExpectAnswers(Engine_Impl* e, const Answers& a, const Bytes& wav, engMusic music) {
  EXPECT_EQ(e->Effect_Load(wav.data(), static_cast<uint32_t>(wav.size())), a.effectLoad);
  // A silent engine answers 1 even for a file that isn't there, so the dummy is returned without
  // the file being needed.
  EXPECT_EQ(e->Effect_Load("missing.wav"), a.effectLoad == 1 ? 1u : 0u);
  EXPECT_EQ(e->Effect_LoadResource("missing.wav"), a.effectLoadResource);
  EXPECT_EQ(e->Stream_Load(wav.data(), static_cast<uint32_t>(wav.size())), a.streamLoad);
  EXPECT_EQ(e->Effect_Play(1), 0u);
  EXPECT_EQ(e->Effect_PlayWithParams(1, 50, 0, 1.0f, true), 0u);
  EXPECT_EQ(e->Effect_PlayLooped(1, true, 50, false), 0u);
  // Unlike the effect calls above, a silent engine hands the stream's own handle back as its
  // channel.
  EXPECT_EQ(e->Stream_Play(1, false, 100), a.effectLoad == 1 ? 1u : 0u);
  EXPECT_EQ(e->Music_GetAmplify(music), a.amplify);
  EXPECT_EQ(e->Music_GetLength(music), a.musicLength);
  EXPECT_EQ(e->Music_GetInstrumentVolume(music, 0), a.instrumentVolume);
  EXPECT_EQ(e->Music_GetChannelVolume(music, 0), a.channelVolume);
  EXPECT_EQ(e->Channel_GetVolume(1), a.volume);
  EXPECT_FALSE(e->Channel_IsPlaying(1));
  EXPECT_FALSE(e->Channel_IsSliding(1));
  EXPECT_FLOAT_EQ(e->Channel_GetLength(1), a.length);
  EXPECT_FLOAT_EQ(e->Channel_GetPosition(1), a.position);
  // A value no answer would give, to show that a failed position query leaves the caller's
  // variable alone.
  int order = 7, row = 7;
  EXPECT_EQ(e->Music_GetPosition(1, &order, &row), false);
  EXPECT_EQ(order, 7);
  // None of these may fail on a dead handle.
  e->Effect_Free(1);
  e->Effect_Release(1);
  e->Music_Free(1);
  e->Music_SetAmplify(1, 10);
  e->Music_SetPosition(1, 0, 0);
  e->Music_SetInstrumentVolume(1, 0, 10);
  e->Music_SetChannelVolume(1, 0, 10);
  e->Stream_Free(1);
  e->Channel_SetPanning(1, 10);
  e->Channel_SetVolume(1, 10);
  e->Channel_SetPitch(1, 2.0f);
  e->Channel_Pause(1);
  e->Channel_Resume(1);
  e->Channel_Rewind(1);
  e->Channel_Stop(1);
  e->Channel_SetPosition(1, 0.5f);
  e->Channel_SlideTo(1, 0.5f, 10);
  e->Channel_PauseAll();
  e->Channel_ResumeAll();
  e->Channel_StopAll();
}

TEST_F(EngineSoundTest, WithoutSoundEveryOperationAnswersNothing) {
  engine->m_System.useSound = false;
  // Startup succeeds without a mixer: sound that is switched off is not an error.
  ASSERT_TRUE(engine->Sound_Startup());
  EXPECT_EQ(engine->m_Sound.mixer, nullptr);
  EXPECT_EQ(engine->Music_Load(mod.data(), Size(mod)), 0u);
  EXPECT_EQ(engine->Music_Play(1, true, 100, 0, 0), 0u);
  // Loads and plays answer 0, while the getters answer -1, so "no sound" can be told from a real
  // volume of 0.
  ExpectAnswers(engine, Answers{0, 0, 0, -1, -1, -1, -1, -1, -1.0f, -1.0f}, wav, 1);
}

TEST_F(EngineSoundTest, WithoutADeviceTheGameRunsSilent) {
  ASSERT_TRUE(engine->Sound_Startup());  // ctest's dummy driver opens no device
  ASSERT_NE(engine->m_Sound.mixer, nullptr);
  EXPECT_TRUE(engine->m_Sound.silent);
  // Music has no silent shortcut: it loads on the no-sound device.
  const engMusic music = engine->Music_Load(mod.data(), Size(mod));
  // Real handles stay above 1, so music can't be mistaken for the dummy.
  EXPECT_GT(music, 1u);
  EXPECT_EQ(engine->Music_Play(music, true, 70, 1, 3), music);
  EXPECT_TRUE(engine->Channel_IsPlaying(music));
  // The dummy channel has volume 0 here instead of -1, since a mixer exists. The music answers are
  // the module's own: amplify 50, two orders, and 100 for instrument and channel volume.
  ExpectAnswers(engine, Answers{1, 1, 1, 0, 50, 2, 100, 100, -1.0f, -1.0f}, wav, music);
  EXPECT_TRUE(engine->m_Sound.streams.empty());
}

TEST_F(EngineSoundTest, VolumeStatesReachTheMixer) {
  audMixer& mixer = StartWithDevice();
  engine->m_System.fxVolume = 40;
  engine->m_System.musicVolume = 30;
  engine->m_System.streamVolume = 20;
  engine->Sound_ApplyVolumes();
  EXPECT_EQ(mixer.GlobalVolume(audVolumeKind::Sample), 40);
  EXPECT_EQ(mixer.GlobalVolume(audVolumeKind::Music), 30);
  EXPECT_EQ(mixer.GlobalVolume(audVolumeKind::Stream), 20);
  const engChannel channel = engine->Effect_Play(engine->Effect_Load(wav.data(), Size(wav)));
  // The constant 0.5 at an effect volume of 40 percent gives 0.2; the music and stream volumes
  // must not touch it.
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f * 0.4f);
  engine->Channel_Stop(channel);
}

TEST_F(EngineSoundTest, CompressedEffectsBecomeSamplesOfTheirOwnShape) {
  audMixer& mixer = StartWithDevice();
  std::vector<float> mono(3000);
  // A sawtooth from 0 to 0.2475 that repeats after 100 samples, so neighbouring samples differ and
  // a shift or a swap of channels shows.
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = static_cast<float>(i % 100) / 400.0f;
  struct Case {
    const char* name;
    int format;
    int chans;
  };
  for (const Case& c : {Case{"flac mono", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1},
                        Case{"flac stereo", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2},
                        Case{"ogg mono", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1}}) {
    SCOPED_TRACE(c.name);
    const Bytes file = EncodeSound(mono, c.chans, 22050, c.format);
    const engEffect effect = engine->Effect_Load(file.data(), Size(file));
    ASSERT_GT(effect, 1u);
    audSampleInfo info;
    ASSERT_TRUE(mixer.SampleGetInfo(effect, &info));
    EXPECT_EQ(info.chans, static_cast<uint32_t>(c.chans));
    EXPECT_EQ(info.freq, 22050u);
    // Both shapes give 6000 bytes, because stereo reads the same 3000 samples as 1500 left and
    // right pairs.
    EXPECT_EQ(info.length, 2u * 3000);  // 16-bit, every decoded frame
    EXPECT_EQ(info.max, 4u);
    EXPECT_EQ(info.flags & AUD_SAMPLE_OVER_VOL, AUD_SAMPLE_OVER_VOL);
    // FLAC is lossless and can be compared sample by sample; Vorbis is not, so only its shape is
    // checked.
    if (c.format & SF_FORMAT_FLAC) {
      // Pitch 2 plays the 22050 Hz sound at 44100 Hz, the mixing rate, so output frame i is source
      // frame i without anything in between.
      const engChannel channel = engine->Effect_PlayWithParams(effect, 100, 0, 2.0f, false);
      const auto out = Pull(100);
      for (int i : {0, 1, 37}) EXPECT_NEAR(out[2 * i], mono[i * c.chans], 1.0 / 32768) << i;
      engine->Channel_Stop(channel);
    }
    engine->Effect_Free(effect);
  }
  const Bytes junk(500, 7);
  EXPECT_EQ(engine->Effect_Load(junk.data(), Size(junk)), 0u);
  EXPECT_STREQ(engine->System_GetErrorText(),
               "Can't create sound effect (memory): not a sound that decodes");
}

TEST_F(EngineSoundTest, CompressedEffectsDecodeAsFarAsTheirDataGoes) {
  audMixer& mixer = StartWithDevice();
  // The file really holds 3000 samples; the header is changed below to claim far more.
  Bytes flac =
      EncodeSound(std::vector<float>(3000, 0.25f), 1, 22050, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  // The highest byte changed below is number 25.
  ASSERT_GT(flac.size(), 26u);
  ASSERT_EQ(std::string(flac.begin(), flac.begin() + 4), "fLaC");
  // The stream information claims 1.2 billion samples (36 bits from byte 21
  // on, after the rate, channels and sample size).
  const uint64_t claimed = 1200000000;
  // The upper half of byte 21 belongs to the sample size and is kept; the lower half takes the top
  // four bits of the count, which are 0 here because 1200000000 is below 2^32.
  flac[21] = static_cast<unsigned char>((flac[21] & 0xF0) | (claimed >> 32));
  // The low 32 bits follow with the highest byte first: 1200000000 is 0x47868C00, so bytes 22 to
  // 25 become 47, 86, 8C and 00.
  for (int i = 0; i < 4; ++i) flac[22 + i] = static_cast<unsigned char>(claimed >> (24 - 8 * i));
  const engEffect effect = engine->Effect_Load(flac.data(), Size(flac));
  ASSERT_GT(effect, 1u);
  audSampleInfo info;
  ASSERT_TRUE(mixer.SampleGetInfo(effect, &info));
  // The length comes from what was decoded, 3000 samples of two bytes, and not from the claim,
  // which would ask for 2.4 billion bytes.
  EXPECT_EQ(info.length, 2u * 3000);
  engine->Effect_Free(effect);
}

TEST_F(EngineSoundTest, EffectsPlayWithTheirParametersAndCap) {
  audMixer& mixer = StartWithDevice();
  const engEffect effect = engine->Effect_Load(wav.data(), Size(wav));
  ASSERT_GT(effect, 1u);

  const engChannel channel = engine->Effect_PlayWithParams(effect, 60, -40, 1.5f, true);
  uint32_t freq = 0, volume = 0;
  int pan = 0;
  ASSERT_TRUE(mixer.ChannelGetAttributes(channel, &freq, &volume, &pan));
  // The sound's own 44100 Hz times the pitch of 1.5.
  EXPECT_EQ(freq, 66150u);
  EXPECT_EQ(volume, 60u);
  EXPECT_EQ(pan, -40);
  audChannelInfo info;
  ASSERT_TRUE(mixer.ChannelGetInfo(channel, &info));
  EXPECT_EQ(info.flags & AUD_SAMPLE_LOOP, AUD_SAMPLE_LOOP);
  EXPECT_TRUE(engine->Channel_IsPlaying(channel));

  // Four playbacks at most; a fifth takes over the quietest unless only new
  // ones are wanted.
  std::vector<engChannel> more;
  // The last argument asks for new playbacks only. With the one at volume 60 these three fill the
  // four places, so the next such call gets 0.
  for (int i = 0; i < 3; ++i) more.push_back(engine->Effect_PlayLooped(effect, false, 90, true));
  EXPECT_TRUE(std::all_of(more.begin(), more.end(), [](engChannel c) { return c != 0; }));
  EXPECT_EQ(engine->Effect_PlayLooped(effect, false, 90, true), 0u);
  // Effect_Play may take over a place, so it succeeds where the call above was refused.
  const engChannel fifth = engine->Effect_Play(effect);
  EXPECT_NE(fifth, 0u);
  EXPECT_FALSE(engine->Channel_IsPlaying(channel));  // volume 60 was the quietest
  EXPECT_EQ(engine->Channel_GetVolume(more[0]), 90);
}

TEST_F(EngineSoundTest, ChannelOperations) {
  audMixer& mixer = StartWithDevice();
  // One second of a ramp, so the position in the sound can be heard in the level.
  const auto ramp = Ramp(kRate, 1);
  const Bytes second = MakeWav16(ramp, 1, kRate);
  const engChannel channel = engine->Effect_Play(engine->Effect_Load(second.data(), Size(second)));
  ASSERT_NE(channel, 0u);

  engine->Channel_SetVolume(channel, 30);
  EXPECT_EQ(engine->Channel_GetVolume(channel), 30);
  engine->Channel_SetPanning(channel, 25);
  engine->Channel_SetPitch(channel, 0.5f);
  uint32_t freq = 0, volume = 0;
  int pan = 0;
  ASSERT_TRUE(mixer.ChannelGetAttributes(channel, &freq, &volume, &pan));
  EXPECT_EQ(freq, 22050u);
  EXPECT_EQ(volume, 30u);
  EXPECT_EQ(pan, 25);

  // Length counts seconds at the sound's own rate: 44100 frames stay 1.0 although the pitch was
  // just halved.
  EXPECT_FLOAT_EQ(engine->Channel_GetLength(channel), 1.0f);
  engine->Channel_SetPosition(channel, 0.25f);
  EXPECT_FLOAT_EQ(engine->Channel_GetPosition(channel), 0.25f);
  engine->Channel_Pause(channel);
  EXPECT_FALSE(engine->Channel_IsPlaying(channel));
  engine->Channel_Resume(channel);
  EXPECT_TRUE(engine->Channel_IsPlaying(channel));
  engine->Channel_Rewind(channel);
  EXPECT_FLOAT_EQ(engine->Channel_GetPosition(channel), 0.0f);

  // Pitch -1 leaves the frequency; 0.5 s slides over 22050 frames.
  engine->Channel_SlideTo(channel, 0.5f, 0, -101, -1.0f);
  EXPECT_TRUE(engine->Channel_IsSliding(channel));
  // A pan of -101 is outside the range and leaves the panning as it is, so volume is the one thing
  // that slides.
  EXPECT_EQ(mixer.ChannelIsSliding(channel), AUD_SLIDE_VOL);
  // 21000 frames fall short of the 22050 the slide lasts; the next 1100 bring the count to 22100
  // and end it.
  Pull(21000);
  EXPECT_TRUE(engine->Channel_IsSliding(channel));
  Pull(1100);
  EXPECT_FALSE(engine->Channel_IsSliding(channel));
  EXPECT_EQ(engine->Channel_GetVolume(channel), 0);
  ASSERT_TRUE(mixer.ChannelGetAttributes(channel, &freq, nullptr, nullptr));
  EXPECT_EQ(freq, 22050u);
  // A slide of zero seconds takes effect at once, without any mixing, and pitch 1 returns to the
  // sound's own 44100 Hz.
  engine->Channel_SlideTo(channel, 0.0f, 100, -101, 1.0f);
  ASSERT_TRUE(mixer.ChannelGetAttributes(channel, &freq, &volume, nullptr));
  EXPECT_EQ(freq, 44100u);
  EXPECT_EQ(volume, 100u);

  // Pausing everything stops the output and not the single channels, so the channel still counts
  // as playing while silence is mixed.
  engine->Channel_PauseAll();
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.0f);
  EXPECT_TRUE(engine->Channel_IsPlaying(channel));
  engine->Channel_ResumeAll();
  EXPECT_NE(Pull(1)[0], 0.0f);
  engine->Channel_StopAll();
  EXPECT_FALSE(engine->Channel_IsPlaying(channel));
  engine->Channel_Resume(channel);  // the output runs again after stop-all
  EXPECT_NE(Pull(1)[0], 0.0f);
}

TEST_F(EngineSoundTest, OneShotsEndAndLoopsGoOnForWavAndOgg) {
  StartWithDevice();
  constexpr int kFrames = 4410;  // 0.1 s of a 441 Hz tone
  std::vector<float> tone(kFrames);
  // One period takes 100 frames, so any pull of 100 frames or more holds a full swing close to
  // 0.5.
  for (int i = 0; i < kFrames; ++i) tone[size_t(i)] = 0.5f * std::sin(6.2831853f * i / 100.0f);
  std::vector<int16_t> pcm(kFrames);
  for (int i = 0; i < kFrames; ++i) pcm[size_t(i)] = int16_t(tone[size_t(i)] * 32767.0f);
  struct Case {
    const char* name;
    Bytes file;
  };
  const Case cases[] = {{"wav", MakeWav16(pcm, 1, kRate)},
                        {"ogg", EncodeSound(tone, 1, kRate, SF_FORMAT_OGG | SF_FORMAT_VORBIS)}};
  // The loudest sample of either channel, without its sign. The tests ask for 0.4 instead of 0.5
  // to leave room for what Vorbis changes.
  auto peak = [](const std::vector<float>& out) {
    float p = 0.0f;
    for (float v : out) p = std::max(p, std::abs(v));
    return p;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engEffect effect = engine->Effect_Load(c.file.data(), Size(c.file));
    ASSERT_GT(effect, 1u);
    const engChannel once = engine->Effect_Play(effect);
    EXPECT_TRUE(engine->Channel_IsPlaying(once));
    // All frames but the last: the one-shot has to be playing still and end with exactly the next
    // frame, for a decoded Ogg as for a WAV.
    EXPECT_GT(peak(Pull(kFrames - 1)), 0.4f);
    EXPECT_TRUE(engine->Channel_IsPlaying(once));
    Pull(1);
    EXPECT_FALSE(engine->Channel_IsPlaying(once));
    EXPECT_EQ(peak(Pull(500)), 0.0f);

    const engChannel looped = engine->Effect_PlayWithParams(effect, 100, 0, 1.0f, true);
    // Three full lengths, after which a sound that doesn't loop would long have ended.
    Pull(3 * kFrames);
    EXPECT_TRUE(engine->Channel_IsPlaying(looped));
    EXPECT_GT(peak(Pull(200)), 0.4f);
    engine->Channel_Stop(looped);
    EXPECT_FALSE(engine->Channel_IsPlaying(looped));
    EXPECT_EQ(peak(Pull(200)), 0.0f);
    engine->Effect_Free(effect);
  }
}

TEST_F(EngineSoundTest, VolumeAndPanShapeTheMixedSamples) {
  StartWithDevice();
  const engEffect effect = engine->Effect_Load(wav.data(), Size(wav));  // a constant 0.5
  struct Case {
    int volume, pan;
    float left, right;
  };
  // Volume scales both sides and pan lowers the far side only. For volume 20 and pan 50, 0.5 * 0.2
  // gives 0.1 on the right, and half of that, 0.05, on the left.
  const Case cases[] = {{100, 0, 0.5f, 0.5f},
                        {50, -100, 0.25f, 0.0f},
                        {50, 100, 0.0f, 0.25f},
                        {20, 50, 0.05f, 0.1f},
                        {0, 0, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    const engChannel channel = engine->Effect_PlayWithParams(effect, c.volume, c.pan, 1.0f, false);
    auto out = Pull(2);
    EXPECT_NEAR(out[2], c.left, 1e-6f);
    EXPECT_NEAR(out[3], c.right, 1e-6f);
    // The channel operations change the next samples.
    engine->Channel_SetVolume(channel, 100);
    engine->Channel_SetPanning(channel, -50);
    out = Pull(1);
    // Volume 100 and pan -50 keep the left side at the full 0.5 and halve the right one, whatever
    // the case began with.
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);
    EXPECT_NEAR(out[1], 0.25f, 1e-6f);
    engine->Channel_Stop(channel);
  }
}

TEST_F(EngineSoundTest, HalfSecondSlideLastsHalfASecondOfMixedAudio) {
  StartWithDevice();
  const Bytes second = MakeWav16(std::vector<int16_t>(kRate, 16384), 1, kRate);
  const engEffect effect = engine->Effect_Load(second.data(), Size(second));
  const engChannel channel = engine->Effect_PlayWithParams(effect, 100, 0, 1.0f, true);
  engine->Channel_SlideTo(channel, 0.5f, 0, -101, -1.0f);
  const auto out = Pull(kRate / 2);  // 22050 frames: 500 ms
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  // Half of the 22050 frames are mixed, so half of the 0.5 is left; at frame 5512, a quarter of
  // the way, it is 0.375. One percent of volume is 0.005 here, so the tolerance is little more
  // than one such step.
  EXPECT_NEAR(out[2 * 11025], 0.25f, 0.007f);
  EXPECT_NEAR(out[2 * 5512], 0.375f, 0.007f);
  EXPECT_LT(out[2 * (kRate / 2 - 1)], 0.007f);
  // The level may stay the same from frame to frame but never rise; the assertion stops at the
  // first frame that does.
  for (int i = 1; i < kRate / 2; ++i) ASSERT_LE(out[2 * i], out[2 * (i - 1)]) << i;
  EXPECT_FALSE(engine->Channel_IsSliding(channel));
  EXPECT_EQ(engine->Channel_GetVolume(channel), 0);
  EXPECT_EQ(Pull(1)[0], 0.0f);
  // Sliding to volume 0 silences the channel but doesn't stop it.
  EXPECT_TRUE(engine->Channel_IsPlaying(channel));

  // Not over a moment before the half second.
  engine->Channel_SetVolume(channel, 100);
  engine->Channel_SlideTo(channel, 0.5f, 0, -101, -1.0f);
  // 300 frames before the end about 1.4 percent of the volume is left, so the slide is still on
  // and the sample above 0.
  Pull(kRate / 2 - 300);
  EXPECT_TRUE(engine->Channel_IsSliding(channel));
  EXPECT_GT(Pull(1)[0], 0.0f);
}

TEST_F(EngineSoundTest, MusicLoadsFromMemoryAndPlaysFromAnOrder) {
  StartWithDevice();
  const engMusic music = engine->Music_Load(mod.data(), Size(mod));
  ASSERT_NE(music, 0u);
  EXPECT_EQ(engine->Music_GetLength(music), 2);
  // Music plays under its own handle, so the same number serves the Music and the Channel calls.
  EXPECT_EQ(engine->Music_Play(music, true, 80, 1, 5), music);
  int order = -1, row = -1;
  ASSERT_TRUE(engine->Music_GetPosition(music, &order, &row));
  EXPECT_EQ(order, 1);
  EXPECT_EQ(row, 5);
  EXPECT_TRUE(engine->Channel_IsPlaying(music));
  EXPECT_EQ(engine->Channel_GetVolume(music), 80);
  // -1 keeps the current order and row, with the new volume.
  EXPECT_EQ(engine->Music_Play(music, false, 40, -1, -1), music);
  ASSERT_TRUE(engine->Music_GetPosition(music, &order, &row));
  EXPECT_EQ(order, 1);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(engine->Channel_GetVolume(music), 40);
  engine->Music_SetPosition(music, 0, 9);
  ASSERT_TRUE(engine->Music_GetPosition(music, &order, &row));
  EXPECT_EQ(order, 0);
  EXPECT_EQ(row, 9);

  engine->Music_SetAmplify(music, 70);
  EXPECT_EQ(engine->Music_GetAmplify(music), 70);
  engine->Music_SetChannelVolume(music, 2, 20);
  EXPECT_EQ(engine->Music_GetChannelVolume(music, 2), 20);
  engine->Music_SetInstrumentVolume(music, 0, 0);
  EXPECT_EQ(engine->Music_GetInstrumentVolume(music, 0), 0);
  // A channel number the module doesn't have answers -1, as does the length of music that has been
  // freed.
  EXPECT_EQ(engine->Music_GetChannelVolume(music, 9), -1);
  engine->Music_Free(music);
  EXPECT_EQ(engine->Music_GetLength(music), -1);

  const Bytes junk(400, 3);
  EXPECT_EQ(engine->Music_Load(junk.data(), Size(junk)), 0u);
  EXPECT_STREQ(engine->System_GetErrorText(), "Can't load music (memory): not a tracker module that reads");
}

TEST_F(EngineSoundTest, StreamsFromMemoryKeepNoBuffer) {
  StartWithDevice();
  const engStream stream = engine->Stream_Load(wav.data(), Size(wav));
  ASSERT_GT(stream, 1u);
  // The list records buffers the engine has to give back, and these bytes belong to the caller.
  EXPECT_TRUE(engine->m_Sound.streams.empty());
  EXPECT_EQ(engine->Stream_Play(stream, true, 50), stream);
  EXPECT_TRUE(engine->Channel_IsPlaying(stream));
  // The constant 0.5 at stream volume 50.
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.25f);
  engine->Stream_Free(stream);
  EXPECT_FALSE(engine->Channel_IsPlaying(stream));

  const Bytes junk(300, 9);
  EXPECT_EQ(engine->Stream_Load(junk.data(), Size(junk)), 0u);
  EXPECT_STREQ(engine->System_GetErrorText(), "Can't load stream (memory): not a sound that decodes");
}

TEST_F(EngineSoundTest, ShutdownUnloadsTheLibrary) {
  StartWithDevice();
  const engEffect effect = engine->Effect_Load(wav.data(), Size(wav));
  ASSERT_NE(effect, 0u);
  engine->Sound_Shutdown();
  EXPECT_EQ(engine->m_Sound.mixer, nullptr);
  // The handle outlives its mixer in the caller's hands; using it must give the answers of an
  // engine without sound.
  EXPECT_EQ(engine->Effect_Play(effect), 0u);
  EXPECT_FLOAT_EQ(engine->Channel_GetLength(effect), -1.0f);
}

// Files served by the resource hooks; every buffer given out is counted
// back in.
std::map<std::string, Bytes> g_Files;
// Buffers lent out and not yet returned, by address. An empty map at the end of a test means that
// nothing leaked.
std::map<void*, std::string> g_Lent;
int g_Freed = 0;

// Lends a fresh copy for each load, so every buffer has its own address to be tracked by. A name
// not in g_Files gives null, which stands for a missing file.
void* LoadHook(const char* name, uint32_t* size) {
  auto it = g_Files.find(name);
  if (it == g_Files.end()) return nullptr;
  void* copy = std::malloc(it->second.size());
  std::memcpy(copy, it->second.data(), it->second.size());
  if (size) *size = static_cast<uint32_t>(it->second.size());
  g_Lent[copy] = name;
  return copy;
}

void FreeHook(void* data) {
  if (!data) return;
  // Erasing fails to find the entry if the pointer was never lent or was given back before, so a
  // double free fails the test.
  EXPECT_EQ(g_Lent.erase(data), 1u);
  ++g_Freed;
  std::free(data);
}

class EngineSoundResourceTest : public EngineSoundTest {
 protected:
  void SetUp() override {
    EngineSoundTest::SetUp();
    // The maps and the counter are globals that outlive a test, so they are filled or cleared
    // anew; this also drops files a test has added.
    g_Files = {{"a.wav", wav}, {"b.wav", wav}, {"m.mod", mod}};
    g_Lent.clear();
    g_Freed = 0;
    engine->System_SetLoadHook(STATE_RESOURCE_LOAD_FUNC, LoadHook);
    engine->System_SetFreeHook(STATE_RESOURCE_FREE_FUNC, FreeHook);
  }
};

TEST_F(EngineSoundResourceTest, StreamBuffersLiveUntilFreedOrShutdown) {
  StartWithDevice();
  const engStream a = engine->Stream_Load("a.wav");
  const engStream b = engine->Stream_Load("b.wav");
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  ASSERT_EQ(engine->m_Sound.streams.size(), 2u);
  EXPECT_EQ(engine->m_Sound.streams.front().stream, b);  // newest first
  // A stream loaded by name goes on reading from its buffer, so the load itself must not give it
  // back.
  EXPECT_EQ(g_Freed, 0);
  EXPECT_EQ(engine->Stream_Play(a, true, 100), a);
  Pull(100);
  engine->Stream_Free(a);
  EXPECT_EQ(g_Freed, 1);
  ASSERT_EQ(engine->m_Sound.streams.size(), 1u);
  EXPECT_EQ(engine->m_Sound.streams.front().stream, b);
  // The stream that was never freed returns its buffer here, which brings the count to 2.
  engine->Sound_Shutdown();
  EXPECT_EQ(g_Freed, 2);
  EXPECT_TRUE(g_Lent.empty());
}

TEST_F(EngineSoundResourceTest, StreamFreeGivesBackOnlyTheBuffersItRead) {
  StartWithDevice();
  const engStream fromMemory = engine->Stream_Load(wav.data(), Size(wav));
  const engStream byName = engine->Stream_Load("a.wav");
  const engStream kept = engine->Stream_Load("b.wav");
  ASSERT_NE(fromMemory, 0u);
  ASSERT_NE(byName, 0u);
  EXPECT_EQ(engine->Stream_Play(fromMemory, true, 100), fromMemory);
  engine->Stream_Free(fromMemory);  // the caller's bytes: nothing to give back
  EXPECT_EQ(g_Freed, 0);
  EXPECT_FALSE(engine->Channel_IsPlaying(fromMemory));
  engine->Stream_Free(byName);
  EXPECT_EQ(g_Freed, 1);
  // Repeated, zero and unknown handles are ignored, and the count stays at 1.
  engine->Stream_Free(byName);  // already gone
  engine->Stream_Free(0);
  engine->Stream_Free(12345);
  EXPECT_EQ(g_Freed, 1);
  EXPECT_EQ(g_Lent.size(), 1u);  // b.wav still plays from its buffer
  EXPECT_EQ(engine->Stream_Play(kept, false, 100), kept);
  EXPECT_NE(Pull(1)[0], 0.0f);
  engine->Stream_Free(kept);
  EXPECT_TRUE(g_Lent.empty());

  // A silent engine's dummy stream owns no buffer either.
  engine->Sound_Shutdown();
  // A real startup finds no device here, unlike StartWithDevice, so the engine becomes silent.
  ASSERT_TRUE(engine->Sound_Startup());
  ASSERT_TRUE(engine->m_Sound.silent);
  EXPECT_EQ(engine->Stream_Load("a.wav"), 1u);
  engine->Stream_Free(1);
  // Still the two buffers of byName and kept: neither the silent load nor freeing its dummy handle
  // moved the count.
  EXPECT_EQ(g_Freed, 2);
  EXPECT_TRUE(g_Lent.empty());
}

TEST_F(EngineSoundResourceTest, LoadsByNameGiveTheirBuffersBack) {
  StartWithDevice();
  EXPECT_NE(engine->Effect_Load("a.wav"), 0u);
  EXPECT_NE(engine->Effect_LoadResource("b.wav"), 0u);
  EXPECT_NE(engine->Music_Load("m.mod"), 0u);
  EXPECT_EQ(engine->Effect_LoadResource("none.wav"), 0u);
  // Effects and music keep nothing of the file after loading, so three good loads return three
  // buffers, and the missing one had none to return.
  EXPECT_EQ(g_Freed, 3);
  EXPECT_TRUE(g_Lent.empty());

  // Effect_LoadResource allows ten playbacks and takes over none.
  const engEffect effect = engine->Effect_LoadResource("a.wav");
  for (int i = 0; i < 10; ++i) EXPECT_NE(engine->Effect_PlayLooped(effect, true, 50, false), 0u);
  // Taking over a place is allowed by this call, yet the eleventh playback is refused, because the
  // limit here was set by the loader without takeover.
  EXPECT_EQ(engine->Effect_PlayLooped(effect, true, 50, false), 0u);
}

// A sound refused by name says which file and why, whichever loader read it.
TEST_F(EngineSoundResourceTest, RefusedSoundsAreToldByName) {
  StartWithDevice();
  g_Files["bad.wav"] = Bytes(100, 7);
  // The loads are wrapped in functions so that each runs in the loop, just before its error text
  // is read and before the next one replaces it.
  const struct {
    std::function<bool()> load;
    const char* told;
  } cases[] = {
      {[&] { return engine->Effect_Load("bad.wav") != 0; },
       "Can't create sound effect bad.wav: not a sound that decodes"},
      {[&] { return engine->Effect_LoadResource("bad.wav") != 0; },
       "Can't create sound effect bad.wav: not a plain sample"},
      {[&] { return engine->Stream_Load("bad.wav") != 0; },
       "Can't load stream bad.wav: not a sound that decodes"},
      {[&] { return engine->Music_Load("bad.wav") != 0; },
       "Can't load music bad.wav: not a tracker module that reads"},
      {[&] { return engine->Effect_Load("none.wav") != 0; },
       "Can't load resource: none.wav (missing)"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(c.load()) << c.told;
    EXPECT_STREQ(engine->System_GetErrorText(), c.told);
  }
  // A refused sound must give its buffer back too.
  EXPECT_TRUE(g_Lent.empty());
}

}  // namespace
