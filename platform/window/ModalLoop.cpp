// The message handling of a modal dialog's loop.
#include "platform/window/ModalLoop.h"

namespace platform::window {

namespace {

bool isInput(MessageKind kind)
{
    switch (kind) {
    case MessageKind::KeyDown:
    case MessageKind::KeyUp:
    case MessageKind::MouseMove:
    case MessageKind::LButtonDown:
    case MessageKind::LButtonUp:
    case MessageKind::MButtonDown:
    case MessageKind::MButtonUp:
    case MessageKind::RButtonDown:
    case MessageKind::RButtonUp:
    case MessageKind::NcLButtonDblClk:
    case MessageKind::Command:
        return true;
    default:
        return false;
    }
}

} // namespace

bool pumpModalMessages(WindowSystem& windows, WindowHandle owner)
{
    Message message;
    while (windows.peekMessage(message)) {
        if (message.kind == MessageKind::Quit) {
            windows.postQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        const bool forOwner = owner != WindowHandle::None && message.window == owner;
        if (forOwner && message.kind == MessageKind::Close) {
            // The owner must not go while its dialog runs: the close waits for the main loop.
            windows.postMessage(message);
            return false;
        }
        if (forOwner && isInput(message.kind)) {
            continue;
        }
        windows.dispatchMessage(message);
    }
    return true;
}

} // namespace platform::window
