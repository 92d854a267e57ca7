// Image files into device textures: decode, size the surface, build the chain, upload.
#include "platform/gfx/TextureLoader.h"

#include "platform/Service.h"
#include "platform/files/Files.h"
#include "platform/gfx/Formats.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::gfx {

namespace {

// The largest picture file read: the largest texture stored without any compression
// (32-bit pixels), 256 MB; the game's own pictures are under 1 MB.
constexpr std::uint64_t MAX_PICTURE_FILE_BYTES = std::uint64_t{MAX_TEXTURE_SIDE} * MAX_TEXTURE_SIDE * 4;

// Packs one 32-bit colour into a texel, cutting the low bits of each channel without rounding.
// Both callers of writeLevel check the format with isSupportedFormat first; another format that is
// not 4 bytes wide would be stored as a zero word.
void storeTexel(Format format, Argb argb, std::uint8_t* at)
{
    if (format == Format::X8R8G8B8)
        argb |= 0xFF000000u;
    if (bytesPerTexel(format) == 4) {
        std::memcpy(at, &argb, 4);
        return;
    }
    // For 0xFF8040C0, R5G6B5 takes r 128 >> 3 = 16, g 64 >> 2 = 16 and b 192 >> 3 = 24, giving
    // 0x8218. A1R5G5B5 keeps the top bit of alpha and g 64 >> 3 = 8, giving 0xC118.
    const std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    std::uint16_t word = 0;
    if (format == Format::R5G6B5)
        word = static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    else if (format == Format::A1R5G5B5)
        word = static_cast<std::uint16_t>(((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    std::memcpy(at, &word, 2);
}

// One row of 32-bit texels: as they are for A8R8G8B8, opaque for X8R8G8B8.
void storeRow32(Format format, const Argb* from, std::uint32_t count, std::uint8_t* at)
{
    if (format == Format::A8R8G8B8) {
        std::memcpy(at, from, static_cast<std::size_t>(count) * 4);
        return;
    }
    for (std::uint32_t x = 0; x < count; ++x) {
        const Argb opaque = from[x] | 0xFF000000u;
        std::memcpy(at + static_cast<std::size_t>(x) * 4, &opaque, 4);
    }
}

// Copies the part that image and level have in common, from the top left corner; texels outside it
// are not written. The level is locked only between the first check and the return, so nothing in
// between may leave early.
bool writeLevel(Texture& texture, std::uint32_t level, const Image& pixels)
{
    SurfaceDesc desc;
    LockedRect locked;
    if (!texture.getLevelDesc(level, desc) || !texture.lockRect(level, locked))
        return false;
    const std::uint32_t texelBytes = bytesPerTexel(desc.format);
    // A negative image width is raised to 0 before the cast; -1 would otherwise become 4294967295
    // and let the whole level width be read.
    const std::uint32_t width = std::min(desc.width, static_cast<std::uint32_t>(std::max(pixels.width, 0)));
    auto* rows = static_cast<std::uint8_t*>(locked.bits);
    for (std::uint32_t y = 0; y < desc.height && static_cast<int>(y) < pixels.height; ++y) {
        // Source rows follow each other without gaps, pixels.width apart, while the level's rows
        // lie pitch bytes apart, which may be more than width times the texel size.
        const Argb* from = pixels.pixels.data() + static_cast<std::size_t>(y) * pixels.width;
        std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * locked.pitch;
        if (texelBytes == 4) {
            storeRow32(desc.format, from, width, row);
            continue;
        }
        for (std::uint32_t x = 0; x < width; ++x)
            storeTexel(desc.format, from[x], row + x * texelBytes);
    }
    return texture.unlockRect(level);
}

// The formats storeTexel and storeRow32 can write; a format added here needs its packing there
// too.
bool isSupportedFormat(Format format)
{
    return format == Format::A8R8G8B8 || format == Format::X8R8G8B8 || format == Format::R5G6B5 ||
           format == Format::A1R5G5B5;
}

} // namespace

HResult createTextureFromFileInMemoryEx(Device& device, const void* data, std::size_t size,
                                        const TextureLoadOptions& options, ImageInfo* info,
                                        com::Ref<Texture>& texture)
{
    // Emptied first, so that every early return below leaves the caller without a texture.
    texture.reset();
    if (data == nullptr || size == 0)
        return E_INVALIDARG;
    // The surface's size comes from the header, so that a picture the device cannot
    // hold is refused before its pixels take memory (a 16384 x 16384 JPG takes 2 GB).
    ImageCodec& codec = Service<ImageCodec>::get();
    int pictureWidth = 0;
    int pictureHeight = 0;
    if (!codec.readSize(data, size, pictureWidth, pictureHeight))
        return E_INVALID_IMAGE_DATA;
    // With default options a 300 x 200 picture gets a 512 x 256 surface. A side of 8193 rounds up
    // to 16384 and is refused below, before decode runs.
    const std::uint32_t width = surfaceSide(options.width, static_cast<std::uint32_t>(pictureWidth));
    const std::uint32_t height = surfaceSide(options.height, static_cast<std::uint32_t>(pictureHeight));
    if (width > MAX_TEXTURE_SIDE || height > MAX_TEXTURE_SIDE)
        return E_INVALIDARG;
    Image image;
    if (!codec.decode(data, size, image))
        return E_INVALID_IMAGE_DATA;
    // The file's own format is kept apart from the chosen one: info reports it even when the
    // options ask for another.
    const Format fileFormat = image.hasAlpha ? Format::A8R8G8B8 : Format::X8R8G8B8;
    const Format format = options.format == Format::Unknown ? fileFormat : options.format;
    if (!isSupportedFormat(format))
        return E_INVALIDARG;
    // A 512 x 256 surface has a full chain of 10 levels, from 512 x 256 to 1 x 1.
    const std::uint32_t levels = mipLevelCount(options.mipLevels, width, height);

    // Held locally until every level is written, so a failed upload releases it and the caller is
    // not handed a half-filled texture.
    com::Ref<Texture> made;
    const HResult created = device.createTexture(width, height, levels, options.usage, format, options.pool, made);
    if (failed(created))
        return created;
    const std::vector<Image> pixels = buildTextureLevels(codec, image, width, height, levels);
    for (std::uint32_t level = 0; level < levels; ++level) {
        if (!writeLevel(*made, level, pixels[level]))
            return E_FAIL;
    }
    // Filled only once all levels are uploaded; on failure the caller's info keeps its old
    // content. The size is the decoded picture's, not the surface's.
    if (info != nullptr) {
        *info = {};
        info->width = static_cast<std::uint32_t>(image.width);
        info->height = static_cast<std::uint32_t>(image.height);
        info->format = fileFormat;
    }
    texture = std::move(made);
    return S_OK;
}

HResult createTextureFromFileEx(Device& device, const std::string& path, const TextureLoadOptions& options,
                                ImageInfo* info, com::Ref<Texture>& texture)
{
    // Needed here as well, since a failed read returns before the in-memory loader can empty it.
    texture.reset();
    const std::optional<std::vector<std::uint8_t>> bytes = files::readWholeFile(path, MAX_PICTURE_FILE_BYTES);
    if (!bytes)
        return E_FILE_NOT_FOUND;
    return createTextureFromFileInMemoryEx(device, bytes->data(), bytes->size(), options, info, texture);
}

HResult createTextureFromFile(Device& device, const std::string& path, com::Ref<Texture>& texture)
{
    return createTextureFromFileEx(device, path, TextureLoadOptions{}, nullptr, texture);
}

HResult createTextureFromFileInMemory(Device& device, const void* data, std::size_t size,
                                      com::Ref<Texture>& texture)
{
    return createTextureFromFileInMemoryEx(device, data, size, TextureLoadOptions{}, nullptr, texture);
}

// Works level by level: the colours are gathered in an Image first, and writeLevel then converts
// them to the level's format. On E_FAIL the levels before the failing one keep their new colours.
HResult fillTexture(Texture& texture, FillCallback callback, void* data)
{
    if (callback == nullptr)
        return E_POINTER;
    for (std::uint32_t level = 0; level < texture.levelCount(); ++level) {
        SurfaceDesc desc;
        if (!texture.getLevelDesc(level, desc) || !isSupportedFormat(desc.format))
            return E_FAIL;
        Image pixels;
        pixels.width = static_cast<int>(desc.width);
        pixels.height = static_cast<int>(desc.height);
        pixels.pixels.resize(static_cast<std::size_t>(desc.width) * desc.height);
        // In a level 4 texels wide the step is 0.25 and the centres lie at 0.125, 0.375, 0.625 and
        // 0.875. Smaller levels have larger steps, so the callback can tell them apart by
        // texelSize.
        const Vector2 texelSize = {1.0f / static_cast<float>(desc.width), 1.0f / static_cast<float>(desc.height)};
        for (std::uint32_t y = 0; y < desc.height; ++y) {
            for (std::uint32_t x = 0; x < desc.width; ++x) {
                const Vector2 centre = {(static_cast<float>(x) + 0.5f) * texelSize.x,
                                        (static_cast<float>(y) + 0.5f) * texelSize.y};
                pixels.pixels[static_cast<std::size_t>(y) * desc.width + x] =
                    argbFromColor(callback(centre, texelSize, data));
            }
        }
        if (!writeLevel(texture, level, pixels))
            return E_FAIL;
    }
    return S_OK;
}

} // namespace platform::gfx
