// An Application that counts the calls the loop makes to it, for the shell's tests.
#pragma once

#include "framework/app/Application.h"

#include <functional>

class TestApplication : public Application {
public:
    TestApplication() : Application("Valmoret", 1, false, 0) {}
    explicit TestApplication(bool withMenu) : Application("Valmoret", 1, withMenu, 0) {}

    void update() override
    {
        ++updates;
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void render() override { ++renders; }
    void invalidateDeviceObjects() override { ++invalidates; }
    void restoreDeviceObjects() override { ++restores; }

    int updates = 0;
    int renders = 0;
    int invalidates = 0;
    int restores = 0;
    std::function<void(TestApplication&)> onUpdate;
};
