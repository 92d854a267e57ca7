// The title menu's video change on the fake backend: what the dialog is asked, the
// error box on a cancel, the chosen video in place of the old one and stopped at its
// start, the dialog opening on the last path, and a chosen file that does not play.
#include "gameplay/screens/ScreenTestSupport.h"
#include "platform/com/Com.h"
#include "platform/dialog/FileDialog.h"
#include "platform/fake/FakeFileDialog.h"
#include "platform/fake/FakeVideos.h"
#include "platform/text/Text.h"
#include "video/VideoTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::fake::fakeFileDialog;
using platform::fake::fakeVideos;
using platform::fake::FakeVideoSpec;
using platform::text::sjisToUtf8;

// A name with blanks and quotes: it reaches the video as it stands.
const std::string CHOSEN = "a \"chosen\" video's file.wmv";
// The 3.0 is what the replacement test expects back as the stop time, and it leaves room to
// advance the clock by one second without reaching the end.
const FakeVideoSpec CHOSEN_SPEC{3.0, 16, 8, 10.0, 0x40};

class VideoChangeTest : public test::ScreenGlobalsReset {
protected:
    VideoChangeTest()
    {
        // The driver is a member, so its game is already at the title when these are added. They
        // matter only to videos opened later.
        fakeVideos().add(CHOSEN, CHOSEN_SPEC);
        // The failing result at the end is what makes this the file that does not play.
        fakeVideos().add("broken.avi", FakeVideoSpec{1.0, 16, 8, 10.0, 0x40, platform::E_FAIL});
        // The contents written here do not matter: how a video behaves comes from the specs added
        // above.
        std::filesystem::create_directories(driver.folder().file("Videos"));
        for (const std::string& name : {CHOSEN, std::string("broken.avi")}) {
            driver.folder().write("Videos/" + name, "not read");
        }
        // A new menu counts its inputs as held, so one tick with nothing pressed has to pass
        // before the taps below.
        driver.tick();
        while (title()->cursor < 1) {
            driver.tap(test::keys::DOWN);
        }
    }

    TitleScreen* title() { return test::findScreen<TitleScreen>(driver.game()); }
    std::string videoPath(const std::string& name) { return driver.folder().file("Videos/" + name); }
    // The menu's line 1 selected.
    void changeVideo() { driver.tap(test::SELECT); }
    // The live source playing the file, or null.
    platform::fake::FakeVideoSource* sourceOf(const std::string& name)
    {
        // The slash in front of the name makes the whole file name match, not just its ending.
        // Tests read a null result as proof that the old video's source is gone.
        const auto& sources = fakeVideos().sources();
        const auto found = std::find_if(sources.begin(), sources.end(), [&](auto* source) {
            return source->path().ends_with("/" + name);
        });
        return found == sources.end() ? nullptr : *found;
    }

    test::GameDriver driver{test::atTitle()};
};

TEST_F(VideoChangeTest, TheDialogAsksForAnExistingVideoFileWithTheCursorShown)
{
    // Sampled inside the callback because the count is back to normal once changeVideo() returns.
    // Starting from cursorBefore makes the test fail if the callback never runs, since one more
    // than that is expected.
    const int cursorBefore = driver.windows().cursorCount();
    int cursorWhileOpen = cursorBefore;
    fakeFileDialog().whileOpen = [&](const platform::fake::OpenedFileDialog&) {
        cursorWhileOpen = driver.windows().cursorCount();
    };
    fakeFileDialog().answerCancel();
    changeVideo();
    ASSERT_EQ(fakeFileDialog().calls().size(), 1u);
    const auto& call = fakeFileDialog().calls()[0];
    EXPECT_EQ(call.owner, driver.game().graphics->window());
    const std::vector<std::pair<std::string, std::string>> filters = {
        {"wmv(*.wmv)", "*.wmv"}, {"avi(*.avi)", "*.avi"}, {"mpg(*.mpg)", "*.mpg"}, {"All files(*.*)", "*.*"}};
    // An assertion, not an expectation: the loop below indexes both lists by the same number.
    ASSERT_EQ(call.filters.size(), filters.size());
    for (std::size_t i = 0; i < filters.size(); ++i) {
        EXPECT_EQ(call.filters[i].description, filters[i].first);
        EXPECT_EQ(call.filters[i].pattern, filters[i].second);
    }
    EXPECT_EQ(call.initialPath, "");
    EXPECT_EQ(call.bufferSize, 260u);
    // The title is held in Shift-JIS, so it is converted before it is compared with the UTF-8
    // literal.
    EXPECT_EQ(sjisToUtf8(call.title), "ファイルを開く");
    EXPECT_EQ(call.flags, platform::dialog::flag::FILE_MUST_EXIST);
    EXPECT_EQ(call.defaultExtension, "wmv");
    EXPECT_EQ(cursorWhileOpen, cursorBefore + 1);
    // The count must return to its old value, or each use of the dialog would shift it by one
    // more.
    EXPECT_EQ(driver.windows().cursorCount(), cursorBefore);
}

TEST_F(VideoChangeTest, ACancelShowsTheErrorBoxAndKeepsTheVideo)
{
    // Kept as plain pointers, to show afterwards that the very same objects are still in use.
    VideoTexture* video = backgroundVideo;
    platform::gfx::Texture* texture = backgroundVideoTexture;
    ASSERT_NE(texture, nullptr);
    // Counting first shows that exactly one box was added, so back() below is the one from this
    // cancel.
    const auto boxesBefore = driver.windows().messageBoxes().size();
    fakeFileDialog().answerCancel();
    changeVideo();
    ASSERT_EQ(driver.windows().messageBoxes().size(), boxesBefore + 1);
    const auto& box = driver.windows().messageBoxes().back();
    EXPECT_EQ(box.owner, driver.game().graphics->window());
    EXPECT_EQ(sjisToUtf8(box.text), "動画ファイル(wmv,avi,mpg)を指定してください。");
    EXPECT_EQ(sjisToUtf8(box.caption), "エラー");
    EXPECT_EQ(box.type, platform::window::MessageBoxType::Ok);
    EXPECT_EQ(backgroundVideo, video);
    EXPECT_EQ(backgroundVideoTexture, texture);
    EXPECT_NE(sourceOf("video2.wmv"), nullptr);
    EXPECT_EQ(fakeVideos().openedPaths().size(), 1u) << "nothing else was opened";
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(title()->cursor, 1);
}

TEST_F(VideoChangeTest, AChosenVideoReplacesTheOldOneAndWaitsAtItsStartForTheGame)
{
    // Taken before the change, to show that opening a video leaves the COM initialisations
    // balanced.
    const int comBefore = platform::com::initializeCount();
    fakeFileDialog().answerPath(videoPath(CHOSEN));
    changeVideo();
    EXPECT_EQ(std::string(videoFilePath), videoPath(CHOSEN));
    EXPECT_EQ(sourceOf("video2.wmv"), nullptr) << "the old video and its graph are gone";
    auto* source = sourceOf(CHOSEN);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->path(), videoPath(CHOSEN));
    EXPECT_EQ(platform::com::initializeCount(), comBefore);
    ASSERT_NE(backgroundVideo, nullptr);
    platform::gfx::Texture* fresh = nullptr;
    backgroundVideo->getTexture(fresh);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(backgroundVideoTexture, fresh);
    // Gives back the reference that getTexture() handed out for the comparison.
    fresh->release();
    EXPECT_EQ(backgroundVideo->stopTime(), 3.0);

    // Stopped at 0 while the menu stays up.
    fakeVideos().advance(1.0);
    // The video clock and the game's ticks are moved separately, and neither may carry the stopped
    // video off 0.
    driver.tick(5);
    EXPECT_EQ(backgroundVideo->currentPosition(), 0.0);
    // START runs it from its beginning.
    while (title()->cursor > 0) {
        driver.tap(test::keys::UP);
    }
    driver.tap(test::SELECT);
    fakeVideos().advance(1.0);
    // One second on the video clock after START gives a position of 1.0, which shows that the wait
    // in the menu was not counted.
    EXPECT_NEAR(backgroundVideo->currentPosition(), 1.0, 1e-6);
}

TEST_F(VideoChangeTest, TheNextDialogOpensOnTheLastChosenPath)
{
    // One answer for each of the three calls below. The second cancel is there to show that a
    // cancel does not clear the remembered path.
    fakeFileDialog().answerPath(videoPath(CHOSEN));
    fakeFileDialog().answerCancel();
    fakeFileDialog().answerCancel();
    changeVideo();
    changeVideo();
    changeVideo();
    ASSERT_EQ(fakeFileDialog().calls().size(), 3u);
    EXPECT_EQ(fakeFileDialog().calls()[1].initialPath, videoPath(CHOSEN));
    EXPECT_EQ(fakeFileDialog().calls()[2].initialPath, videoPath(CHOSEN));
    EXPECT_NE(sourceOf(CHOSEN), nullptr) << "a cancel keeps the chosen video";
}

TEST_F(VideoChangeTest, TheChosenVideoKeepsThroughAReturnToTheTitle)
{
    fakeFileDialog().answerPath(videoPath(CHOSEN));
    changeVideo();
    VideoTexture* chosen = backgroundVideo;
    driver.game().requestReturnToTitle();
    // The return is only requested above; this tick carries it out.
    driver.tick();
    EXPECT_EQ(backgroundVideo, chosen);
    EXPECT_NE(sourceOf(CHOSEN), nullptr);
}

// The setting is read when a video is opened: flipping it leaves the open one alone.
TEST_F(VideoChangeTest, TheVideoSoundSettingDoesNotTouchTheOpenVideo)
{
    VideoTexture* video = backgroundVideo;
    driver.tap(test::keys::DOWN);
    driver.tap(test::SELECT);
    ASSERT_EQ(videoSoundOn, 1);
    EXPECT_EQ(backgroundVideo, video);
    // Still only the video opened at the start, so the flip did not reopen it.
    EXPECT_EQ(fakeVideos().openedPaths().size(), 1u);
    EXPECT_NE(sourceOf("video2.wmv"), nullptr);
}

// A file that does not play: the video part reports it, and the game goes on with
// no video texture.
TEST_F(VideoChangeTest, AChosenFileThatDoesNotPlayLeavesTheGameWithoutVideo)
{
    fakeFileDialog().answerPath(videoPath("broken.avi"));
    changeVideo();
    // The video object is still there after the failure. Only its texture is null, so code that
    // draws has to check the texture.
    ASSERT_NE(backgroundVideo, nullptr);
    EXPECT_EQ(backgroundVideoTexture, nullptr);
    EXPECT_EQ(backgroundVideo->stopTime(), 0.0);
    EXPECT_EQ(sourceOf("video2.wmv"), nullptr);
    while (title()->cursor > 0) {
        driver.tap(test::keys::UP);
    }
    driver.tap(test::SELECT);
    // Goes through the start of a play and then draws a frame, so that both updating and drawing
    // run with the null texture.
    driver.tick(60);
    driver.frame();
    EXPECT_EQ(backgroundVideo->currentPosition(), 0.0);
}

} // namespace
