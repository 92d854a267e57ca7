// Scripted image, .x and WAV decoders for tests: a test registers the bytes of a file
// together with the picture or model they stand for; any other bytes fail to decode.
#pragma once

#include "platform/audio/SoundDecoder.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/MeshData.h"

#include <map>
#include <utility>
#include <string>

namespace platform::fake {

class FakeImageCodec final : public gfx::ImageCodec {
public:
    // Bytes that decode to the given picture.
    void addImage(const std::string& bytes, const gfx::Image& image);

    // A picture of one colour, width x height, registered under bytes.
    void addImage(const std::string& bytes, int width, int height, gfx::Argb color, bool hasAlpha = true);

    // Bytes whose header claims a picture of width x height but whose pixels never
    // decode (a picture too large to make in a test); each try is counted.
    void addHeaderOnly(const std::string& bytes, int width, int height);

    bool decode(const void* data, std::size_t size, gfx::Image& out) override;
    // The registered picture's size, or the size its header claims.
    bool readSize(const void* data, std::size_t size, int& width, int& height) override;

    // Nearest-texel sampling: deterministic, and exact for one-colour pictures.
    gfx::Image resize(const gfx::Image& source, int width, int height, gfx::ResizeFilter filter) override;

    int decodeCount = 0;
    int headerOnlyDecodeCount = 0;

private:
    std::map<std::string, gfx::Image> images;
    std::map<std::string, std::pair<int, int>> headers;
};

class FakeMeshCodec final : public gfx::MeshCodec {
public:
    void addMesh(const std::string& bytes, const gfx::MeshData& mesh);

    bool decodeX(const void* data, std::size_t size, gfx::MeshData& out) override;

private:
    std::map<std::string, gfx::MeshData> meshes;
};

class FakeSoundDecoder final : public audio::SoundDecoder {
public:
    void addSound(const std::string& bytes, const audio::PcmSound& sound);

    std::optional<audio::PcmSound> decodeWave(std::span<const std::uint8_t> bytes) override;

    int decodeCount = 0;

private:
    std::map<std::string, audio::PcmSound> sounds;
};

// The installed fakes, for scripting.
FakeImageCodec& fakeImageCodec();
FakeMeshCodec& fakeMeshCodec();
FakeSoundDecoder& fakeSoundDecoder();

} // namespace platform::fake
