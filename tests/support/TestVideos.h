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
// "green_sound.avi" (MPEG-4, 64 x 48 of one green, two seconds, with a tone),
// "sound_only.avi", "sound_only.wmv" (no video stream), "bench640.wmv" (640 x 480, 30 a second, 3 s),
// and one second of one colour (red 0x30, green 0x60, blue 0xC0; 64 x 48, 25 a second) in
// each coding: "mpeg4.avi", "h264.avi", "mjpeg.avi", "ffv1.avi" (its own choice, 32-bit
// RGB), "ffv1_yuv420p.avi", "ffv1_yuv444p10.avi", "ffv1_gray.avi" (grey 0x80), "huffyuv.avi",
// "utvideo.avi" (planar RGB), "raw_bgr24.avi", "raw_yuv420p.avi", "mpeg1.mpg", "mpeg2.mpg",
// "wmv1.wmv", "wmv2.wmv"; the same colour at sizes that are no multiple of the scaler's
// blocks, 0.4 s each: "wmv2_426x240.wmv", "wmv2_650x480.wmv", "wmv2_2x2.wmv",
// "wmv2_6x6.wmv", "wmv2_17000x8.wmv" and "ffv1_7x5.wmv" (FFV1 4:2:0 in ASF).
// Returns "" when the file cannot be made.
std::string testVideo(const std::string& name);

} // namespace testsupport
