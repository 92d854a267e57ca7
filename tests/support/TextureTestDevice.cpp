// Texture making of the video tests' device.
#include "tests/support/TextureTestDevice.h"

namespace testsupport {

namespace {

// A texture that answers no query about its level.
class UnreadableTexture final : public platform::gfx::Texture {
public:
    std::uint32_t levelCount() const override { return 1; }
    // Fails without writing to the description, so the caller's struct keeps what it held before.
    bool getLevelDesc(std::uint32_t, platform::gfx::SurfaceDesc&) const override { return false; }
    bool lockRect(std::uint32_t, platform::gfx::LockedRect&) override { return false; }
    bool unlockRect(std::uint32_t) override { return false; }

private:
    // Private, so no stack object or outside delete can end the texture; its lifetime belongs to
    // the reference count.
    ~UnreadableTexture() override = default;
};

// Hands every call on to the fake texture, noting the calling thread first.
class ThreadNotingTexture final : public platform::gfx::Texture {
public:
    ThreadNotingTexture(platform::com::Ref<platform::gfx::Texture> wrapped,
                        std::shared_ptr<TextureTestDevice::ThreadLog> threads)
        : inner(std::move(wrapped)), log(std::move(threads))
    {
    }

    std::uint32_t levelCount() const override
    {
        log->note();
        return inner->levelCount();
    }
    bool getLevelDesc(std::uint32_t level, platform::gfx::SurfaceDesc& desc) const override
    {
        log->note();
        return inner->getLevelDesc(level, desc);
    }
    bool lockRect(std::uint32_t level, platform::gfx::LockedRect& locked) override
    {
        log->note();
        return inner->lockRect(level, locked);
    }
    bool unlockRect(std::uint32_t level) override
    {
        log->note();
        return inner->unlockRect(level);
    }

private:
    ~ThreadNotingTexture() override = default;

    // The same fake also sits in the device's made list, so a test that reads texels there goes
    // past this wrapper and adds nothing to the log.
    platform::com::Ref<platform::gfx::Texture> inner;
    std::shared_ptr<TextureTestDevice::ThreadLog> log;
};

} // namespace

// Adds one entry per call, so a thread that calls several times appears several times.
void TextureTestDevice::ThreadLog::note()
{
    std::lock_guard<std::mutex> guard(lock);
    threads.push_back(std::this_thread::get_id());
}

// Returns a copy taken under the lock, so a test can walk the list while other threads still add
// to it.
std::vector<std::thread::id> TextureTestDevice::ThreadLog::all()
{
    std::lock_guard<std::mutex> guard(lock);
    return threads;
}

platform::HResult TextureTestDevice::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                                   std::uint32_t usage, platform::gfx::Format format,
                                                   platform::gfx::Pool pool,
                                                   platform::com::Ref<platform::gfx::Texture>& texture)
{
    // Cleared first, so a failed creation can't leave the caller holding an earlier texture.
    texture.reset();
    // Comes before the failure check and ignores recordTextureThreads, so failed attempts are
    // logged too.
    textureThreads->note();
    if (platform::failed(creationResult))
        return creationResult;
    if (levelQueryFails) {
        made.push_back({width, height, levels, usage, format, pool, nullptr});
        texture = platform::com::makeRef<UnreadableTexture>();
        return platform::S_OK;
    }
    // With R5G6B5 forced and X8R8G8B8 asked for, the fake is made as R5G6B5 while the made entry
    // below still records X8R8G8B8, the request.
    const platform::gfx::Format actual = forcedFormat == platform::gfx::Format::Unknown ? format : forcedFormat;
    auto fake = platform::com::Ref<platform::fake::FakeTexture>::adopt(
        new platform::fake::FakeTexture(width, height, levels, usage, actual, pool));
    made.push_back({width, height, levels, usage, format, pool, fake});
    if (recordTextureThreads)
        texture = platform::com::makeRef<ThreadNotingTexture>(fake, textureThreads);
    else
        texture = fake;
    return platform::S_OK;
}

} // namespace testsupport
