// Pictures from outside the project, of every size, through the real decoder and the
// texture loader, each in a child process whose peak memory is measured: one the
// device cannot hold is refused from its header, its pixels never decoded, so memory
// stays where it was; one it can hold (rounded up to the largest side) is made.
#include "platform/Service.h"
#include "platform/gfx/TextureLoader.h"
#include "platform/stb/StbImageCodec.h"
#include "robustness/ChildRun.h"
#include "support/FlatJpeg.h"
#include "tests/support/TextureTestDevice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using namespace platform;

struct PictureCase {
    int width;
    int height;
    bool held;
};

void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << c.width << "x" << c.height;
}

// A line of /proc/self/status in kB.
long statusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    }
    return -1;
}

// Sets the peak resident size back to what is resident now.
bool resetPeakMemory()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

std::string pictureName(const testing::TestParamInfo<PictureCase>& param)
{
    return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
}

class OutsidePicture : public testing::TestWithParam<PictureCase> {};

TEST_P(OutsidePicture, IsRefusedBeforeDecodingOnlyWhenTheDeviceCannotHoldIt)
{
    const PictureCase c = GetParam();
    const test::ChildOutcome outcome = test::ChildRun::run(
        [&](int&) {
            Service<gfx::ImageCodec>::install(std::make_unique<real::StbImageCodec>());
            const std::string file = test::flatGreyJpeg(c.width, c.height);
            testsupport::TextureTestDevice device;
            com::Ref<gfx::Texture> texture;
            if (!resetPeakMemory())
                return std::string("no peak reset");
            const long before = statusKb("VmHWM");
            const HResult result = gfx::createTextureFromFileInMemory(device, file.data(), file.size(), texture);
            std::ostringstream report;
            gfx::SurfaceDesc desc;
            const bool made = texture && texture->getLevelDesc(0, desc);
            report << result << " " << (made ? desc.width : 0) << " " << (made ? desc.height : 0) << " "
                   << statusKb("VmHWM") - before;
            Service<gfx::ImageCodec>::uninstall();
            return report.str();
        },
        std::chrono::seconds(60));
    ASSERT_TRUE(outcome.cleanExit()) << outcome.describe();
    std::istringstream report(outcome.report);
    long result = 0, width = 0, height = 0, grownKb = 0;
    ASSERT_TRUE(report >> result >> width >> height >> grownKb) << outcome.report;
    if (c.held) {
        EXPECT_EQ(result, S_OK);
        EXPECT_EQ(width, static_cast<long>(gfx::surfaceSide(gfx::SIZE_DEFAULT, static_cast<std::uint32_t>(c.width))));
        EXPECT_EQ(height, static_cast<long>(gfx::surfaceSide(gfx::SIZE_DEFAULT, static_cast<std::uint32_t>(c.height))));
        return;
    }
    EXPECT_EQ(result, E_INVALIDARG);
    EXPECT_EQ(width, 0);
    // Decoding would take four bytes a pixel twice over (2 GB for 16384 x 16384).
    EXPECT_LT(grownKb, 4 * 1024) << "peak memory grew by " << grownKb << " kB";
}

INSTANTIATE_TEST_SUITE_P(EverySize, OutsidePicture,
                         testing::Values(PictureCase{16384, 16384, false}, PictureCase{10000, 7000, false},
                                         PictureCase{8193, 16, false}, PictureCase{16, 8193, false},
                                         PictureCase{8192, 16, true}, PictureCase{4097, 64, true},
                                         PictureCase{33, 17, true}),
                         pictureName);

} // namespace
