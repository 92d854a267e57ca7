// One process-wide instance per platform module (window system, device, mixer...).
// The program's entry installs the real backend, a test installs the fake one;
// nothing else chooses.
#pragma once

#include <cassert>
#include <memory>
#include <utility>

namespace platform {

template <class Interface>
class Service {
public:
    // The installed backend; installing one first is the entry's job.
    static Interface& get()
    {
        assert(instance && "platform backend not installed");
        return *instance;
    }

    static bool installed() { return instance != nullptr; }

    static void install(std::unique_ptr<Interface> backend) { instance = std::move(backend); }

    static void uninstall() { instance.reset(); }

private:
    static inline std::unique_ptr<Interface> instance;
};

} // namespace platform
