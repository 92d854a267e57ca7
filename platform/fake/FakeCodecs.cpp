// Scripted decoders: lookups of registered bytes.
#include "platform/fake/FakeCodecs.h"

#include "platform/Service.h"

namespace platform::fake {

namespace {

// What was registered under exactly these bytes; false (out emptied) for anything else.
template <class T>
bool findRegistered(const std::map<std::string, T>& registered, const void* data, std::size_t size, T& out)
{
    // The output is cleared before any lookup, so a caller that ignores a false result finds an
    // empty value and not one left by an earlier decode.
    out = {};
    if (data == nullptr)
        return false;
    // The key is built from pointer and size, so zero bytes inside the data count and only the
    // whole content matches, never a prefix.
    const auto found = registered.find(std::string(static_cast<const char*>(data), size));
    if (found == registered.end())
        return false;
    out = found->second;
    return true;
}

} // namespace

void FakeImageCodec::addImage(const std::string& bytes, const gfx::Image& image)
{
    // Registering the same bytes again replaces the earlier picture.
    images[bytes] = image;
}

void FakeImageCodec::addImage(const std::string& bytes, int width, int height, gfx::Argb color, bool hasAlpha)
{
    gfx::Image image;
    image.width = width;
    image.height = height;
    image.hasAlpha = hasAlpha;
    // Both sides are widened before multiplying, so the product is not computed in int. A 4 x 3
    // picture gets 12 texels.
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), color);
    addImage(bytes, image);
}

void FakeImageCodec::addHeaderOnly(const std::string& bytes, int width, int height)
{
    headers[bytes] = {width, height};
}

bool FakeImageCodec::decode(const void* data, std::size_t size, gfx::Image& out)
{
    // Counted before the lookup, so failed and null decodes count too.
    ++decodeCount;
    // Only a probe whose value is dropped. The picture lookup below runs either way, so bytes
    // registered both ways raise the header-only count and still decode.
    std::pair<int, int> header;
    if (findRegistered(headers, data, size, header))
        ++headerOnlyDecodeCount;
    return findRegistered(images, data, size, out);
}

bool FakeImageCodec::readSize(const void* data, std::size_t size, int& width, int& height)
{
    if (data == nullptr)
        return false;
    const std::string bytes(static_cast<const char*>(data), size);
    std::pair<int, int> header;
    // A registered picture wins over a claimed header for the same bytes. Unlike decode, a failure
    // leaves the outputs untouched.
    if (const auto image = images.find(bytes); image != images.end())
        header = {image->second.width, image->second.height};
    else if (const auto claimed = headers.find(bytes); claimed != headers.end())
        header = claimed->second;
    else
        return false;
    width = header.first;
    height = header.second;
    return true;
}

gfx::Image FakeImageCodec::resize(const gfx::Image& source, int width, int height, gfx::ResizeFilter)
{
    gfx::Image result;
    result.width = width;
    result.height = height;
    result.hasAlpha = source.hasAlpha;
    result.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Integer division rounds down, and y < height keeps the result below source.height.
        // Shrinking 4 rows to 2 reads rows 0 and 2; growing 2 to 4 reads 0, 0, 1, 1.
        const int sourceY = y * source.height / height;
        for (int x = 0; x < width; ++x) {
            const int sourceX = x * source.width / width;
            result.pixels[static_cast<std::size_t>(y) * width + x] =
                source.pixels[static_cast<std::size_t>(sourceY) * source.width + sourceX];
        }
    }
    return result;
}

void FakeMeshCodec::addMesh(const std::string& bytes, const gfx::MeshData& mesh)
{
    meshes[bytes] = mesh;
}

bool FakeMeshCodec::decodeX(const void* data, std::size_t size, gfx::MeshData& out)
{
    return findRegistered(meshes, data, size, out);
}

void FakeSoundDecoder::addSound(const std::string& bytes, const audio::PcmSound& sound)
{
    sounds[bytes] = sound;
}

std::optional<audio::PcmSound> FakeSoundDecoder::decodeWave(std::span<const std::uint8_t> bytes)
{
    ++decodeCount;
    audio::PcmSound sound;
    if (!findRegistered(sounds, bytes.data(), bytes.size(), sound))
        return std::nullopt;
    return sound;
}

FakeImageCodec& fakeImageCodec()
{
    // The cast is unchecked: the installed codec must really be a FakeImageCodec, or using the
    // result is undefined behaviour. The two accessors below carry the same condition.
    return static_cast<FakeImageCodec&>(Service<gfx::ImageCodec>::get());
}

FakeMeshCodec& fakeMeshCodec()
{
    return static_cast<FakeMeshCodec&>(Service<gfx::MeshCodec>::get());
}

FakeSoundDecoder& fakeSoundDecoder()
{
    return static_cast<FakeSoundDecoder&>(Service<audio::SoundDecoder>::get());
}

} // namespace platform::fake
