// Video files through the whole video graph as the background video opens them: the
// FFmpeg source and splitter, the decoders and converters, the texture renderer on a
// fake device, and the sound renderer on a mixer that this target pulls. The first
// input byte picks the file name's ending and whether the sound plays; the rest is
// the file. The graph plays in real time, so each file gets a short while at its
// start and after a seek into its middle. One mutation in eight gives the file's
// pictures another size (the decoders' converters once overran their buffers at sizes
// no seed had); the rest are libFuzzer's own.
#include "platform/Service.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/fake/FakeGraphics.h"
#include "platform/ffmpeg/AudioFileDecoder.h"
#include "platform/ffmpeg/VideoFilters.h"
#include "platform/media/FilterRegistry.h"
#include "platform/media/SoundFilters.h"
#include "tests/fuzz/FuzzScratch.h"
#include "tests/fuzz/PictureSizeMutation.h"
#include "video/VideoTexture.h"

#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

// A sound device whose mixer only this target pulls.
class PulledAudioDevice final : public platform::audio::AudioDevice {
public:
    bool open() override { return true; }
    platform::audio::Mixer* mixer() override { return &mixing; }
    platform::audio::Mixer mixing{44100};
};

platform::audio::Mixer* mixer = nullptr;

// Lets the graph's threads work for a while, uploading frames and pulling sound as
// the game's tick and the sound device would.
void play(VideoTexture& video, int milliseconds)
{
    std::vector<float> block(2 * 441);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        video.uploadFrame();
        video.pollEvents();
        mixer->render(block.data(), 441);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    video.uploadFrame();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    auto sound = std::make_unique<PulledAudioDevice>();
    mixer = &sound->mixing;
    platform::Service<platform::audio::AudioDevice>::install(std::move(sound));
    // As the real backend registers them: video files first, then sound files.
    platform::real::registerVideoFilters();
    platform::media::registerSoundFilters(std::make_shared<platform::real::AudioFileSourceFactory>());
    return 0;
}

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    std::minstd_rand random(seed);
    if (size > 1 && random() % 8 == 0 &&
        fuzz::writePictureSize(data + 1, size - 1, fuzz::pickPictureSize(static_cast<std::uint32_t>(random()))) > 0)
        return size;
    return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* const ENDINGS[4] = {".wmv", ".avi", ".mpg", ".dat"};
    const std::string path = fuzz::writeScratch(data + 1, size - 1, std::string("video") + ENDINGS[data[0] & 3]);
    const bool soundOn = (data[0] & 4) != 0;
    platform::fake::FakeDevice device{platform::gfx::PresentParameters{}};
    VideoTexture video;
    const HResult opened = video.open(&device, std::u16string(path.begin(), path.end()), soundOn);
    play(video, 15);
    const double length = video.stopTime();
    if (platform::failed(opened) && (length != 0.0 || video.currentPosition() != 0.0))
        __builtin_trap();
    video.stop();
    video.setPosition(length / 2);
    video.run();
    play(video, 10);
    video.stop();
    video.setPosition(0.0);
    video.cleanup();
    return 0;
}
