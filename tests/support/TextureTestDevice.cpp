// Texture making of the video tests' device.
#include "tests/support/TextureTestDevice.h"

namespace testsupport {

namespace {

// A texture that answers no query about its level.
class UnreadableTexture final : public platform::gfx::Texture {
public:
    std::uint32_t levelCount() const override { return 1; }
    bool getLevelDesc(std::uint32_t, platform::gfx::SurfaceDesc&) const override { return false; }
    bool lockRect(std::uint32_t, platform::gfx::LockedRect&) override { return false; }
    bool unlockRect(std::uint32_t) override { return false; }

private:
    ~UnreadableTexture() override = default;
};

} // namespace

platform::HResult TextureTestDevice::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                                   std::uint32_t usage, platform::gfx::Format format,
                                                   platform::gfx::Pool pool,
                                                   platform::com::Ref<platform::gfx::Texture>& texture)
{
    texture.reset();
    if (platform::failed(creationResult))
        return creationResult;
    if (levelQueryFails) {
        made.push_back({width, height, levels, usage, format, pool, nullptr});
        texture = platform::com::makeRef<UnreadableTexture>();
        return platform::S_OK;
    }
    const platform::gfx::Format actual = forcedFormat == platform::gfx::Format::Unknown ? format : forcedFormat;
    auto fake = platform::com::Ref<platform::fake::FakeTexture>::adopt(
        new platform::fake::FakeTexture(width, height, levels, usage, actual, pool));
    made.push_back({width, height, levels, usage, format, pool, fake});
    texture = fake;
    return platform::S_OK;
}

} // namespace testsupport
