// The PNG chunk walk that runs before the image library: whole files pass, files whose
// chunks claim more bytes than there are do not, and other files are not its business.
#include "platform/gfx/PngChunks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::gfx::isDamagedPng;

std::string chunk(const std::string& type, const std::string& data, std::uint32_t length)
{
    const std::string size = {static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                              static_cast<char>(length >> 8), static_cast<char>(length)};
    return size + type + data + "crc!";
}

std::string chunk(const std::string& type, const std::string& data)
{
    return chunk(type, data, static_cast<std::uint32_t>(data.size()));
}

const std::string SIGNATURE = "\x89PNG\r\n\x1a\n";
const std::string HEADER = chunk("IHDR", std::string(13, '\x01'));
const std::string PIXELS = chunk("IDAT", "zlib!");
const std::string END = chunk("IEND", "");

bool damaged(const std::string& bytes)
{
    return isDamagedPng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

TEST(PngChunks, AWholeFileOrAnotherKindPasses)
{
    const std::string whole = SIGNATURE + HEADER + PIXELS + END;
    for (const std::string& bytes : {whole, whole + "bytes after the end", std::string(), std::string("BM6\0\0", 5),
                                     std::string("\x89PNG"), std::string("GIF89a")})
        EXPECT_FALSE(damaged(bytes)) << bytes.size();
}

TEST(PngChunks, ChunksRunningPastTheEndOrNoEndChunkAreDamage)
{
    const std::string whole = SIGNATURE + HEADER + PIXELS + END;
    const std::string cases[] = {
        SIGNATURE,
        SIGNATURE + HEADER + PIXELS,                                  // no IEND
        whole.substr(0, whole.size() - 1),                            // IEND cut short
        SIGNATURE + HEADER + PIXELS.substr(0, 10),                    // data cut short
        SIGNATURE + HEADER + chunk("IDAT", "zlib!", 0x7FFFFFF0u) + END, // a claim of 2 GB
        SIGNATURE + HEADER + chunk("IDAT", "zlib!", 0xFFFFFFFFu) + END,
        SIGNATURE + chunk("tEXt", "abc", 4) + END,                    // one byte too many
    };
    for (const std::string& bytes : cases)
        EXPECT_TRUE(damaged(bytes)) << bytes.size();
}

} // namespace
