// .ico files as the window system reads the program's icon: the largest entry, a PNG
// through the image library or a bitmap with its mask read here.
#include "platform/stb/StbImageCodec.h"
#include "platform/window/IconFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static platform::real::StbImageCodec codec;
    platform::gfx::Image image;
    if (platform::window::decodeIconFile({data, size}, codec, image) &&
        (image.width <= 0 || image.height <= 0 ||
         image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)))
        __builtin_trap();
    return 0;
}
