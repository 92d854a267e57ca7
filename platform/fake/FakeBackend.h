// The deterministic, headless test backend: installs a fake for every module.
#pragma once

namespace platform::fake {

// Replaces every installed module with a fresh fake.
void installFakeBackend();

// Removes every module again.
void uninstallFakeBackend();

} // namespace platform::fake
