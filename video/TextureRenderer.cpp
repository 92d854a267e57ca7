// The texture renderer: media-type test, texture creation, frame conversion on the
// streaming thread and the upload on the game thread.
#include "video/TextureRenderer.h"

#include "video/TexturePixels.h"
#include "video/VideoError.h"

#include <cstdlib>
#include <cstring>

using platform::gfx::Format;
using platform::media::FormatType;
using platform::media::MajorType;
using platform::media::MediaSample;
using platform::media::MediaType;
using platform::media::SubType;

// Accepts RGB24 video, creates a texture of the video's size when the media type is set, and
// carries frames into it in two steps. DoRenderSample converts a sample into frameBuffer and sets
// framePending; uploadFrame later copies that buffer into the texture and clears the flag. Both
// copy under frameLock, so an upload cannot pick up a half-converted frame, and a newer frame
// replaces one not yet uploaded. setDevice has to come before SetMediaType, which fails without a
// device.
TextureRenderer::TextureRenderer(HResult* result) : VideoRendererBase(CLASS_ID)
{
    if (result)
        *result = platform::S_OK;
}

TextureRenderer::~TextureRenderer()
{
    texture.reset();
    device = nullptr;
}

void TextureRenderer::setDevice(platform::gfx::Device* newDevice) { device = newDevice; }

platform::gfx::Texture* TextureRenderer::getTexture() const { return texture.get(); }

void TextureRenderer::getVideoSize(int& width, int& height, int& pitch) const
{
    width = videoWidth;
    height = videoHeight;
    pitch = videoPitch;
}

// Whatever is not X8R8G8B8 counts as two bytes, which holds because SetMediaType keeps no texture
// of a format other than the two it knows.
int TextureRenderer::bytesPerTexel() const { return textureFormat == Format::X8R8G8B8 ? 4 : 2; }

HResult TextureRenderer::CheckMediaType(const MediaType* type)
{
    if (!type)
        return platform::E_POINTER;
    // The format type is tested first, so a wrong one gives E_INVALIDARG even when major type and
    // subtype fit.
    if (type->formatType != FormatType::VideoInfo)
        return platform::E_INVALIDARG;
    if (type->major == MajorType::Video && type->sub == SubType::RGB24)
        return platform::S_OK;
    return platform::E_FAIL;
}

HResult TextureRenderer::SetMediaType(const MediaType* type)
{
    if (!type)
        return platform::E_POINTER;
    {
        // A connection that fails holds no texture: no frame is then converted or
        // uploaded with sizes that its texture and frame buffer were not made for.
        std::lock_guard<std::mutex> guard(frameLock);
        texture.reset();
        frameBuffer.clear();
        framePending = false;
    }
    videoWidth = type->video.width;
    // The height can carry a sign; sizes and loops need its magnitude.
    videoHeight = std::abs(type->video.height);
    // Source rows are padded to a multiple of four bytes: a width of 5 has 15 bytes of pixels and
    // a pitch of 16.
    videoPitch = (videoWidth * 3 + 3) & ~3;

    platform::com::Ref<platform::gfx::Texture> made;
    // This value stands when no device was set, so that case is reported like a failed creation.
    HResult hr = platform::E_POINTER;
    if (device)
        hr = device->createTexture(static_cast<std::uint32_t>(videoWidth), static_cast<std::uint32_t>(videoHeight), 1,
                                   platform::gfx::usage::NONE, Format::X8R8G8B8, platform::gfx::Pool::Managed, made);
    if (platform::failed(hr) || !made) {
        if (!platform::failed(hr))
            hr = platform::E_FAIL;
        showVideoError("Could not create the D3DX texture!  hr=0x%x", platform::resultBits(hr));
        return hr;
    }

    platform::gfx::SurfaceDesc desc;
    if (!made->getLevelDesc(0, desc)) {
        showVideoError("Could not get level Description of D3DX texture! hr = 0x%x",
                       platform::resultBits(platform::E_FAIL));
        return platform::E_FAIL;
    }
    // The format is read back from the texture, since it decides both the converter and the size
    // of the frame buffer.
    textureFormat = desc.format;

    if (textureFormat != Format::X8R8G8B8 && textureFormat != Format::A1R5G5B5) {
        showVideoError("Texture is format we can't handle! Format = 0x%x", static_cast<unsigned>(textureFormat));
        return platform::VFW_E_TYPE_NOT_ACCEPTED;
    }
    std::lock_guard<std::mutex> guard(frameLock);
    texture = made;
    // Rows lie here without padding: 5 by 4 pixels at 4 bytes take 80 bytes, whatever the pitch of
    // source or texture.
    frameBuffer.assign(static_cast<size_t>(videoWidth) * videoHeight * bytesPerTexel(), 0);
    framePending = false;
    return platform::S_OK;
}

HResult TextureRenderer::DoRenderSample(MediaSample* sample)
{
    if (!sample)
        return platform::E_POINTER;
    if (!texture)
        return platform::E_UNEXPECTED;
    const std::uint8_t* bits = sample->pointer();
    // A short sample would be read past its end.
    if (!bits || sample->size() < static_cast<size_t>(videoPitch) * videoHeight)
        return platform::E_INVALIDARG;

    std::lock_guard<std::mutex> guard(frameLock);
    const size_t rowBytes = static_cast<size_t>(videoWidth) * bytesPerTexel();
    for (int r = 0; r < videoHeight; ++r) {
        // Source rows advance by the padded pitch, target rows by the pure pixel bytes.
        const std::uint8_t* source = bits + static_cast<size_t>(r) * videoPitch;
        std::uint8_t* target = frameBuffer.data() + r * rowBytes;
        if (textureFormat == Format::X8R8G8B8)
            convertRowX8R8G8B8(source, reinterpret_cast<std::uint32_t*>(target), videoWidth);
        else
            convertRowA1R5G5B5(source, reinterpret_cast<std::uint16_t*>(target), videoWidth);
    }
    framePending = true;
    return platform::S_OK;
}

void TextureRenderer::uploadFrame()
{
    std::lock_guard<std::mutex> guard(frameLock);
    if (!framePending || !texture)
        return;
    platform::gfx::LockedRect locked;
    // When the lock fails, framePending stays set and the next call tries the same frame again.
    if (!texture->lockRect(0, locked))
        return;
    const size_t rowBytes = static_cast<size_t>(videoWidth) * bytesPerTexel();
    auto* bits = static_cast<std::uint8_t*>(locked.bits);
    // Row by row, because the locked pitch may differ from rowBytes.
    for (int r = 0; r < videoHeight; ++r)
        std::memcpy(bits + static_cast<ptrdiff_t>(r) * locked.pitch, frameBuffer.data() + r * rowBytes, rowBytes);
    texture->unlockRect(0);
    framePending = false;
}
