/*
 * Drives the mixer without a sound device: a test sets up samples, streams or music, calls Mix
 * itself and compares the floats that come back. Each call to Mix moves playback on by the frames
 * asked for, so the order and size of the pulls decide which source frame an expectation sees.
 * Output is interleaved stereo, and positions and lengths are bytes of the source, two per mono
 * 16-bit frame. The fixture gives each test a fresh mixer at 44100 Hz, so handles and global
 * volumes do not carry over. The last test instead mixes on a second thread while the main thread
 * changes channels.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio/Mixer.h"
#include "support/SoundFixtures.h"

namespace {

constexpr int kRate = 44100;
// Full scale is 32768, so 16384 / 32768 gives exactly 0.5f and the volume tests can work with
// round fractions.
constexpr int16_t kHalf = 16384;  // 0.5 in 16-bit

class MixerTest : public ::testing::Test {
 protected:
  // With device 0 the tests call Mix themselves, so the output advances by exactly the frames they
  // pull.
  void SetUp() override { ASSERT_TRUE(mixer.Init(0, kRate)); }

  // Returns two floats per frame: the left side of frame i is at 2 * i, the right side at 2 * i +
  // 1. Playback goes on where the last pull ended, so a Pull whose result is dropped serves to
  // skip frames.
  std::vector<float> Pull(int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    mixer.Mix(out.data(), frames);
    return out;
  }
  // A sample from 16-bit PCM.
  audHandle Sample(const std::vector<int16_t>& pcm, int chans = 1, uint32_t max = 4,
                   uint32_t flags = 0, int freq = kRate) {
    // The mixer takes the length in bytes, two for each 16-bit value. The default cap of 4 limits
    // how many playbacks of the sample can exist at once.
    return mixer.SampleCreate(pcm.data(), static_cast<uint32_t>(pcm.size() * 2), freq, chans, max,
                              flags);
  }
  // Takes a channel of the sample, with replacing allowed if its flags permit it, and plays it
  // from the start. A failed play is reported but the handle is still returned, so the calling
  // test goes on.
  audHandle PlayNew(audHandle sample) {
    const audHandle channel = mixer.SampleGetChannel(sample, false);
    EXPECT_TRUE(mixer.ChannelPlay(channel, true));
    return channel;
  }

  audMixer mixer;
};

TEST(MixerDevice, DummyDriverGivesNoOutputButDeviceZeroMixes) {
  audMixer mixer;
  EXPECT_FALSE(mixer.Init(-1, kRate));  // ctest runs with the dummy driver
  EXPECT_TRUE(mixer.Init(0, kRate));
  EXPECT_STREQ(mixer.DeviceDescription(), "No sound");
  EXPECT_FALSE(mixer.Init(0, 1000));
  // The upper 16 bits hold the major and minor number, and the lower bits are left out of the
  // comparison.
  EXPECT_EQ(audMixer::Version() >> 16, 0x0203u);
}

TEST_F(MixerTest, SampleLoadTakesPlainWavOnly) {
  // Each temporary WAV lives until the end of this full statement, so the pointer stays valid
  // throughout the call but not after it.
  const audHandle wav = mixer.SampleLoad(
      MakeWav16(Ramp(100, 10), 2, 22050).data(),
      static_cast<uint32_t>(MakeWav16(Ramp(100, 10), 2, 22050).size()), 3, AUD_SAMPLE_OVER_VOL);
  ASSERT_NE(wav, 0u);
  audSampleInfo info;
  ASSERT_TRUE(mixer.SampleGetInfo(wav, &info));
  EXPECT_EQ(info.freq, 22050u);
  EXPECT_EQ(info.chans, 2u);
  EXPECT_EQ(info.length, 200u);  // 50 frames x 2 channels x 16 bits
  EXPECT_EQ(info.max, 3u);
  EXPECT_EQ(info.flags, AUD_SAMPLE_OVER_VOL);
  EXPECT_EQ(info.volume, 100u);

  // The caller passes no flags, yet the loaded sample reports the 8-bit flag, which therefore
  // comes from the WAV itself. With one byte per mono frame, 40 values make a length of 40.
  const Bytes wav8 = MakeWav8(std::vector<uint8_t>(40, 200), 1, 8000);
  const audHandle eight = mixer.SampleLoad(wav8.data(), static_cast<uint32_t>(wav8.size()), 1, 0);
  ASSERT_TRUE(mixer.SampleGetInfo(eight, &info));
  EXPECT_EQ(info.flags & AUD_SAMPLE_8BITS, AUD_SAMPLE_8BITS);
  EXPECT_EQ(info.length, 40u);

  const Bytes flac =
      EncodeSound(std::vector<float>(100, 0.25f), 1, kRate, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  ASSERT_FALSE(flac.empty());
  // The FLAC is intact and a decoding stream opens this format further down. It is only the sample
  // loader that refuses it.
  EXPECT_EQ(mixer.SampleLoad(flac.data(), static_cast<uint32_t>(flac.size()), 1, 0), 0u);
  const Bytes junk(64, 0x55);
  EXPECT_EQ(mixer.SampleLoad(junk.data(), static_cast<uint32_t>(junk.size()), 1, 0), 0u);
  const Bytes good = MakeWav16(Ramp(10, 1), 1, kRate);
  // The bytes are a good WAV, so the refusal comes from the playback cap of 0.
  EXPECT_EQ(mixer.SampleLoad(good.data(), static_cast<uint32_t>(good.size()), 0, 0), 0u);
}

TEST_F(MixerTest, VolumeAndBalancePanLaw) {
  const audHandle sample = Sample(std::vector<int16_t>(4000, kHalf));
  struct Case {
    int volume, pan;
    float left, right;
  };
  // The balance only weakens the side turned away from and never boosts the other. For volume 50
  // and pan 50, the right side gets 0.5 * 0.5 = 0.25, and the left side half of that again, 0.125.
  const Case cases[] = {{100, 0, 0.5f, 0.5f},    {50, 0, 0.25f, 0.25f},  {0, 0, 0.0f, 0.0f},
                        {100, -100, 0.5f, 0.0f}, {100, 100, 0.0f, 0.5f}, {100, 50, 0.25f, 0.5f},
                        {100, -50, 0.5f, 0.25f}, {50, 50, 0.125f, 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
    const audHandle channel = mixer.SampleGetChannel(sample, false);
    // -1 leaves the frequency as it is. The attributes are set before playing, so the very first
    // frame already has them.
    ASSERT_TRUE(mixer.ChannelSetAttributes(channel, -1, c.volume, c.pan));
    ASSERT_TRUE(mixer.ChannelPlay(channel, true));
    const auto out = Pull(8);
    EXPECT_FLOAT_EQ(out[8], c.left);  // frames 4 and 5: left, then right
    EXPECT_FLOAT_EQ(out[9], c.right);
    EXPECT_FLOAT_EQ(out[10], c.left);
    EXPECT_FLOAT_EQ(out[11], c.right);
    // The sample allows 4 playbacks and lacks the flag to replace one, so without this stop the
    // fifth case would get no channel. It also keeps earlier cases out of the next sum.
    EXPECT_TRUE(mixer.ChannelStop(channel));
  }
}

TEST_F(MixerTest, GlobalVolumeAppliesPerKind) {
  const audHandle sample = Sample(std::vector<int16_t>(1000, kHalf));
  PlayNew(sample);
  // Muting the two other kinds must leave the sample at its full 0.5.
  mixer.SetGlobalVolume(audVolumeKind::Music, 0);
  mixer.SetGlobalVolume(audVolumeKind::Stream, 0);
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f);
  // The global volume multiplies the channel's own: 0.5 * 50 / 100 = 0.25.
  mixer.SetGlobalVolume(audVolumeKind::Sample, 50);
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.25f);
  EXPECT_EQ(mixer.GlobalVolume(audVolumeKind::Sample), 50);
}

TEST_F(MixerTest, ClipsTheSumAtTheEnd) {
  // The cap of 2 lets both playbacks sound together. Their sum of 1.6 must come out as 1.0.
  const audHandle sample = Sample(std::vector<int16_t>(100, 26214), 1, 2);  // 0.8
  PlayNew(sample);
  PlayNew(sample);
  const auto out = Pull(4);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
  EXPECT_FLOAT_EQ(out[1], 1.0f);
}

TEST_F(MixerTest, LoopWrapsAndOneShotEnds) {
  const auto ramp = Ramp(100, 100);
  const audHandle looped = Sample(ramp, 1, 1, AUD_SAMPLE_LOOP);
  const audHandle oneShot = Sample(ramp, 1, 1, 0);
  const audHandle a = PlayNew(looped);
  auto out = Pull(250);
  // The frames around each wrap are checked, since an error of one frame shows there first: frame
  // 99 is the last of the first pass and frame 100 must be ramp[0] again.
  for (int i : {0, 99, 100, 101, 199, 200, 249})
    EXPECT_FLOAT_EQ(out[2 * i], ramp[i % 100] / 32768.0f) << "frame " << i;
  EXPECT_EQ(mixer.ChannelIsActive(a), AUD_ACTIVE_PLAYING);
  // The position counts within one pass, not over all that was played: 250 frames are two passes
  // of 100 and 50 more, at 2 bytes each.
  EXPECT_EQ(mixer.ChannelGetPosition(a), 2u * 50);  // frame 50 of the third pass comes next
  EXPECT_TRUE(mixer.ChannelStop(a));

  const audHandle b = PlayNew(oneShot);
  // The pull is longer than the sample, so the rest of the buffer from frame 100 on must be filled
  // with silence.
  out = Pull(150);
  EXPECT_FLOAT_EQ(out[2 * 99], ramp[99] / 32768.0f);
  EXPECT_FLOAT_EQ(out[2 * 100], 0.0f);
  EXPECT_FLOAT_EQ(out[2 * 149], 0.0f);
  EXPECT_EQ(mixer.ChannelIsActive(b), AUD_ACTIVE_STOPPED);
  // Playing an ended channel without restart starts it over.
  ASSERT_TRUE(mixer.ChannelPlay(b, false));
  // Index 2 is the left side of frame 1. Frame 0 of the ramp is zero and would look the same as a
  // channel that does not play.
  EXPECT_FLOAT_EQ(Pull(2)[2], ramp[1] / 32768.0f);
}

TEST_F(MixerTest, PausedChannelIsSilentAndKeepsItsPlace) {
  const auto ramp = Ramp(1000, 10);
  const audHandle channel = PlayNew(Sample(ramp));
  Pull(10);
  ASSERT_TRUE(mixer.ChannelPause(channel));
  EXPECT_EQ(mixer.ChannelIsActive(channel), AUD_ACTIVE_PAUSED);
  const auto silent = Pull(50);
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float v) { return v == 0.0f; }));
  // The 50 silent frames did not count: the place is still frame 10, which is byte 20.
  EXPECT_EQ(mixer.ChannelGetPosition(channel), 2u * 10);
  ASSERT_TRUE(mixer.ChannelPlay(channel, false));
  // Playing without restart goes on with the frame that the pause held back.
  EXPECT_FLOAT_EQ(Pull(1)[0], ramp[10] / 32768.0f);
  ASSERT_TRUE(mixer.ChannelStop(channel));
  EXPECT_EQ(mixer.ChannelIsActive(channel), AUD_ACTIVE_STOPPED);
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.0f);
  // Restart after a stop begins at frame 0. That frame is zero by itself, so a second pull is
  // needed to tell playing from silence.
  ASSERT_TRUE(mixer.ChannelPlay(channel, true));
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.0f);  // ramp[0]
  EXPECT_FLOAT_EQ(Pull(1)[0], ramp[1] / 32768.0f);
}

TEST_F(MixerTest, SlidesReachTheirTargetsOverOutputTime) {
  const audHandle channel =
      PlayNew(Sample(std::vector<int16_t>(kRate, kHalf), 1, 1, AUD_SAMPLE_LOOP));
  // The three slides start from 44100 Hz, volume 100 and pan 0 and share one duration.
  ASSERT_TRUE(mixer.ChannelSlideAttributes(channel, 22050, 0, 100, 100));  // 4410 frames
  EXPECT_EQ(mixer.ChannelIsSliding(channel), AUD_SLIDE_FREQ | AUD_SLIDE_VOL | AUD_SLIDE_PAN);
  // Half of the 4410 frames bring each value halfway: volume 50, pan 50 and (44100 + 22050) / 2 =
  // 33075 Hz. The tolerances leave room for a slide that moves in steps.
  Pull(2205);
  uint32_t freq = 0, volume = 0;
  int pan = 0;
  ASSERT_TRUE(mixer.ChannelGetAttributes(channel, &freq, &volume, &pan));
  EXPECT_NEAR(volume, 50.0, 4.0);
  EXPECT_NEAR(pan, 50.0, 4.0);
  EXPECT_NEAR(freq, 33075.0, 1800.0);
  // 2205 + 2300 = 4505 frames lie past the end of the slide, so now the targets must be met
  // exactly and the sliding flags be gone.
  Pull(2300);
  ASSERT_TRUE(mixer.ChannelGetAttributes(channel, &freq, &volume, &pan));
  EXPECT_EQ(freq, 22050u);
  EXPECT_EQ(volume, 0u);
  EXPECT_EQ(pan, 100);
  EXPECT_EQ(mixer.ChannelIsSliding(channel), 0u);
  // The right side is read because pan 100 silences the left in any case. Only the right shows
  // that volume 0 was reached.
  EXPECT_FLOAT_EQ(Pull(1)[1], 0.0f);

  // -1 / -101 leave an attribute alone; time 0 sets at once.
  ASSERT_TRUE(mixer.ChannelSlideAttributes(channel, -1, 80, -101, 0));
  EXPECT_EQ(mixer.ChannelIsSliding(channel), 0u);
  ASSERT_TRUE(mixer.ChannelGetAttributes(channel, &freq, &volume, &pan));
  EXPECT_EQ(freq, 22050u);
  EXPECT_EQ(volume, 80u);
  EXPECT_EQ(pan, 100);
}

// A channel's frequency sets the source step per output frame: 88200 / 44100 = 2, so 1000 source
// frames last 500 output frames. At 22050 the step is 0.5 and they last 2000.
TEST_F(MixerTest, FrequencyResamplesAndChangesTheLength) {
  const auto ramp = Ramp(1000, 20);
  const audHandle sample = Sample(ramp);
  struct Case {
    int freq;
    int lastFrameStillPlaying;  // the channel ends after this many frames + 1
  };
  for (const Case& c : {Case{88200, 499}, Case{44100, 999}, Case{22050, 1999}}) {
    SCOPED_TRACE(c.freq);
    const audHandle channel = mixer.SampleGetChannel(sample, false);
    EXPECT_TRUE(mixer.ChannelSetAttributes(channel, c.freq, -1, -101));
    EXPECT_TRUE(mixer.ChannelPlay(channel, true));
    // Pulls all output frames but the last, so the check after it sees a channel that is still
    // playing, and the single frame pulled later must end it.
    const auto out = Pull(c.lastFrameStillPlaying);
    EXPECT_EQ(mixer.ChannelIsActive(channel), AUD_ACTIVE_PLAYING);
    if (c.freq == 22050) {
      // Output frame 1 falls on source position 0.5, so linear interpolation gives the mean of the
      // first two samples.
      EXPECT_FLOAT_EQ(out[2], (ramp[0] + ramp[1]) / 2 / 32768.0f);
    }
    if (c.freq == 88200) {
      // With a step of 2, output frame 1 is source frame 2 with nothing to interpolate.
      EXPECT_FLOAT_EQ(out[2], ramp[2] / 32768.0f);
    }
    Pull(1);
    EXPECT_EQ(mixer.ChannelIsActive(channel), AUD_ACTIVE_STOPPED);
  }
}

// With both slots of a sample taken, a third request gets a channel only if the sample has the
// override flag and the caller does not insist on a new one. The quietest playback then gives way.
TEST_F(MixerTest, PlaybackCapAndOnlyNew) {
  struct Case {
    uint32_t flags;
    bool onlyNew;
    bool thirdGiven;
  };
  for (const Case& c : {Case{0, false, false}, Case{AUD_SAMPLE_OVER_VOL, false, true},
                        Case{AUD_SAMPLE_OVER_VOL, true, false}, Case{0, true, false}}) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " onlyNew " << c.onlyNew);
    const audHandle sample = Sample(std::vector<int16_t>(1000, kHalf), 1, 2, c.flags);
    const audHandle loud = PlayNew(sample);
    const audHandle quiet = PlayNew(sample);
    // Volume 10 makes this playback the one to be replaced, although it is the newer of the two.
    // -1 and -101 leave frequency and pan alone.
    EXPECT_TRUE(mixer.ChannelSetAttributes(quiet, -1, 10, -101));
    EXPECT_TRUE(mixer.ChannelPause(quiet));  // paused still holds its slot
    const audHandle third = mixer.SampleGetChannel(sample, c.onlyNew);
    EXPECT_EQ(third != 0, c.thirdGiven);
    if (c.thirdGiven) {
      EXPECT_EQ(mixer.ChannelIsActive(quiet), AUD_ACTIVE_STOPPED);
      // The replaced channel's handle is dead, so even a query that asks for no values fails. A
      // channel that merely ended would still answer.
      EXPECT_FALSE(mixer.ChannelGetAttributes(quiet, nullptr, nullptr, nullptr));
      EXPECT_EQ(mixer.ChannelIsActive(loud), AUD_ACTIVE_PLAYING);
    } else {
      // A stopped playback frees its slot.
      EXPECT_TRUE(mixer.ChannelStop(loud));
      // This holds for a caller that insists on a new channel too: the stop left one slot free,
      // while the paused channel keeps the other.
      EXPECT_NE(mixer.SampleGetChannel(sample, c.onlyNew), 0u);
    }
    EXPECT_TRUE(mixer.SampleFree(sample));
    // Freeing the sample ends its playbacks. In the case where a third channel was given, this one
    // was still playing until then.
    EXPECT_EQ(mixer.ChannelIsActive(loud), AUD_ACTIVE_STOPPED);
  }
}

TEST_F(MixerTest, FinishedChannelsStayValidUntilTheirSlotIsNeeded) {
  const audHandle sample = Sample(std::vector<int16_t>(10, kHalf), 1, 2);
  const audHandle first = PlayNew(sample);
  Pull(20);
  EXPECT_EQ(mixer.ChannelIsActive(first), AUD_ACTIVE_STOPPED);
  // 10 mono frames of 2 bytes each. A finished channel still answers questions about its sample.
  EXPECT_EQ(mixer.ChannelGetLength(first), 20u);
  // One of the two slots is unused, so the finished channel is left in place.
  const audHandle second = PlayNew(sample);
  EXPECT_EQ(mixer.ChannelGetLength(first), 20u);
  PlayNew(sample);  // needs the finished one's slot
  // The finished channel had to give way and its handle is now invalid, while the one still
  // playing was not touched.
  EXPECT_EQ(mixer.ChannelGetLength(first), AUD_ERROR64);
  EXPECT_EQ(mixer.ChannelIsActive(second), AUD_ACTIVE_PLAYING);
}

TEST_F(MixerTest, PauseStartAndStopOfTheWholeOutput) {
  const auto ramp = Ramp(1000, 10);
  const audHandle channel = PlayNew(Sample(ramp));
  Pull(5);
  ASSERT_TRUE(mixer.Pause());
  const auto silent = Pull(100);
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float v) { return v == 0.0f; }));
  // Pausing the output does not pause the channels: they still report playing, but do not advance.
  EXPECT_EQ(mixer.ChannelIsActive(channel), AUD_ACTIVE_PLAYING);
  ASSERT_TRUE(mixer.Start());
  // Frames 0 to 4 went out before the pause, and the 100 silent ones used up nothing, so frame 5
  // comes next.
  EXPECT_FLOAT_EQ(Pull(1)[0], ramp[5] / 32768.0f);
  ASSERT_TRUE(mixer.Stop());
  EXPECT_EQ(mixer.ChannelIsActive(channel), AUD_ACTIVE_STOPPED);
  // Stop ended the channel for good, so starting the output again brings back only silence.
  mixer.Start();
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.0f);
}

TEST_F(MixerTest, PositionAndLengthInBytesAndSeconds) {
  const auto ramp = Ramp(kRate, 1);
  const audHandle channel = mixer.SampleGetChannel(Sample(ramp), false);
  EXPECT_EQ(mixer.ChannelGetLength(channel), 2u * kRate);
  // 44100 mono frames are 88200 bytes and last one second. Neither query needs the channel to have
  // been played.
  EXPECT_DOUBLE_EQ(mixer.ChannelBytes2Seconds(channel, mixer.ChannelGetLength(channel)), 1.0);
  const uint64_t half = mixer.ChannelSeconds2Bytes(channel, 0.5);
  EXPECT_EQ(half, 2u * 22050);
  ASSERT_TRUE(mixer.ChannelSetPosition(channel, half));
  EXPECT_EQ(mixer.ChannelGetPosition(channel), half);
  // No restart here, as that would go back to frame 0 and drop the position just set.
  ASSERT_TRUE(mixer.ChannelPlay(channel, false));
  EXPECT_FLOAT_EQ(Pull(1)[0], ramp[22050] / 32768.0f);
  // 4 * 44100 = 176400 bytes lie past the end of the 88200 byte sample, so the move is refused.
  EXPECT_FALSE(mixer.ChannelSetPosition(channel, 4u * kRate));
  // Handle 0 names no channel. Each query has its own error value: -1.0 for seconds, AUD_ERROR64
  // for a length.
  EXPECT_DOUBLE_EQ(mixer.ChannelBytes2Seconds(0, 100), -1.0);
  EXPECT_EQ(mixer.ChannelGetLength(0), AUD_ERROR64);
}

TEST_F(MixerTest, StreamsPlayFromTheCallersBytes) {
  const auto ramp = Ramp(300, 50);
  const Bytes wav = MakeWav16(ramp, 1, kRate);
  // The WAV bytes stay in a local that outlives StreamFree, so the stream can read from them
  // during every pull.
  const audHandle stream = mixer.StreamCreate(wav.data(), 0, wav.size(), AUD_SAMPLE_LOOP);
  ASSERT_NE(stream, 0u);
  audChannelInfo info;
  ASSERT_TRUE(mixer.ChannelGetInfo(stream, &info));
  EXPECT_EQ(info.ctype, AUD_CTYPE_STREAM);
  EXPECT_EQ(info.freq, static_cast<uint32_t>(kRate));
  ASSERT_TRUE(mixer.ChannelPlay(stream, true));
  // 700 frames are two full passes of 300 and part of a third, so frame 650 must equal ramp[50].
  const auto out = Pull(700);
  for (int i : {0, 299, 300, 650}) EXPECT_FLOAT_EQ(out[2 * i], ramp[i % 300] / 32768.0f);
  mixer.SetGlobalVolume(audVolumeKind::Stream, 0);
  EXPECT_FLOAT_EQ(Pull(1)[0], 0.0f);
  // A stream's handle is refused by the call that frees samples, and the stream survives the
  // attempt. Its own free works once, after which the handle is no longer known.
  EXPECT_FALSE(mixer.SampleFree(stream));
  EXPECT_TRUE(mixer.StreamFree(stream));
  EXPECT_FALSE(mixer.StreamFree(stream));
}

TEST_F(MixerTest, DecodingStreamsGiveSixteenBitPcm) {
  std::vector<float> tone(2 * 500);
  // The values are multiples of 1/128 from -0.25 up to just below 0.25. Times 32768 they are
  // multiples of 256, so 16-bit PCM holds them without rounding.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<float>(i % 64) / 128.0f - 0.25f;
  struct Case {
    const char* name;
    int format;
    bool exact;
  };
  // The lossy formats may change values and pad the length, so for them only the channels, the
  // rate and a full read are checked.
  for (const Case& c : {Case{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},
                        Case{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true},
                        Case{"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false},
                        Case{"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, false}}) {
    SCOPED_TRACE(c.name);
    const Bytes file = EncodeSound(tone, 2, kRate, c.format);
    ASSERT_FALSE(file.empty());
    const audHandle stream = mixer.StreamCreate(file.data(), 0, file.size(), AUD_STREAM_DECODE);
    ASSERT_NE(stream, 0u);
    audChannelInfo info;
    ASSERT_TRUE(mixer.ChannelGetInfo(stream, &info));
    EXPECT_EQ(info.chans, 2u);
    EXPECT_EQ(info.freq, static_cast<uint32_t>(kRate));
    // A decoding stream is never played by the mixer. Its caller draws the PCM out with
    // ChannelGetData.
    EXPECT_FALSE(mixer.ChannelPlay(stream, true));
    const uint64_t bytes = mixer.ChannelGetLength(stream);
    if (c.exact) {
      // 2 bytes x 2 channels x 500 frames = 2000.
      EXPECT_EQ(bytes, 2u * 2 * 500);
    }
    std::vector<int16_t> pcm(bytes / 2);
    // The length reported beforehand must be what one read really delivers, also for the lossy
    // formats, since the buffer is sized by it.
    EXPECT_EQ(mixer.ChannelGetData(stream, pcm.data(), static_cast<uint32_t>(bytes)), bytes);
    if (c.exact) {
      for (size_t i = 0; i < pcm.size(); ++i) ASSERT_NEAR(pcm[i], tone[i] * 32768.0f, 1.0) << i;
    }
    EXPECT_TRUE(mixer.StreamFree(stream));
  }
}

TEST_F(MixerTest, TrackerMusicOrdersPositionAndVolumes) {
  const Bytes mod = MakeMod();
  const audHandle music = mixer.MusicLoad(mod.data(), static_cast<uint32_t>(mod.size()),
                                          AUD_MUSIC_RAMP | AUD_MUSIC_PRESCAN, 0);
  ASSERT_NE(music, 0u);
  audChannelInfo info;
  ASSERT_TRUE(mixer.ChannelGetInfo(music, &info));
  EXPECT_EQ(info.ctype, AUD_CTYPE_MUSIC);
  // The module was loaded with 0 as its last argument and reports the mixer's own rate.
  EXPECT_EQ(info.freq, static_cast<uint32_t>(kRate));
  EXPECT_EQ(mixer.MusicGetOrders(music), 2u);
  EXPECT_GT(mixer.ChannelGetLength(music), 0u);

  // The low 16 bits hold the order and the high 16 bits the row, here order 1 and row 10. The flag
  // tells such a value from a position in bytes.
  ASSERT_TRUE(mixer.ChannelSetPosition(music, AUD_POS_ORDER_ROW | 1 | (10u << 16)));
  EXPECT_EQ(mixer.MusicGetOrderPosition(music), 1u | (10u << 16));

  EXPECT_EQ(mixer.MusicGetAttribute(music, AUD_MUSIC_ATTRIB_AMPLIFY), 50u);
  EXPECT_EQ(mixer.MusicGetAttribute(music, AUD_MUSIC_ATTRIB_VOL_CHAN + 3), 100u);
  // The channel index is added to the attribute's base. The module has four channels, so 3 is the
  // last one and 4 is an error.
  EXPECT_EQ(mixer.MusicGetAttribute(music, AUD_MUSIC_ATTRIB_VOL_CHAN + 4), AUD_ERROR);
  EXPECT_TRUE(mixer.MusicSetAttribute(music, AUD_MUSIC_ATTRIB_VOL_CHAN + 1, 30));
  EXPECT_EQ(mixer.MusicGetAttribute(music, AUD_MUSIC_ATTRIB_VOL_CHAN + 1), 30u);
  EXPECT_FALSE(mixer.MusicSetAttribute(music, AUD_MUSIC_ATTRIB_VOL_INST + 40, 0));
  EXPECT_EQ(mixer.MusicGetAttribute(0, AUD_MUSIC_ATTRIB_AMPLIFY), AUD_ERROR);
  EXPECT_EQ(mixer.MusicGetOrders(0), AUD_ERROR);
  EXPECT_TRUE(mixer.MusicFree(music));
  EXPECT_FALSE(mixer.MusicFree(music));
  const Bytes junk(600, 1);
  EXPECT_EQ(mixer.MusicLoad(junk.data(), static_cast<uint32_t>(junk.size()), 0, 0), 0u);
}

// Peak of a music's output over `frames` from its start.
float MusicPeak(audMixer& mixer, audHandle music, int frames) {
  // Goes back to the start before each measurement, so two peaks cover the same notes and can be
  // compared. The play is without restart because the position is already set, and the stop below
  // keeps this music out of later mixes.
  EXPECT_TRUE(mixer.ChannelSetPosition(music, 0));
  EXPECT_TRUE(mixer.ChannelPlay(music, false));
  std::vector<float> out(2 * static_cast<size_t>(frames));
  mixer.Mix(out.data(), frames);
  EXPECT_TRUE(mixer.ChannelStop(music));
  float peak = 0.0f;
  for (float v : out) peak = std::max(peak, std::abs(v));
  return peak;
}

TEST_F(MixerTest, TrackerMusicMixesAndHonoursAmplifyAndMutes) {
  const Bytes mod = MakeMod();
  const audHandle music = mixer.MusicLoad(mod.data(), static_cast<uint32_t>(mod.size()), 0, 0);
  ASSERT_NE(music, 0u);
  const float normal = MusicPeak(mixer, music, 4000);
  EXPECT_GT(normal, 0.01f);
  EXPECT_TRUE(mixer.MusicSetAttribute(music, AUD_MUSIC_ATTRIB_AMPLIFY, 25));
  // Amplify 50 is the default, so 25 must halve the peak. The margin of 5 percent allows for
  // rounding in the renderer.
  EXPECT_NEAR(MusicPeak(mixer, music, 4000), normal / 2, normal * 0.05);
  EXPECT_TRUE(mixer.MusicSetAttribute(music, AUD_MUSIC_ATTRIB_AMPLIFY, 50));
  EXPECT_TRUE(mixer.MusicSetAttribute(music, AUD_MUSIC_ATTRIB_VOL_INST + 0, 0));
  EXPECT_EQ(MusicPeak(mixer, music, 4000), 0.0f);
  // The instrument must sound again before the next step, or the global volume check would see
  // silence whatever that volume did.
  EXPECT_TRUE(mixer.MusicSetAttribute(music, AUD_MUSIC_ATTRIB_VOL_INST + 0, 100));
  mixer.SetGlobalVolume(audVolumeKind::Music, 0);
  EXPECT_EQ(MusicPeak(mixer, music, 4000), 0.0f);
}

TEST_F(MixerTest, TrackerMusicEndsUnlessLooped) {
  const Bytes mod = MakeMod();
  const audHandle music = mixer.MusicLoad(mod.data(), static_cast<uint32_t>(mod.size()), 0, 0);
  // Music renders as 16-bit stereo, 4 bytes per frame, so this turns the length in bytes into
  // frames to pull.
  const int length = static_cast<int>(mixer.ChannelGetLength(music) / 4);
  ASSERT_GT(length, 0);
  ASSERT_TRUE(mixer.ChannelPlay(music, true));
  Pull(length + kRate / 2);  // the renderer lets the last notes ring out
  EXPECT_EQ(mixer.ChannelIsActive(music), AUD_ACTIVE_STOPPED);
  EXPECT_TRUE(mixer.ChannelSetFlags(music, AUD_SAMPLE_LOOP));
  ASSERT_TRUE(mixer.ChannelPlay(music, true));
  Pull(length + kRate / 2);  // the renderer lets the last notes ring out
  // The same number of frames that ended the music before now leaves it playing, so only the loop
  // flag makes the difference.
  EXPECT_EQ(mixer.ChannelIsActive(music), AUD_ACTIVE_PLAYING);
}

TEST_F(MixerTest, SafeWhileAnotherThreadMixes) {
  // A looping ramp panned fully left plays while the main thread starts,
  // slides, pauses, moves, stops and frees channels panned fully right, and
  // loads and frees music. The left side of everything the other thread
  // mixed must be the ramp, frame after frame, with no frame lost or repeated.
  constexpr int kRampFrames = 997;  // no common factor with the block sizes
  const auto ramp = Ramp(kRampFrames, 30);
  const audHandle marker = mixer.SampleGetChannel(Sample(ramp, 1, 1, AUD_SAMPLE_LOOP), false);
  // The pan is set before playing, so the whole ramp goes to the left side from its first frame.
  ASSERT_TRUE(mixer.ChannelSetAttributes(marker, -1, -1, -100));
  ASSERT_TRUE(mixer.ChannelPlay(marker, true));

  std::atomic<bool> done{false};
  std::atomic<int> mixed{0};
  // Only the mixing thread writes to this while it runs, and the main thread reads it after the
  // join. That order is what makes it work without a lock.
  std::vector<float> left;
  std::thread output([&] {
    std::vector<float> out(2 * 64);
    // At least a few passes of the ramp, however the threads are scheduled.
    while (!done || mixed < 4 * kRampFrames) {
      mixer.Mix(out.data(), 64);
      // Keeps the left side only, where nothing but the marker may be heard.
      for (int i = 0; i < 64; ++i) left.push_back(out[2 * static_cast<size_t>(i)]);
      mixed += 64;
    }
  });
  while (mixed == 0) std::this_thread::yield();

  const Bytes mod = MakeMod();
  for (int i = 0; i < 200; ++i) {
    // The cap of 2 with the override flag makes the third request below take over a channel that
    // the other thread may be mixing at that moment.
    const audHandle sample = Sample(Ramp(200, 3), 1, 2, AUD_SAMPLE_OVER_VOL);
    for (int k = 0; k < 3; ++k) {
      const audHandle channel = mixer.SampleGetChannel(sample, false);
      // The pan must come before the play. In the other order a block mixed in between would put
      // this sample on the left side and spoil the comparison.
      EXPECT_TRUE(mixer.ChannelSetAttributes(channel, -1, -1, 100));
      EXPECT_TRUE(mixer.ChannelPlay(channel, true));
      // -101 keeps the pan during the slide, so the channel stays on the right side.
      EXPECT_TRUE(mixer.ChannelSlideAttributes(channel, 30000, 20, -101, 5));
      // The mixing thread may have played the short sample out already.
      if (k == 1) (void)mixer.ChannelPause(channel);
      if (k == 2) {
        EXPECT_TRUE(mixer.ChannelSetPosition(channel, 2 * 50));
      }
    }
    if (i % 20 == 0) {
      const audHandle music = mixer.MusicLoad(mod.data(), static_cast<uint32_t>(mod.size()), 0, 0);
      EXPECT_TRUE(mixer.ChannelSetAttributes(music, -1, -1, 100));
      EXPECT_TRUE(mixer.ChannelPlay(music, true));
      if (i % 40 == 0) {
        // Half of the musics are stopped first and the others are freed while playing, so both
        // ways run against the mixing thread.
        EXPECT_TRUE(mixer.ChannelStop(music));
      }
      EXPECT_TRUE(mixer.MusicFree(music));
    }
    // A looping channel's position must stay inside one pass, below 2 * 997 = 1994 bytes, at
    // whatever moment it is read.
    EXPECT_LT(mixer.ChannelGetPosition(marker), 2u * kRampFrames);
    EXPECT_TRUE(mixer.SampleFree(sample));
  }
  // Set only after all the changes are made, so the other thread mixes through the whole loop. The
  // join must come before the recording is read.
  done = true;
  output.join();

  ASSERT_GE(left.size(), 4u * kRampFrames);
  size_t wrong = 0, first = left.size();
  for (size_t i = 0; i < left.size(); ++i) {
    // Compared exactly: one source at full volume gives just sample / 32768. The marker played
    // before the thread started, so entry i belongs to ramp frame i % 997, and one lost or
    // repeated frame makes the frames after it wrong too.
    if (left[i] != ramp[i % kRampFrames] / 32768.0f) {
      ++wrong;
      first = std::min(first, i);
    }
  }
  EXPECT_EQ(wrong, 0u) << "first wrong frame " << first << " of " << left.size();
  EXPECT_EQ(mixer.ChannelIsActive(marker), AUD_ACTIVE_PLAYING);
}

}  // namespace
