// The model decoder's child never outlives the program: a program killed while its
// child is stuck in a decode takes the child with it, instead of leaving it running
// (and holding the program's output open) for good.
#include "platform/assimp/IsolatedWorker.h"
#include "robustness/ChildRun.h"
#include "support/ChildProcesses.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

TEST(DecoderChild, EndsWithTheProgramThatWaitsOnIt)
{
    test::ScratchFolder folder;
    const std::string pidFile = folder.file("decoder.pid");
    const test::ChildOutcome outcome = test::ChildRun::run(
        [&](int&) -> std::string {
            platform::real::IsolatedWorker worker(
                [&](const std::string&, std::string&) {
                    std::ofstream(pidFile) << getpid() << "\n";
                    for (;;) {
                        pause(); // a decode that never ends
                    }
                    return false;
                },
                0);
            std::string answer;
            worker.call("model", 600000, answer);
            return "";
        },
        std::chrono::seconds(2));
    ASSERT_TRUE(outcome.timedOut) << outcome.describe();
    const std::vector<pid_t> decoder = test::recordedPids(folder, "decoder.pid");
    ASSERT_EQ(decoder.size(), 1u);
    EXPECT_TRUE(test::processEndsSoon(decoder[0]));
    test::killLeftOver(decoder);
}

} // namespace
