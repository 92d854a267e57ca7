// Small video files for the video tests, made on first use with the ffmpeg command
// into the build folder (Debian's ffmpeg package is part of the set-up).
#pragma once

#include <string>

namespace testsupport {

// The path of the named test video, making it first when it is not there yet.
// Names: "asf_sound.wmv", "asf_silent.wmv", "avi_sound.avi", "avi_silent.avi",
// "mpg_sound.mpg", "mpg_silent.mpg" (64 x 48, 25 frames a second, one second),
// "wide318.avi" (raw 24-bit frames 318 x 4 of blue 0x10, green 0x20, red 0x30),
// "halves.avi" (raw 8 x 8: top half red, bottom half blue),
// "sound_only.avi", "sound_only.wmv" (no video stream), "bench640.wmv" (640 x 480, 30 a second, 3 s).
// Returns "" when the file cannot be made.
std::string testVideo(const std::string& name);

} // namespace testsupport
