// The chunk walk of a PNG file: whether its chunks lie inside the bytes, checked before
// an image library trusts the lengths they claim.
#pragma once

#include <cstdint>
#include <span>

namespace platform::gfx {

// True for bytes that start as a PNG but whose chunks run past the end before the
// closing IEND chunk (or that have none); false for a whole PNG and for anything else.
bool isDamagedPng(std::span<const std::uint8_t> bytes);

} // namespace platform::gfx
