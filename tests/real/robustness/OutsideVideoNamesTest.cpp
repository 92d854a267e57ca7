// Videos under the names a desktop gives them, picked through the real dialog (a stand-in
// zenity prints the path) and played as the video change plays them: ASCII, letters
// Shift-JIS has and has not, names whose bytes read as both UTF-8 and Shift-JIS, emoji
// and a name that is no UTF-8 at all. Each plays its own picture, and the next dialog
// starts on it.
#include "platform/Service.h"
#include "platform/dialog/ToolFileDialog.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/ffmpeg/VideoFilters.h"
#include "platform/media/FilterRegistry.h"
#include "platform/text/Text.h"
#include "support/ChildProcesses.h"
#include "support/EnvironmentOverride.h"
#include "tests/support/TestVideos.h"
#include "tests/support/TextureTestDevice.h"
#include "tests/support/VideoTestSupport.h"
#include "video/VideoTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace platform;
namespace fs = std::filesystem;

window::LResult ignore(window::WindowHandle, window::MessageKind, window::WParam, window::LParam) { return 0; }

// The test videos of one colour each (0xRRGGBB).
constexpr std::uint32_t BLUE = 0x3060C0;
constexpr std::uint32_t GREY = 0x808080;

class OutsideVideoNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto windows = std::make_unique<fake::FakeWindowSystem>();
        windowSystem = windows.get();
        Service<window::WindowSystem>::install(std::move(windows));
        windowSystem->registerClass(window::WindowClass{"dialog-owner", &ignore});
        owner = windowSystem->createWindow("dialog-owner", "game", window::style::VISIBLE, 0, 0, 640, 480);
        media::FilterRegistry::instance().clear();
        real::registerVideoFilters();
    }
    void TearDown() override
    {
        Service<window::WindowSystem>::uninstall();
        media::FilterRegistry::instance().clear();
    }

    // The game's request, as the video change makes it, on the game's 260-byte path.
    bool pick()
    {
        dialog::OpenFileRequest request;
        request.owner = owner;
        request.filters = {{"wmv(*.wmv)", "*.wmv"}, {"All files(*.*)", "*.*"}};
        request.fileName = chosen;
        request.flags = dialog::flag::FILE_MUST_EXIST;
        request.defaultExtension = "wmv";
        return dialog::ToolFileDialog().getOpenFileName(request);
    }

    // The middle texel of the video's texture as 0xRRGGBB once a frame is up, 0 without.
    std::uint32_t playedColour()
    {
        // What the video change hands the video: the chosen path as UTF-16.
        const std::u16string wide = text::toUtf16(chosen.data(), 520).value_or(u"");
        VideoTexture video;
        if (video.open(&device, wide, false) != S_OK || device.made.empty())
            return 0;
        const auto middle = [&] {
            const auto& made = device.made.back();
            const std::vector<std::uint8_t>& texels = made.texture->texels(0);
            const std::size_t at = (static_cast<std::size_t>(made.height / 2) * made.width + made.width / 2) * 4;
            return texels.size() < at + 3
                ? 0u
                : std::uint32_t{texels[at + 2]} << 16 | std::uint32_t{texels[at + 1]} << 8 | texels[at];
        };
        testsupport::eventually([&] {
            video.uploadFrame();
            return middle() != 0;
        });
        return middle();
    }

    static bool near(std::uint32_t colour, std::uint32_t expected)
    {
        for (int shift : {0, 8, 16}) {
            if (std::abs(static_cast<int>((colour >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) >
                10)
                return false;
        }
        return true;
    }

    test::ScratchFolder bin;
    test::ScratchFolder videos;
    test::EnvironmentOverride env;
    fake::FakeWindowSystem* windowSystem = nullptr;
    window::WindowHandle owner = window::WindowHandle::None;
    std::array<char, 260> chosen{};
    testsupport::TextureTestDevice device;
};

TEST_F(OutsideVideoNames, EveryNameTheDialogShowsPlaysItsOwnVideo)
{
    const std::string blue = testsupport::testVideo("mpeg4.avi");
    const std::string grey = testsupport::testVideo("ffv1_gray.avi");
    ASSERT_FALSE(blue.empty() || grey.empty()) << "ffmpeg made no test video";
    struct Case {
        const char* what;
        std::string name; // under the videos folder, as the file system spells it
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"ASCII", "Videos/clip.avi", BLUE},
        {"a letter Shift-JIS has not", "Vid\xc3\xa9os/clip.wmv", GREY},
        {"Japanese", "ビデオ/映像.wmv", BLUE},
        // The same two bytes are e acute in UTF-8 and two half-width katakana in Shift-JIS.
        {"UTF-8 bytes that read as Shift-JIS", "both/\xc3\xa9.avi", GREY},
        {"the Shift-JIS reading of them", "both/\xef\xbe\x83\xef\xbd\xa9.avi", BLUE},
        {"wave dash", "\xe3\x80\x9c/clip.avi", GREY},
        {"emoji", "\xf0\x9f\x8e\xac clips/\xf0\x9f\x8e\x9e.avi", BLUE},
        {"no UTF-8 (Latin-1)", "caf\xe9/clip.avi", GREY},
    };
    for (const Case& c : cases) {
        const fs::path file = fs::path(videos.path()) / c.name;
        fs::create_directories(file.parent_path());
        fs::copy_file(c.colour == BLUE ? blue : grey, file);
    }
    // Only the stand-in can be found from here on (ffmpeg made the videos before).
    env.set("PATH", bin.path());
    for (const Case& c : cases) {
        const std::string file = videos.file(c.name);
        bin.write("zenity.answer", file + "\n");
        test::writeStandInTool(bin, "zenity", "/bin/cat '" + bin.file("zenity.answer") + "'\n");
        chosen.fill('\0');
        ASSERT_TRUE(pick()) << c.what;
        const std::uint32_t colour = playedColour();
        EXPECT_TRUE(near(colour, c.colour)) << c.what << ": the texture has " << std::hex << colour;
        EXPECT_TRUE(windowSystem->messageBoxes().empty()) << c.what;
        // The next dialog starts on the file itself.
        ASSERT_TRUE(pick()) << c.what;
        const auto arguments = test::recordedArguments(bin, "zenity");
        EXPECT_NE(std::find(arguments.begin(), arguments.end(), "--filename=" + file), arguments.end()) << c.what;
    }
    // The game's own kind of path is handed over byte for byte.
    bin.write("zenity.answer", videos.file("Videos/clip.avi") + "\n");
    ASSERT_TRUE(pick());
    EXPECT_EQ(std::string(chosen.data()), videos.file("Videos/clip.avi"));
}

} // namespace
