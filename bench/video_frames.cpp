// Per-frame cost of the background video for a 640 x 480, 30 frames-a-second WMV:
// decoding, colour conversion (to 24-bit RGB, then the texture renderer's pixel path)
// and the upload into the texture, which is the game thread's only share.
#include "platform/fake/FakeGraphics.h"
#include "platform/ffmpeg/VideoConverter.h"
#include "platform/ffmpeg/VideoDecoder.h"
#include "platform/ffmpeg/VideoDemuxer.h"
#include "platform/media/MediaSample.h"
#include "video/TextureRenderer.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

// Makes the bench video with the ffmpeg command when it is not there.
std::string benchVideo()
{
    const std::string path = "/tmp/valmoret_bench640.wmv";
    if (std::FILE* existing = std::fopen(path.c_str(), "rb")) {
        std::fclose(existing);
        return path;
    }
    std::vector<std::string> args = {"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                     "testsrc=size=640x480:rate=30:duration=4", "-c:v", "wmv2", "-b:v", "2M",
                                     "-f", "asf", path};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 1;
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        status != 0)
        return "";
    return path;
}

class BenchRenderer : public TextureRenderer {
public:
    BenchRenderer() : TextureRenderer(nullptr) {}
    using TextureRenderer::DoRenderSample;
    using TextureRenderer::SetMediaType;
};

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

int main()
{
    const std::string path = benchVideo();
    real::VideoDemuxer demuxer;
    if (path.empty() || demuxer.open(path) != real::VideoDemuxer::OpenResult::Opened) {
        std::printf("cannot make or open the bench video\n");
        return 1;
    }
    real::VideoDecoder decoder;
    decoder.open(demuxer.parameters(demuxer.videoStream()));
    real::VideoConverter converter;
    fake::FakeDevice device{gfx::PresentParameters{}};
    auto renderer = com::Ref<BenchRenderer>::adopt(new BenchRenderer());
    renderer->setDevice(&device);
    media::MediaType type;
    type.major = media::MajorType::Video;
    type.sub = media::SubType::RGB24;
    type.formatType = media::FormatType::VideoInfo;
    type.video.width = 640;
    type.video.height = 480;
    renderer->SetMediaType(&type);

    Clock::duration decoding{}, toRgb{}, toTexels{}, upload{};
    int frames = 0;
    media::MediaSample sample;
    real::VideoPacket packet;
    real::VideoFrame frame;
    auto handle = [&] {
        auto t0 = Clock::now();
        if (!converter.matches(decoder.width(), decoder.height(), decoder.pixelFormat(), 24) &&
            !converter.configure(decoder.width(), decoder.height(), decoder.pixelFormat(), 24))
            return;
        sample.buffer.resize(static_cast<size_t>(converter.imageSize()));
        converter.convert(frame.get(), sample.buffer.data());
        auto t1 = Clock::now();
        renderer->DoRenderSample(&sample);
        auto t2 = Clock::now();
        renderer->uploadFrame();
        auto t3 = Clock::now();
        toRgb += t1 - t0;
        toTexels += t2 - t1;
        upload += t3 - t2;
        ++frames;
    };
    while (demuxer.read(packet)) {
        if (packet.stream() != demuxer.videoStream())
            continue;
        auto start = Clock::now();
        decoder.send(packet.get());
        bool got = decoder.receive(frame);
        decoding += Clock::now() - start;
        if (got)
            handle();
    }
    if (frames == 0) {
        std::printf("no frames decoded\n");
        return 1;
    }
    std::printf("video %s: %d frames of 640 x 480\n", path.c_str(), frames);
    std::printf("decode            %.3f ms per frame (streaming thread)\n", milliseconds(decoding) / frames);
    std::printf("to 24-bit RGB     %.3f ms per frame (streaming thread)\n", milliseconds(toRgb) / frames);
    std::printf("to texels         %.3f ms per frame (streaming thread, under the frame lock)\n",
                milliseconds(toTexels) / frames);
    std::printf("upload            %.3f ms per frame (game thread, memory texture)\n", milliseconds(upload) / frames);
    return 0;
}
