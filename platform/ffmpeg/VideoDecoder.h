// Decodes one compressed video or sound stream with FFmpeg into frames.
#pragma once

struct AVCodecContext;
struct AVCodecParameters;
struct AVFrame;
struct AVPacket;

namespace platform::real {

// One frame, owned: a decoded picture or sound, or the rows a converter writes.
class VideoFrame {
public:
    VideoFrame();
    ~VideoFrame();
    VideoFrame(const VideoFrame&) = delete;
    VideoFrame& operator=(const VideoFrame&) = delete;

    AVFrame* get() const { return frame; }

private:
    AVFrame* frame = nullptr;
};

class VideoDecoder {
public:
    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the stream's decoder; false when FFmpeg has none for it.
    bool open(const AVCodecParameters* parameters);
    bool isOpen() const { return context != nullptr; }

    // Hands over one packet (null: the end of the stream, to drain the decoder).
    bool send(const AVPacket* packet);
    // Takes the next decoded frame; false when the decoder needs more input.
    bool receive(VideoFrame& out);
    // Forgets buffered input, after a seek.
    void flush();

    // The decoder's own picture size and pixel format (an AVPixelFormat value).
    int width() const;
    int height() const;
    int pixelFormat() const;

private:
    AVCodecContext* context = nullptr;
};

} // namespace platform::real
