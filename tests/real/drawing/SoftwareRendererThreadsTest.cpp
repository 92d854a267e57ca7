// Mesa's software renderer gets two raster threads from the graphics service, unless
// the player has set LP_NUM_THREADS: then the player's value stays, whatever it is.
#include "platform/gl/GlGraphicsSystem.h"

#include "support/EnvironmentOverride.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

TEST(SoftwareRendererThreads, ThePlayersSettingWinsOverTheGamesTwo)
{
    struct Case {
        std::optional<std::string> players;
        std::string after;
    };
    const Case cases[] = {{std::nullopt, "2"}, {"0", "0"}, {"1", "1"}, {"16", "16"}, {"", ""}};
    for (const Case& c : cases) {
        test::EnvironmentOverride env;
        if (c.players)
            env.set("LP_NUM_THREADS", *c.players);
        else
            env.unset("LP_NUM_THREADS");
        platform::real::GlGraphicsSystem graphics;
        const char* now = std::getenv("LP_NUM_THREADS");
        ASSERT_NE(now, nullptr) << c.players.value_or("unset");
        EXPECT_EQ(std::string(now), c.after) << c.players.value_or("unset");
    }
}

} // namespace
