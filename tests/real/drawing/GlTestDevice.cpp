// The test device's clear, back-buffer description and texture binding.
#include "GlTestDevice.h"

namespace testsupport {

// Starts from the default device state sized to the target, and forwards clears and size queries
// to that context. Texture binding is recorded in the state that later draws read.
GlTestDevice::GlTestDevice(GlTestContext& target)
    : context(target),
      state(platform::gfx::DeviceState::defaults(static_cast<std::uint32_t>(target.width),
                                                 static_cast<std::uint32_t>(target.height), true))
{
}

bool GlTestDevice::clear(std::uint32_t, platform::gfx::Color colour, float, std::uint32_t)
{
    // Flags, depth and stencil arguments are ignored: colour and depth are both cleared, depth to
    // 1.
    context.clear(colour);
    return true;
}

bool GlTestDevice::getBackBufferDesc(platform::gfx::SurfaceDesc& desc)
{
    desc = {};
    desc.format = platform::gfx::Format::A8R8G8B8;
    desc.width = static_cast<std::uint32_t>(context.width);
    desc.height = static_cast<std::uint32_t>(context.height);
    return true;
}

void GlTestDevice::setTexture(std::uint32_t stage, platform::gfx::Texture* texture)
{
    // Stages past the array are ignored. Otherwise the Ref and the state's raw pointer change
    // together.
    if (stage >= bound.size())
        return;
    bound[stage] = platform::com::Ref<platform::gfx::Texture>(texture);
    state.stages[stage].texture = texture;
}

} // namespace testsupport
