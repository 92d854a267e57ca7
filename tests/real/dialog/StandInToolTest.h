// What the dialog tool tests share: a fake window system with one owner window, and
// PATH holding only the folder the test writes its stand-in zenity and kdialog into.
#pragma once

#include "platform/Service.h"
#include "platform/fake/FakeWindowSystem.h"

#include "support/EnvironmentOverride.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {

class StandInToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the stand-ins can be found; they call what they need by full path.
        env.set("PATH", bin.path());
        auto fake = std::make_unique<platform::fake::FakeWindowSystem>();
        windows = fake.get();
        platform::Service<platform::window::WindowSystem>::install(std::move(fake));
        windows->registerClass(platform::window::WindowClass{"dialog-owner", &ignore});
        owner = windows->createWindow("dialog-owner", "game", platform::window::style::VISIBLE, 0, 0, 640, 480);
    }
    void TearDown() override { platform::Service<platform::window::WindowSystem>::uninstall(); }

    ScratchFolder bin;
    EnvironmentOverride env;
    platform::fake::FakeWindowSystem* windows = nullptr;
    platform::window::WindowHandle owner = platform::window::WindowHandle::None;

private:
    static platform::window::LResult ignore(platform::window::WindowHandle, platform::window::MessageKind,
                                            platform::window::WParam, platform::window::LParam)
    {
        return 0;
    }
};

} // namespace test
