// Matching of key messages against accelerator tables.
#include "platform/window/Accelerators.h"

#include "platform/Service.h"
#include "platform/window/WindowSystem.h"

namespace platform::window {

namespace {

// Turns a key-down message into a command. translateAccelerator first checks that the message
// belongs to the window, match then looks for a table entry, and the command reaches the window's
// procedure before the call returns.
constexpr std::uint32_t MODIFIER_MASK = modifier::SHIFT | modifier::CONTROL | modifier::ALT;

} // namespace

std::optional<std::uint16_t> AcceleratorTable::match(const Message& message) const
{
    if (message.kind != MessageKind::KeyDown) {
        return std::nullopt;
    }
    // Other bits of lParam are dropped, then the comparison is exact: with SHIFT and CONTROL down
    // (1 | 2 = 3), an entry for CONTROL alone (2) does not match.
    const auto mods = static_cast<std::uint32_t>(message.lParam) & MODIFIER_MASK;
    for (const Accelerator& a : table) {
        if (a.key == message.wParam && a.modifiers == mods) {
            return a.command;
        }
    }
    return std::nullopt;
}

bool translateAccelerator(WindowHandle window, const AcceleratorTable& table, const Message& message)
{
    if (window == WindowHandle::None || message.window != window) {
        return false;
    }
    const auto command = table.match(message);
    if (!command) {
        return false;
    }
    Service<WindowSystem>::get().sendMessage(window, MessageKind::Command, WParam{*command} | (WParam{1} << 16), 0);
    return true;
}

} // namespace platform::window
