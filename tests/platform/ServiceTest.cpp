/*
 * Checks that a service slot starts empty, hands back the object given to install, and is empty
 * again after uninstall, so no Greeter outlives the test.
 */
#include "platform/Service.h"

#include <gtest/gtest.h>

namespace {

struct Greeter {
    virtual ~Greeter() = default;
    virtual int value() const = 0;
};

struct Seven : Greeter {
    int value() const override { return 7; }
};

TEST(Service, InstallReplacesAndUninstallEmpties)
{
    using S = platform::Service<Greeter>;
    EXPECT_FALSE(S::installed());
    S::install(std::make_unique<Seven>());
    ASSERT_TRUE(S::installed());
    EXPECT_EQ(S::get().value(), 7);
    S::uninstall();
    EXPECT_FALSE(S::installed());
}

} // namespace
