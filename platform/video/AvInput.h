// The video layer's access to FFmpeg: an AVI file opened with the AVI
// demuxer only, over the file protocol only, and owners that give FFmpeg's
// objects back.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

struct vidInputCloser {
  void operator()(AVFormatContext* input) const;
};
struct vidCodecCloser {
  void operator()(AVCodecContext* codec) const;
};
struct vidFrameCloser {
  void operator()(AVFrame* frame) const;
};
struct vidPacketCloser {
  void operator()(AVPacket* packet) const;
};
struct vidScalerCloser {
  void operator()(SwsContext* scaler) const;
};

using vidInput = std::unique_ptr<AVFormatContext, vidInputCloser>;
using vidCodec = std::unique_ptr<AVCodecContext, vidCodecCloser>;
using vidAvFrame = std::unique_ptr<AVFrame, vidFrameCloser>;
using vidPacket = std::unique_ptr<AVPacket, vidPacketCloser>;
using vidScaler = std::unique_ptr<SwsContext, vidScalerCloser>;

// The file opened as an AVI with its headers read; null, with the reason in
// why, when it is not one the demuxer takes. FFmpeg's own messages are kept
// quiet: the caller tells the reason.
vidInput vidOpenAviInput(const std::filesystem::path& file, std::string& why);

// FFmpeg's text for an error code.
std::string vidErrorText(int error);
