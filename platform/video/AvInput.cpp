/*
 * Opens AVI files through FFmpeg and supplies the deleters that let unique_ptr own its objects. A
 * failed open is reported as text in why, built with vidErrorText.
 */
#include "platform/video/AvInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <mutex>

// FFmpeg's free calls that take a pointer's address set it to null; here that is only the
// parameter's copy.
void vidInputCloser::operator()(AVFormatContext* input) const { avformat_close_input(&input); }
void vidCodecCloser::operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
void vidFrameCloser::operator()(AVFrame* frame) const { av_frame_free(&frame); }
void vidPacketCloser::operator()(AVPacket* packet) const { av_packet_free(&packet); }
void vidScalerCloser::operator()(SwsContext* scaler) const { sws_freeContext(scaler); }

std::string vidErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof(text));
  return text;
}

vidInput vidOpenAviInput(const std::filesystem::path& file, std::string& why) {
  static std::once_flag quiet;
  // The log level is global to the process, so setting it once is enough.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

  AVFormatContext* raw = avformat_alloc_context();
  if (!raw) {
    why = "out of memory";
    return nullptr;
  }
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", "avi", 0);
  // The "file:" prefix keeps a name with a colon from naming another protocol.
  const std::string url = "file:" + file.string();
  const int opened = avformat_open_input(&raw, url.c_str(), av_find_input_format("avi"), &options);
  // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
  // failure alike.
  av_dict_free(&options);
  if (opened < 0) {  // FFmpeg has freed the context
    why = "not an AVI file (" + vidErrorText(opened) + ")";
    return nullptr;
  }
  return vidInput(raw);
}
