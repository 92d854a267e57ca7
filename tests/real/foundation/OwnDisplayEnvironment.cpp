// Every real-backend test of this process runs on one display of the process's own:
// whether tests run one per process (CTest) or all in one, each sees the windows, focus
// and screen pixels of its own process only, and SDL and the X tools it runs (xdotool,
// xwininfo, ffmpeg's screen grab) talk to the same server. Without Xvfb the display
// the process was given stays.
#include "PrivateDisplay.h"
#include "support/EnvironmentOverride.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class OwnDisplayEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        testsupport::PrivateDisplay display;
        if (!display.started()) {
            return;
        }
        // SDL's connection closes only as the process ends, after the tests: the
        // server goes with the process, not before.
        display.keepForTheProcess();
        environment = std::make_unique<test::EnvironmentOverride>();
        environment->set("DISPLAY", display.name());
    }

    void TearDown() override { environment.reset(); }

private:
    std::unique_ptr<test::EnvironmentOverride> environment;
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new OwnDisplayEnvironment);

} // namespace
