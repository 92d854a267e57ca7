// The message box through which the video part reports a failed step.
#pragma once

// Formats the printf-style text (at most 1023 characters, longer text cut off) and
// shows it with the caption "Video Texture" and an error icon; returns once closed.
void showVideoError(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
