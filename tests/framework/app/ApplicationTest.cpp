// The application shell on the fake backend: window, device, loop arithmetic,
// inactive waiting, lost devices, display-mode switching, quitting and accelerators.
#include "TestApplication.h"

#include "framework/app/WindowMap.h"
#include "platform/Service.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeGraphics.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/input/KeyCodes.h"
#include "platform/text/Text.h"
#include "support/FakeBackendTest.h"

namespace {

using namespace platform::window;
using platform::fake::DeviceCallKind;
using platform::fake::fakeClock;
using platform::fake::fakeGraphics;
using platform::fake::fakeWindows;
namespace key = platform::input::key;

// Drives the application shell against fakes of the clock, the window system and the graphics. A
// test sets the fakes up, builds a TestApplication and either calls one of its methods or runs the
// loop, which ends when a callback (onUpdate, onIdle or onWait) posts Quit or the window closes.
// It then compares the application's counters, such as updates and renders, with what the fakes
// recorded. The fakes are global, so a table that builds an application per row in this process
// reinstalls the backend first.
const char* const QUIT_TEXT_UTF8 = "終了します？";
const char* const QUIT_CAPTION_UTF8 = "終了";

// Helpers shared by the tests: a way out of the loop that does not depend on an update, and access
// to the device.
class ApplicationTest : public FakeBackendTest {
protected:
    // Ends the loop after a number of idle passes that found no message.
    static void quitAfterIdlePasses(int passes)
    {
        // Shared ownership, because the callback outlives this function and has to keep its
        // counter.
        auto count = std::make_shared<int>(0);
        fakeWindows().onIdle = [count, passes] {
            // The pass that posts Quit still runs to its end: at the display rate, one idle pass
            // is expected to give one render.
            if (++*count >= passes) {
                fakeWindows().postQuitMessage(0);
            }
        };
    }

    // Looked up on each call, since tables replace the backend and the application in mid-test. It
    // dereferences the pointer, so the tests call it only once an application is built.
    static platform::fake::FakeDevice& device() { return *fakeGraphics().device(); }
};

// Checks the state that construction alone leaves, before run is called: the window and its class
// still have the default procedure, while the window map already leads to the application.
TEST_F(ApplicationTest, ConstructionMakesAVisible640x480WindowAtTheTopLeftShownBlack)
{
    TestApplication app;
    const auto* w = fakeWindows().window(app.window);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption, "Valmoret");
    EXPECT_EQ(w->x, 0);
    EXPECT_EQ(w->y, 0);
    EXPECT_NE(w->style & style::VISIBLE, 0u);
    EXPECT_EQ(w->style & style::THICK_FRAME, 0u);
    Rect client;
    ASSERT_TRUE(fakeWindows().getClientRect(app.window, client));
    EXPECT_EQ(client.width(), 640);
    EXPECT_EQ(client.height(), 480);
    EXPECT_EQ(w->procedure, &defaultWindowProc);
    EXPECT_EQ(fakeWindows().windowClass("Valmoret")->procedure, &defaultWindowProc);
    EXPECT_EQ((*windowMap)[app.window], &app);

    const auto& calls = device().calls();
    // Stops the test here if the log is too short, as the next lines index into it. The order
    // matters: the clear to opaque black has to come before the present that shows it.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, DeviceCallKind::Clear);
    EXPECT_EQ(calls[0].b, 0xFF000000u);
    EXPECT_EQ(calls[1].kind, DeviceCallKind::Present);
    EXPECT_EQ(app.graphics->width(), 640);
    EXPECT_EQ(app.graphics->height(), 480);
    ASSERT_NE(app.input, nullptr);
    // Without an icon file beside the program, the class gets the built-in icon.
    EXPECT_EQ(fakeWindows().windowClass("Valmoret")->icon, fakeWindows().programIcon());
    EXPECT_NE(fakeWindows().programIcon(), IconHandle::None);
}

// The part keeps its separator, so a file name can be appended directly. Only the forward slash
// separates: a path with backslashes has no directory part, and neither has a bare name.
TEST_F(ApplicationTest, DirectoryPartIsThePathUpToTheLastSeparator)
{
    struct Case {
        const char* path;
        const char* directory;
    };
    for (const Case c : {Case{"/opt/valmoret/game", "/opt/valmoret/"}, Case{"game", ""}, Case{"/game", "/"},
                         Case{"a/b/", "a/b/"}, Case{"", ""}, Case{"C:\\games\\game", ""}}) {
        EXPECT_EQ(Application::directoryPart(c.path), c.directory) << c.path;
    }
    // Calling back() needs a non-empty string, so this relies on the program's directory being
    // known.
    EXPECT_EQ(Application::programDirectory().back(), '/');
}

// With catch-up, all whole frames owed are run and the fraction is kept: 2.5 owed gives 2 updates
// and leaves 0.5. Without it one update runs and the rest is dropped, leaving 0. Either way the
// pass draws once.
TEST_F(ApplicationTest, FramesOwedAreSpentByTheCatchUpSetting)
{
    struct Case {
        bool catchUp;
        double framesPerRead;
        int updates;
        double owedAfter;
    };
    const Case cases[] = {
        {false, 2.5, 1, 0.0},
        {true, 2.5, 2, 0.5},
        {true, 1.0, 1, 0.0},
        {false, 1.0, 1, 0.0},
    };
    for (const Case& c : cases) {
        platform::fake::uninstallFakeBackend();
        platform::fake::installFakeBackend();
        fakeGraphics().setDesktopRefreshRate(75); // not the update rate: the clock paces
        TestApplication app;
        app.framesPerSecond = 100.0;
        app.catchUp = c.catchUp;
        // At 100 updates a second, 2.5 frames are 0.025 s of clock per read.
        fakeClock().setStepPerRead(c.framesPerRead / 100.0);
        // Quit is posted in the first update, yet the row with 2.5 frames expects two: the updates
        // of a pass are finished before the loop sees the message.
        app.onUpdate = [](TestApplication&) { fakeWindows().postQuitMessage(0); };
        app.run();
        EXPECT_EQ(app.updates, c.updates) << c.catchUp << " " << c.framesPerRead;
        EXPECT_NEAR(app.framesOwed, c.owedAfter, 1e-9);
        EXPECT_EQ(app.renders, 1);
    }
}

// When the display runs at the update rate, each pass draws, whether or not a whole frame is owed.
// At another rate a pass draws only when it also updates, so three passes at 75 Hz draw nothing.
TEST_F(ApplicationTest, AtTheDisplayRateEveryPassDrawsAndUpdatesOnlyWholeFrames)
{
    struct Case {
        double framesPerSecond;
        bool catchUp;
        std::uint32_t refreshRate;
        int passes;
        int updates;
        int renders;
    };
    // 0.3 frames owed per pass (at 60 updates a second).
    const Case cases[] = {
        {60.0, true, 60, 1, 0, 1},
        {60.0, true, 60, 3, 0, 3},
        {60.0, true, 60, 4, 1, 4},
        {60.0, true, 75, 3, 0, 0},
        {60.0, true, 75, 4, 1, 1},
        // Without catch-up every pass at the display rate updates once.
        {60.0, false, 60, 3, 3, 3},
        // The rate compared is the exact one: 60.5 updates a second is not 60 Hz.
        {60.5, true, 60, 3, 0, 0},
        {60.5, true, 60, 4, 1, 1},
    };
    for (const Case& c : cases) {
        platform::fake::uninstallFakeBackend();
        platform::fake::installFakeBackend();
        fakeGraphics().setDesktopRefreshRate(c.refreshRate);
        TestApplication app;
        // Makes sure that the row really tests the rate it names, since the choice between the two
        // kinds of pacing rests on it.
        ASSERT_EQ(app.graphics->refreshRate(), static_cast<int>(c.refreshRate));
        app.framesPerSecond = c.framesPerSecond;
        app.catchUp = c.catchUp;
        // 5 ms per read. Three passes owe 0.9 frames at 60 updates a second and 0.9075 at 60.5, so
        // nothing is due; the fourth brings 1.2 or 1.21 and one update.
        fakeClock().setStepPerRead(0.3 / 60.0);
        quitAfterIdlePasses(c.passes);
        app.run();
        EXPECT_EQ(app.updates, c.updates) << c.framesPerSecond << " " << c.catchUp << " " << c.refreshRate << " "
                                          << c.passes;
        EXPECT_EQ(app.renders, c.renders) << c.framesPerSecond << " " << c.catchUp << " " << c.refreshRate << " "
                                          << c.passes;
    }
}

// The millisecond tick count stands in for the counter, and its 32-bit wrap must not disturb the
// pacing.
TEST_F(ApplicationTest, WithoutACounterTheTickCountPacesTheLoop)
{
    fakeGraphics().setDesktopRefreshRate(75);
    TestApplication app;
    app.catchUp = true;
    fakeClock().setCounterAvailable(false);
    // Starts 16 ticks before the wrap. A step of 50 ends at 34, and 34 minus 0xFFFFFFF0 in 32-bit
    // unsigned arithmetic is 50 again; in a wider signed type it would be hugely negative.
    fakeClock().setTickCount(0xFFFFFFF0u); // the difference wraps at 2^32
    fakeClock().setStepPerRead(0.050);     // 50 ticks: 3 frames at 60 a second
    app.onUpdate = [](TestApplication& a) {
        if (a.updates == 3) {
            fakeWindows().postQuitMessage(0);
        }
    };
    app.run();
    EXPECT_EQ(app.updates, 3);
    EXPECT_NEAR(app.framesOwed, 0.0, 1e-9);
}

// Each length asked of the message wait is recorded and compared, so the test shows both that the
// loop waits instead of polling and that it waits for the right time.
TEST_F(ApplicationTest, WhenNoFrameIsDueTheLoopWaitsForTheNextTickOrAMessage)
{
    // 50 updates a second on a display of another rate: a tick every 20 ms. The
    // fake clock moves only while the loop waits; a pass that keeps polling instead
    // gives up after a thousand passes.
    struct Case {
        const char* name;
        std::uint32_t refreshRate;
        bool messageDuringFirstWait;
        std::vector<std::uint32_t> waits;
    };
    const Case cases[] = {
        {"no rate read back", 0, false, {20, 20, 20}},
        {"75 Hz", 75, false, {20, 20, 20}},
        // A message 5 ms into the first wait is handled, then the loop waits out the rest.
        {"a message comes", 0, true, {20, 15, 20, 20}},
    };
    for (const Case& c : cases) {
        platform::fake::uninstallFakeBackend();
        platform::fake::installFakeBackend();
        fakeGraphics().setDesktopRefreshRate(c.refreshRate);
        TestApplication app;
        app.framesPerSecond = 50.0;
        app.catchUp = false;
        int keys = 0;
        // Stands in for the passing of time during a wait. The wait is already in messageWaits
        // when this runs, so a size of 1 means the first one.
        fakeWindows().onMessageWait = [&](std::uint32_t ms) {
            if (c.messageDuringFirstWait && fakeWindows().messageWaits.size() == 1) {
                // Only 5 of the 20 ms pass before the key arrives, so the next wait must be for
                // the remaining 15. The return below keeps the full wait from being added as well.
                fakeClock().advance(0.005);
                fakeWindows().postKey(app.window, key::SPACE);
                ++keys;
                return;
            }
            fakeClock().advance(ms / 1000.0);
        };
        // A way out for a loop that polls: without a wait the clock would stand still and no third
        // update would come.
        quitAfterIdlePasses(1000);
        app.onUpdate = [](TestApplication& a) {
            if (a.updates == 3) {
                fakeWindows().postQuitMessage(0);
            }
        };
        app.run();
        EXPECT_EQ(app.updates, 3) << c.name;
        EXPECT_EQ(app.renders, 3) << c.name;
        EXPECT_EQ(fakeWindows().messageWaits, c.waits) << c.name;
        // Shows that the interrupting key was posted exactly once, and only in the row that asks
        // for it.
        EXPECT_EQ(keys, c.messageDuringFirstWait ? 1 : 0) << c.name;
    }
}

// Covers the two-stage wait: whole milliseconds go to the message wait, which takes no fractions,
// and most of what is left goes to a short sleep in microseconds.
TEST_F(ApplicationTest, TheLastPartOfAMillisecondBeforeATickIsSleptNotPolled)
{
    // 60 updates a second: 16 ms waited for a message, then two thirds of a millisecond
    // left. Each clock read takes 1 us; polling that part out would take hundreds of
    // passes, sleeping it leaves only the final 100 us.
    fakeGraphics().setDesktopRefreshRate(0);
    TestApplication app;
    app.catchUp = false;
    fakeClock().setStepPerRead(1e-6);
    fakeWindows().onMessageWait = [](std::uint32_t ms) { fakeClock().advance(ms / 1000.0); };
    int passes = 0;
    fakeWindows().onIdle = [&passes] {
        // Ends the test with a failure instead of a hang when the updates do not come.
        if (++passes >= 1000) {
            fakeWindows().postQuitMessage(0);
        }
    };
    app.onUpdate = [](TestApplication& a) {
        if (a.updates == 3) {
            fakeWindows().postQuitMessage(0);
        }
    };
    app.run();
    EXPECT_EQ(app.updates, 3);
    // The last 100 us at 1 us a read come to about 100 passes a frame; 120 leaves some room.
    // Polling the whole 667 us would go far beyond that.
    EXPECT_LT(passes, 3 * 120);
    // One short sleep for each of the three frames.
    ASSERT_EQ(fakeClock().shortSleeps().size(), 3u);
    for (const std::uint32_t slept : fakeClock().shortSleeps()) {
        EXPECT_GT(slept, 500u);
        // The upper bound comes to 568, so at most 567 us may be slept: the 667 left, less the 100
        // that are polled. The lower bound allows for the clock reads made before the sleep.
        EXPECT_LT(slept, 667u - 100u + 1u);
    }
}

// Without catch-up at the display's own rate, each pass updates and draws although the clock moves
// only a quarter of a frame per read. No frame is ever waited for, so no message wait may be
// recorded.
TEST_F(ApplicationTest, AtTheDisplayRateTheLoopNeverWaits)
{
    fakeGraphics().setDesktopRefreshRate(60);
    TestApplication app;
    app.catchUp = false;
    fakeClock().setStepPerRead(0.25 / 60.0);
    app.onUpdate = [](TestApplication& a) {
        if (a.updates == 3) {
            fakeWindows().postQuitMessage(0);
        }
    };
    app.run();
    EXPECT_EQ(app.renders, 3);
    EXPECT_TRUE(fakeWindows().messageWaits.empty());
}

// Time spent without the foreground must not turn into owed frames. The three waits add 30 s,
// which at 60 updates a second would be 1800 frames to catch up.
TEST_F(ApplicationTest, InTheBackgroundNothingRunsAndNoDebtBuildsUp)
{
    fakeGraphics().setDesktopRefreshRate(75);
    TestApplication app;
    app.catchUp = true;
    fakeWindows().setForegroundWindow(WindowHandle::None);
    fakeClock().setStepPerRead(1.5 / 60.0);
    int waits = 0;
    fakeWindows().onWait = [&] {
        ++waits;
        fakeClock().advance(10.0); // a long time in the background
        // Only the third wait brings the window back to the front, so the loop has to go through
        // the inactive path several times first.
        if (waits == 3) {
            fakeWindows().setForegroundWindow(app.window);
        }
        // A message that asks for nothing, posted so that the blocking wait has something to
        // return with.
        fakeWindows().post(Message{app.window, MessageKind::Null, 0, 0});
    };
    app.onUpdate = [](TestApplication&) { fakeWindows().postQuitMessage(0); };
    app.run();
    EXPECT_EQ(waits, 3);
    // Back in front, the first frame owes only the time since the last message.
    EXPECT_EQ(app.updates, 1);
    // One clock read is 1.5 frames: one is spent on the update and a half stays owed.
    EXPECT_NEAR(app.framesOwed, 0.5, 1e-6);
    EXPECT_EQ(app.renders, 1);
    EXPECT_EQ(fakeWindows().starvedWaits, 0);
}

// The queued Paint is handled before the loop has to wait; that wait then posts Quit. The draw
// therefore comes from the message, not from an active pass.
TEST_F(ApplicationTest, WhileInactiveAPaintStillDraws)
{
    TestApplication app;
    fakeWindows().setForegroundWindow(WindowHandle::None);
    fakeWindows().post(Message{app.window, MessageKind::Paint, 0, 0});
    fakeWindows().onWait = [] { fakeWindows().postQuitMessage(0); };
    app.run();
    EXPECT_EQ(app.updates, 0);
    EXPECT_EQ(app.renders, 1);
}

TEST_F(ApplicationTest, PausedPassesNeitherUpdateNorDraw)
{
    TestApplication app;
    app.paused = true;
    // Five frames of time per read would bring updates at once in a loop that is not paused.
    fakeClock().setStepPerRead(5.0 / 60.0);
    // Ends the loop from the idle callback, since a paused application makes no update that could
    // post Quit.
    quitAfterIdlePasses(5);
    app.run();
    EXPECT_EQ(app.updates, 0);
    EXPECT_EQ(app.renders, 0);
}

// One call of renderFrame for each device state. Ok draws; Lost sleeps 50 ms and leaves the device
// alone; NotReset releases the resources, resets and restores them, but draws nothing in that
// call. After a failed reset there is no restore, and the state stays NotReset.
TEST_F(ApplicationTest, RenderFrameHandlesLostAndNotResetDevices)
{
    struct Case {
        platform::gfx::CooperativeLevel level;
        int failedResets;
        int sleeps;
        int invalidates;
        int restores;
        int renders;
        platform::gfx::CooperativeLevel after;
    };
    using platform::gfx::CooperativeLevel;
    const Case cases[] = {
        {CooperativeLevel::Ok, 0, 0, 0, 0, 1, CooperativeLevel::Ok},
        {CooperativeLevel::Lost, 0, 1, 0, 0, 0, CooperativeLevel::Lost},
        {CooperativeLevel::NotReset, 0, 0, 1, 1, 0, CooperativeLevel::Ok},
        {CooperativeLevel::NotReset, 1, 0, 1, 0, 0, CooperativeLevel::NotReset},
    };
    for (const Case& c : cases) {
        platform::fake::uninstallFakeBackend();
        platform::fake::installFakeBackend();
        TestApplication app;
        device().setCooperativeLevel(c.level);
        device().failResets(c.failedResets);
        // Construction has already cleared and presented; its calls would otherwise count towards
        // this frame.
        device().clearLog();
        app.renderFrame();
        EXPECT_EQ(static_cast<int>(fakeClock().sleeps().size()), c.sleeps);
        if (c.sleeps > 0) {
            EXPECT_EQ(fakeClock().sleeps()[0], 50u);
        }
        EXPECT_EQ(app.invalidates, c.invalidates);
        EXPECT_EQ(app.restores, c.restores);
        EXPECT_EQ(app.renders, c.renders);
        // A frame that was not drawn must not be presented either, so scenes and presents follow
        // the render count exactly.
        EXPECT_EQ(device().count(DeviceCallKind::Present), static_cast<std::size_t>(c.renders));
        EXPECT_EQ(device().count(DeviceCallKind::BeginScene), static_cast<std::size_t>(c.renders));
        EXPECT_EQ(device().testCooperativeLevel(), c.after);
    }
}

// It takes three frames to recover: in the first the reset fails, in the second it succeeds and
// the resources return, and only the third draws.
TEST_F(ApplicationTest, AFailedResetIsTriedAgainAtTheNextFrame)
{
    TestApplication app;
    device().setCooperativeLevel(platform::gfx::CooperativeLevel::NotReset);
    device().failResets(1);
    app.renderFrame();
    EXPECT_EQ(app.restores, 0);
    app.renderFrame();
    EXPECT_EQ(app.restores, 1);
    app.renderFrame();
    EXPECT_EQ(app.renders, 1);
}

// Each switch resets the device, with one invalidate before and one restore after. Full screen
// asks for 60 Hz and strips the style down to visible; the way back asks for no rate and takes on
// the desktop's 75.
TEST_F(ApplicationTest, TitleBarDoubleClicksSwitchFullScreenAndBack)
{
    fakeGraphics().setDesktopRefreshRate(75);
    TestApplication app;
    const std::uint32_t windowedStyle = fakeWindows().getWindowStyle(app.window);
    // Moves and shrinks the window first, so that the later checks for 0, 0 and 640 x 480 prove
    // that the switch sets them and does not just keep them.
    fakeWindows().setWindowPos(app.window, 100, 100, 200, 200);

    EXPECT_EQ(app.msgProc(MessageKind::NcLButtonDblClk, hitarea::CAPTION, 0), 0);
    EXPECT_TRUE(app.fullscreen);
    EXPECT_TRUE(app.graphics->isFullscreen());
    EXPECT_EQ(app.graphics->refreshRate(), 60);
    EXPECT_EQ(app.graphics->width(), 640);
    EXPECT_EQ(app.graphics->height(), 480);
    EXPECT_FALSE(device().parameters().windowed);
    EXPECT_EQ(device().parameters().fullscreenRefreshRate, 60u);
    EXPECT_EQ(fakeWindows().getWindowStyle(app.window), style::VISIBLE);
    EXPECT_EQ(app.invalidates, 1);
    EXPECT_EQ(app.restores, 1);

    EXPECT_EQ(app.msgProc(MessageKind::NcLButtonDblClk, hitarea::CAPTION, 0), 0);
    EXPECT_FALSE(app.graphics->isFullscreen());
    EXPECT_EQ(app.graphics->refreshRate(), 75); // the desktop's
    EXPECT_EQ(app.graphics->width(), 640);
    EXPECT_EQ(app.graphics->height(), 480);
    EXPECT_TRUE(device().parameters().windowed);
    EXPECT_EQ(device().parameters().fullscreenRefreshRate, 0u);
    EXPECT_EQ(fakeWindows().getWindowStyle(app.window), windowedStyle);
    const auto* w = fakeWindows().window(app.window);
    EXPECT_EQ(w->x, 0);
    EXPECT_EQ(w->y, 0);
    Rect client;
    fakeWindows().getClientRect(app.window, client);
    EXPECT_EQ(client.width(), 640);
    EXPECT_EQ(client.height(), 480);
    EXPECT_EQ(app.restores, 2);
}

// Esc is posted as a key, so the row covers the path from the key through the loop to the close.
// With confirmation on, Cancel must leave the window alive; with it off, no box may appear.
TEST_F(ApplicationTest, EscClosesAtOnceOrAfterConfirmation)
{
    struct Case {
        bool confirmQuit;
        MessageBoxResult answer;
        bool closed;
        std::size_t boxes;
    };
    const Case cases[] = {
        {false, MessageBoxResult::Ok, true, 0},
        {true, MessageBoxResult::Ok, true, 1},
        {true, MessageBoxResult::Cancel, false, 1},
    };
    for (const Case& c : cases) {
        platform::fake::uninstallFakeBackend();
        platform::fake::installFakeBackend();
        TestApplication app;
        app.confirmQuit = c.confirmQuit;
        fakeWindows().answerMessageBoxes({c.answer});
        fakeWindows().postKey(app.window, key::ESCAPE);
        quitAfterIdlePasses(3); // ends the loop if the window stays
        app.run();
        // The fake keeps its record of a destroyed window, so alive can still be read after the
        // close.
        EXPECT_EQ(fakeWindows().window(app.window)->alive, !c.closed);
        EXPECT_EQ(fakeWindows().quitCode(), 0);
        ASSERT_EQ(fakeWindows().messageBoxes().size(), c.boxes);
        if (c.boxes == 1) {
            const auto& box = fakeWindows().messageBoxes()[0];
            EXPECT_EQ(box.owner, app.window);
            // The box holds Shift-JIS bytes, while the expected literals here are UTF-8, so the
            // text is converted before the comparison.
            EXPECT_EQ(platform::text::sjisToUtf8(box.text), QUIT_TEXT_UTF8);
            EXPECT_EQ(platform::text::sjisToUtf8(box.caption), QUIT_CAPTION_UTF8);
            EXPECT_EQ(box.type, MessageBoxType::OkCancel);
        }
        if (!c.closed) {
            // After the loop the window's procedure is the default one again.
            EXPECT_EQ(fakeWindows().window(app.window)->procedure, &defaultWindowProc);
        }
    }
}

// These three combinations are in the accelerator table and do arrive as commands, but the
// application leaves them without effect: the window stays, full screen is not entered and no box
// opens.
TEST_F(ApplicationTest, TheOtherAcceleratorsDoNothing)
{
    struct Case {
        key::Code key;
        std::uint32_t modifiers;
        std::uint16_t command;
    };
    for (const Case c : {Case{key::RETURN, modifier::ALT, 1}, Case{key::F1, 0, 2}, Case{key::F1, modifier::SHIFT, 3}}) {
        platform::fake::uninstallFakeBackend();
        platform::fake::installFakeBackend();
        TestApplication app;
        fakeWindows().postKey(app.window, c.key, c.modifiers);
        quitAfterIdlePasses(2);
        app.run();
        bool commandSeen = false;
        for (const Message& m : fakeWindows().delivered) {
            // The low word alone is compared, because a command from an accelerator also carries
            // bit 16: command 2 arrives as 0x10002.
            commandSeen = commandSeen || (m.kind == MessageKind::Command && lowWord(m.wParam) == c.command);
        }
        EXPECT_TRUE(commandSeen) << int{c.command};
        EXPECT_TRUE(fakeWindows().window(app.window)->alive);
        EXPECT_FALSE(app.graphics->isFullscreen());
        EXPECT_TRUE(fakeWindows().messageBoxes().empty());
    }
}

// An accelerator matches only with exactly its own modifiers. Shift with Esc is therefore not the
// Esc accelerator, and Return without Alt is not the one with it; both must arrive as plain key
// messages.
TEST_F(ApplicationTest, KeysThatAreNoAcceleratorReachTheWindowUnchanged)
{
    TestApplication app;
    fakeWindows().postKey(app.window, key::ESCAPE, modifier::SHIFT);
    fakeWindows().postKey(app.window, key::RETURN, 0);
    quitAfterIdlePasses(1);
    app.run();
    int keyDowns = 0;
    for (const Message& m : fakeWindows().delivered) {
        EXPECT_NE(m.kind, MessageKind::Command);
        // Key-downs alone are counted, so other messages delivered in the same run do not disturb
        // the total.
        keyDowns += m.kind == MessageKind::KeyDown ? 1 : 0;
    }
    EXPECT_EQ(keyDowns, 2);
    EXPECT_TRUE(fakeWindows().window(app.window)->alive);
}

// All rows go to one application and build on each other: a button stays down until its own up
// message comes, so their order matters.
TEST_F(ApplicationTest, MouseMessagesFollowTheMouse)
{
    TestApplication app;
    struct Case {
        MessageKind kind;
        LParam lParam;
        int x, y;
        bool left, middle, right;
    };
    const Case cases[] = {
        {MessageKind::MouseMove, pointParam(12, 34), 12, 34, false, false, false},
        {MessageKind::LButtonDown, 0, 12, 34, true, false, false},
        {MessageKind::MButtonDown, 0, 12, 34, true, true, false},
        {MessageKind::RButtonDown, 0, 12, 34, true, true, true},
        {MessageKind::LButtonUp, 0, 12, 34, false, true, true},
        {MessageKind::MButtonUp, 0, 12, 34, false, false, true},
        {MessageKind::RButtonUp, 0, 12, 34, false, false, false},
        {MessageKind::MouseMove, pointParam(65535, 2), 65535, 2, false, false, false},
    };
    for (const Case& c : cases) {
        // Button rows pass 0 as lParam and still expect 12, 34: only a move changes the position.
        // The last row shows that 65535 is taken as unsigned and does not become -1.
        app.msgProc(c.kind, 0, c.lParam);
        EXPECT_EQ(app.mouseX, c.x);
        EXPECT_EQ(app.mouseY, c.y);
        EXPECT_EQ(app.leftButtonDown, c.left);
        EXPECT_EQ(app.middleButtonDown, c.middle);
        EXPECT_EQ(app.rightButtonDown, c.right);
    }
}

// Painting must not advance the program's state, or uncovering the window would speed it up.
TEST_F(ApplicationTest, ThePaintMessageDrawsAFrameWithoutAnUpdate)
{
    TestApplication app;
    app.msgProc(MessageKind::Paint, 0, 0);
    EXPECT_EQ(app.renders, 1);
    EXPECT_EQ(app.updates, 0);
}

// The same activation is made twice with opposite results: before run the default procedure
// answers, during the loop the application's own does and refuses.
TEST_F(ApplicationTest, TheScreenSaverIsRefusedWhileTheLoopRuns)
{
    TestApplication app;
    fakeWindows().activate(app.window);
    EXPECT_FALSE(fakeWindows().screenSaverInhibited()); // the default procedure allows it
    fakeWindows().onIdle = [&] {
        fakeWindows().activate(app.window);
        fakeWindows().postQuitMessage(0);
    };
    app.run();
    EXPECT_TRUE(fakeWindows().screenSaverInhibited());
    // A direct call shows that the monitor's power-down is answered with 0 as well.
    EXPECT_EQ(app.msgProc(MessageKind::SysCommand, syscommand::MONITOR_POWER, 0), 0);
}

// The menu bar is drawn on the surface that a present brings to the front, so the first command
// has to present before drawing, and the second must not present again.
TEST_F(ApplicationTest, TheKeyboardMenuCommandShowsTheGdiSurfaceBeforeTheMenuBarDraws)
{
    TestApplication app;
    // Construction presented once: the surface the menu bar is drawn on is behind.
    const auto presents = device().presentCount();
    app.msgProc(MessageKind::SysCommand, syscommand::KEY_MENU, 0);
    EXPECT_EQ(device().presentCount(), presents + 1);
    EXPECT_EQ(fakeWindows().window(app.window)->menuBarDraws, 1);
    // Now it is in front: the menu bar is drawn without another present.
    app.msgProc(MessageKind::SysCommand, syscommand::KEY_MENU, 0);
    EXPECT_EQ(device().presentCount(), presents + 1);
    EXPECT_EQ(fakeWindows().window(app.window)->menuBarDraws, 2);
    // The extra present shows what is already there; it does not go through a render.
    EXPECT_EQ(app.renders, 0);
}

// A message for a window that is not in the map is answered with 0 and reaches no application, so
// the render count stays at 1.
TEST_F(ApplicationTest, RoutingFindsTheApplicationOfAWindow)
{
    TestApplication app;
    EXPECT_EQ(routeWindowMessage(app.window, MessageKind::Paint, 0, 0), 0);
    EXPECT_EQ(app.renders, 1);
    EXPECT_EQ(routeWindowMessage(static_cast<WindowHandle>(999), MessageKind::Paint, 0, 0), 0);
    EXPECT_EQ(app.renders, 1);
}

// Quit ends only the loop. The window outlives it and gets the default procedure back, so later
// messages no longer go to the application.
TEST_F(ApplicationTest, TheQuitMessageEndsTheLoopWithTheWindowStillThere)
{
    TestApplication app;
    app.onUpdate = [](TestApplication&) { fakeWindows().postQuitMessage(0); };
    app.catchUp = false;
    // Exactly one frame per read, so an update is due and can post Quit.
    fakeClock().setStepPerRead(1.0 / 60.0);
    app.run();
    EXPECT_EQ(app.restores, 1); // once as the loop starts
    EXPECT_EQ(fakeWindows().window(app.window)->procedure, &defaultWindowProc);
    EXPECT_TRUE(fakeWindows().window(app.window)->alive);
    // The class cannot be unregistered while its window lives.
    EXPECT_NE(fakeWindows().windowClass("Valmoret"), nullptr);
}

// Builds the bar, File on it and Recent inside File, then looks at the menu data that the window
// system keeps.
TEST_F(ApplicationTest, MenuOperationsBuildTheMenuBar)
{
    TestApplication app(true);
    ASSERT_NE(app.menu, MenuHandle::None);
    EXPECT_EQ(fakeWindows().getMenu(app.window), app.menu);
    const MenuHandle file = app.addMenu("File");
    const MenuHandle recent = app.addSubMenu(file, "Recent");
    app.addMenuItem(file, "Open", 10);
    app.addMenuSeparator(file);
    app.addMenuItem(recent, "One", 11);
    // Item 11 lies two levels below the bar, so checking it from the bar needs the search through
    // sub-menus.
    app.setMenuItemChecked(app.menu, 11, true);
    const auto& model = fakeWindows().menuModel();
    ASSERT_EQ(model.items(app.menu)->size(), 1u);
    EXPECT_EQ((*model.items(app.menu))[0].kind, MenuItemKind::Popup);
    EXPECT_EQ((*model.items(app.menu))[0].name, "File");
    // Taken only after all menus exist: the model keeps them in a vector, and creating another may
    // move the one referred to.
    const auto& fileItems = *model.items(file);
    ASSERT_EQ(fileItems.size(), 3u);
    EXPECT_EQ(fileItems[0].submenu, recent);
    EXPECT_EQ(fileItems[1].command, 10u);
    EXPECT_EQ(fileItems[2].kind, MenuItemKind::Separator);
    EXPECT_TRUE((*model.items(recent))[0].checked);
    // Adding the menus and items and checking one of them draws the bar once altogether.
    EXPECT_EQ(fakeWindows().window(app.window)->menuBarDraws, 1);
}

// In full screen the bar appears while the cursor is over its height, and the loop makes no
// updates as long as it is shown. A cursor exactly at MENU_HEIGHT is already below it.
TEST_F(ApplicationTest, InFullScreenTheMenuBarHoldsTheLoopWhileTheCursorIsOnIt)
{
    struct Case {
        bool fullscreen;
        int cursorY;
        bool menuShown;
        int menuBarDraws;
    };
    const Case cases[] = {
        {true, 5, true, 1}, // drawn only when it appeared
        {true, platform::fake::FakeWindowSystem::MENU_HEIGHT, false, 0},
        {false, 5, false, 0}, // in a window the menu bar never holds the loop
    };
    for (const Case& c : cases) {
        platform::fake::uninstallFakeBackend();
        platform::fake::installFakeBackend();
        TestApplication app(true);
        if (c.fullscreen) {
            app.toggleFullscreen();
        }
        fakeWindows().setCursorPos(Point{100, c.cursorY});
        // Five frames per read make an update certain in a loop that is not held, so a count of
        // zero really means that the bar held it.
        fakeClock().setStepPerRead(5.0 / 60.0);
        quitAfterIdlePasses(3);
        app.run();
        EXPECT_EQ(app.menuShown, c.menuShown) << c.fullscreen << " " << c.cursorY;
        EXPECT_EQ(app.updates > 0, !c.menuShown) << c.fullscreen << " " << c.cursorY;
        EXPECT_EQ(fakeWindows().window(app.window)->menuBarDraws, c.menuBarDraws) << c.fullscreen << " " << c.cursorY;
    }
}

// After full screen the window has to be sized with its menu bar included; without that, the
// client area would come back shorter than 480 by the bar's height.
TEST_F(ApplicationTest, BackInAWindowTheMenuBarIsOutsideThe640x480ClientArea)
{
    TestApplication app(true);
    app.toggleFullscreen();
    app.toggleFullscreen();
    ASSERT_FALSE(app.graphics->isFullscreen());
    Rect client;
    ASSERT_TRUE(fakeWindows().getClientRect(app.window, client));
    EXPECT_EQ(client.width(), 640);
    EXPECT_EQ(client.height(), 480);
}

// Covers a missing driver and a driver whose first four attempts at creating the device fail. Both
// must show the box and then end the process with exit code 1.
TEST_F(ApplicationTest, WithoutGraphicsTheProgramEndsWithCode1AfterTheBox)
{
    struct Case {
        bool driver;
        int failedAttempts;
    };
    for (const Case c : {Case{false, 0}, Case{true, 4}}) {
        // The statement runs in a child process, so neither the exit nor the changed fakes reach
        // this one, and no reinstall is needed between rows. The box is echoed so that its text
        // can be matched in the child's error output.
        EXPECT_EXIT(
            {
                fakeGraphics().setDriverAvailable(c.driver);
                fakeGraphics().failCreationAttempts(c.failedAttempts);
                fakeWindows().echoMessageBoxes = true;
                TestApplication app;
            },
            ::testing::ExitedWithCode(1), "message box \\[Valmoret\\]: このプログラムにはDirectX 9.0以上が必要です。\n");
    }
}

} // namespace
