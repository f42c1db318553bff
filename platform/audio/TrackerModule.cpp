/*
 * Renders tracker modules through libopenmpt. Open copies the bytes and creates the extended
 * handle, from which the plain module handle used by the other methods is taken. The play position
 * lives inside libopenmpt, so Read, Seek and SetOrderRow all move the same one, and Tell and
 * OrderPosition report it. Channel and instrument volumes are also kept in vectors here, which the
 * getters answer from.
 */
#include "platform/audio/TrackerModule.h"

#include <libopenmpt/libopenmpt.h>
#include <libopenmpt/libopenmpt_ext.h>

#include <algorithm>
#include <cmath>

std::unique_ptr<audTrackerModule> audTrackerModule::Open(const void* data, size_t size, int freq) {
  // Refusing rates outside 8000..192000 also means that Seek never divides by zero.
  if (!data || size == 0 || freq < 8000 || freq > 192000) return nullptr;
  std::unique_ptr<audTrackerModule> music(new audTrackerModule());
  const auto* bytes = static_cast<const unsigned char*>(data);
  music->m_Bytes.assign(bytes, bytes + size);
  int error = 0;
  music->m_Ext = openmpt_module_ext_create_from_memory(
      music->m_Bytes.data(), music->m_Bytes.size(), openmpt_log_func_silent, nullptr,
      openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
  if (!music->m_Ext) return nullptr;
  // This handle belongs to m_Ext and goes with it, so the destructor destroys only m_Ext.
  music->m_Module = openmpt_module_ext_get_module(music->m_Ext);
  music->m_Interactive = std::make_unique<openmpt_module_ext_interface_interactive>();
  // Without the interactive interface the pointer is dropped, and the volume setters then only
  // record their values.
  if (!openmpt_module_ext_get_interface(music->m_Ext, LIBOPENMPT_EXT_C_INTERFACE_INTERACTIVE,
                                        music->m_Interactive.get(),
                                        sizeof(openmpt_module_ext_interface_interactive)))
    music->m_Interactive.reset();
  music->m_Freq = freq;
  // A repeat count of 0 plays the module once, so Read reaches an end and gives 0 there.
  openmpt_module_set_repeat_count(music->m_Module, 0);
  music->m_ChannelVolumes.assign(std::max(0, openmpt_module_get_num_channels(music->m_Module)),
                                 100);
  int instruments = openmpt_module_get_num_instruments(music->m_Module);
  // Formats such as MOD have samples but no instruments; instrument indices then count samples.
  if (instruments <= 0) instruments = openmpt_module_get_num_samples(music->m_Module);
  music->m_InstrumentVolumes.assign(std::max(0, instruments), 100);
  return music;
}

audTrackerModule::~audTrackerModule() {
  if (m_Ext) openmpt_module_ext_destroy(m_Ext);
}

int audTrackerModule::Read(float* out, int frames) {
  if (frames <= 0) return 0;
  const size_t n = openmpt_module_read_interleaved_float_stereo(m_Module, m_Freq,
                                                                static_cast<size_t>(frames), out);
  // 50 is a gain of 1 and needs no pass over the data; 25 halves the level, 100 doubles it and 0
  // silences it. The result is not clipped here.
  if (m_Amplify != 50) {
    const float gain = static_cast<float>(m_Amplify) / 50.0f;
    // n counts stereo frames, so there are n * 2 floats to scale.
    for (size_t i = 0; i < n * 2; ++i) out[i] *= gain;
  }
  return static_cast<int>(n);
}

bool audTrackerModule::Seek(uint64_t frame) {
  if (frame > Length()) return false;
  // libopenmpt seeks in seconds: frame 88200 at 44100 Hz becomes 2.0.
  openmpt_module_set_position_seconds(m_Module, static_cast<double>(frame) / m_Freq);
  return true;
}

uint64_t audTrackerModule::Length() const {
  const double seconds = openmpt_module_get_duration_seconds(m_Module);
  // Rounds to the nearest frame, as a plain cast would cut 99.9999 down to 99.
  return seconds > 0 ? static_cast<uint64_t>(std::llround(seconds * m_Freq)) : 0;
}

uint64_t audTrackerModule::Tell() const {
  const double seconds = openmpt_module_get_position_seconds(m_Module);
  return seconds > 0 ? static_cast<uint64_t>(std::llround(seconds * m_Freq)) : 0;
}

void audTrackerModule::SetLooping(bool loop) {
  // -1 repeats without end, 0 plays once.
  openmpt_module_set_repeat_count(m_Module, loop ? -1 : 0);
}

void audTrackerModule::SetRamping(bool ramp) {
  // -1 is libopenmpt's default ramping; 0 turns it off, which keeps attacks sharp but can click.
  openmpt_module_set_render_param(m_Module, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH,
                                  ramp ? -1 : 0);
}

int audTrackerModule::Orders() const { return openmpt_module_get_num_orders(m_Module); }

uint32_t audTrackerModule::OrderPosition() const {
  const auto order = static_cast<uint32_t>(openmpt_module_get_current_order(m_Module));
  const auto row = static_cast<uint32_t>(openmpt_module_get_current_row(m_Module));
  // Order 3, row 16 gives 0x00100003.
  return (order & 0xFFFF) | (row << 16);
}

bool audTrackerModule::SetOrderRow(int order, int row) {
  // Only the order is checked here; the row goes to libopenmpt as given.
  if (order < 0 || order >= Orders()) return false;
  openmpt_module_set_position_order_row(m_Module, order, row);
  return true;
}

bool audTrackerModule::SetAmplify(int value) {
  // Values out of range are clamped and not refused: 130 becomes 100.
  m_Amplify = std::clamp(value, 0, 100);
  return true;
}

bool audTrackerModule::SetChannelVolume(int channel, int volume) {
  if (channel < 0 || channel >= static_cast<int>(m_ChannelVolumes.size())) return false;
  volume = std::clamp(volume, 0, 100);
  m_ChannelVolumes[channel] = volume;
  // libopenmpt takes a factor, so 75 is passed as 0.75.
  if (m_Interactive) m_Interactive->set_channel_volume(m_Ext, channel, volume / 100.0);
  return true;
}

int audTrackerModule::ChannelVolume(int channel) const {
  if (channel < 0 || channel >= static_cast<int>(m_ChannelVolumes.size())) return -1;
  return m_ChannelVolumes[channel];
}

bool audTrackerModule::SetInstrumentVolume(int instrument, int volume) {
  if (instrument < 0 || instrument >= static_cast<int>(m_InstrumentVolumes.size())) return false;
  volume = std::clamp(volume, 0, 100);
  // The exact value is kept although only 0 has an audible effect, so after setting 40 the getter
  // gives 40.
  m_InstrumentVolumes[instrument] = volume;
  if (m_Interactive) m_Interactive->set_instrument_mute_status(m_Ext, instrument, volume == 0);
  return true;
}

int audTrackerModule::InstrumentVolume(int instrument) const {
  if (instrument < 0 || instrument >= static_cast<int>(m_InstrumentVolumes.size())) return -1;
  return m_InstrumentVolumes[instrument];
}
