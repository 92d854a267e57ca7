// Keyboard accelerators: key-and-modifier combinations that become commands.
#pragma once

#include "platform/input/KeyCodes.h"
#include "platform/window/Messages.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::window {

struct Accelerator {
    input::key::Code key = 0;
    std::uint32_t modifiers = 0; // modifier:: bits that must be down, and no others
    std::uint16_t command = 0;
};

class AcceleratorTable {
public:
    AcceleratorTable() = default;
    explicit AcceleratorTable(std::vector<Accelerator> entries) : table(std::move(entries)) {}

    // The command of the first entry that a key-down message matches.
    std::optional<std::uint16_t> match(const Message& message) const;

    const std::vector<Accelerator>& entries() const { return table; }

private:
    std::vector<Accelerator> table;
};

// When the message is a key-down of an accelerator, sends the command to the
// window (wParam: command | 1 << 16) and returns true; else false.
bool translateAccelerator(WindowHandle window, const AcceleratorTable& table, const Message& message);

} // namespace platform::window
