// Picture files (PNG, BMP, JPG, TGA and whatever else the image library reads) as the
// game loads a texture: decoded, scaled to the surface, the mip chain built and every
// level written into a fake device's texture, then drawn.
#include "framework/drawing/Texture.h"
#include "platform/Service.h"
#include "platform/fake/FakeGraphics.h"
#include "platform/stb/StbImageCodec.h"
#include "tests/fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::Service<platform::gfx::ImageCodec>::install(std::make_unique<platform::real::StbImageCodec>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::writeScratch(data, size, "picture");
    platform::fake::FakeDevice device{platform::gfx::PresentParameters{}};
    Texture texture(&device, path);
    if (texture.getTexture() != nullptr &&
        (texture.getImageWidth() <= 0 || texture.getImageHeight() <= 0 ||
         texture.getSurfaceWidth() < texture.getImageWidth() || texture.getSurfaceHeight() < texture.getImageHeight()))
        __builtin_trap();
    texture.drawAt(10.0f, 20.0f, 0xFFFFFFFFu);
    return 0;
}
