// Scripted decoders: lookups of registered bytes.
#include "platform/fake/FakeCodecs.h"

#include "platform/Service.h"

namespace platform::fake {

void FakeImageCodec::addImage(const std::string& bytes, const gfx::Image& image)
{
    images[bytes] = image;
}

void FakeImageCodec::addImage(const std::string& bytes, int width, int height, gfx::Argb color, bool hasAlpha)
{
    gfx::Image image;
    image.width = width;
    image.height = height;
    image.hasAlpha = hasAlpha;
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), color);
    addImage(bytes, image);
}

bool FakeImageCodec::decode(const void* data, std::size_t size, gfx::Image& out)
{
    ++decodeCount;
    out = {};
    if (data == nullptr)
        return false;
    const auto found = images.find(std::string(static_cast<const char*>(data), size));
    if (found == images.end())
        return false;
    out = found->second;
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
    out = {};
    if (data == nullptr)
        return false;
    const auto found = meshes.find(std::string(static_cast<const char*>(data), size));
    if (found == meshes.end())
        return false;
    out = found->second;
    return true;
}

FakeImageCodec& fakeImageCodec()
{
    return static_cast<FakeImageCodec&>(Service<gfx::ImageCodec>::get());
}

FakeMeshCodec& fakeMeshCodec()
{
    return static_cast<FakeMeshCodec&>(Service<gfx::MeshCodec>::get());
}

} // namespace platform::fake
