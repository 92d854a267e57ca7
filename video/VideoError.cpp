// The video part's error message box, through the window module.
#include "video/VideoError.h"

#include "platform/Service.h"
#include "platform/window/WindowSystem.h"

#include <cstdarg>
#include <cstdio>

// Formats the text into a fixed buffer, where vsnprintf cuts it off and still terminates it, and
// passes it to the window system. Without an installed window system it returns and shows nothing.
void showVideoError(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (!platform::Service<platform::window::WindowSystem>::installed())
        return;
    platform::Service<platform::window::WindowSystem>::get().messageBox(
        platform::window::WindowHandle::None, text, "Video Texture", platform::window::MessageBoxType::Ok);
}
