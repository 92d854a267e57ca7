// Result codes of the platform layer: a signed 32-bit value, negative for failure,
// with the numbers the program's messages print ("hr=0x%x").
#pragma once

#include <cstdint>

namespace platform {

using HResult = std::int32_t;

// Builds a code from its unsigned 32-bit spelling, so the tables below read as printed.
constexpr HResult resultCode(std::uint32_t bits) { return static_cast<HResult>(bits); }

inline constexpr HResult S_OK = resultCode(0x00000000u);
inline constexpr HResult S_FALSE = resultCode(0x00000001u);

inline constexpr HResult E_NOTIMPL = resultCode(0x80004001u);
inline constexpr HResult E_NOINTERFACE = resultCode(0x80004002u);
inline constexpr HResult E_POINTER = resultCode(0x80004003u);
inline constexpr HResult E_ABORT = resultCode(0x80004004u);
inline constexpr HResult E_FAIL = resultCode(0x80004005u);
inline constexpr HResult E_UNEXPECTED = resultCode(0x8000FFFFu);
inline constexpr HResult E_ACCESSDENIED = resultCode(0x80070005u);
inline constexpr HResult E_OUTOFMEMORY = resultCode(0x8007000Eu);
inline constexpr HResult E_INVALIDARG = resultCode(0x80070057u);
// A missing file, as the platform reports it from a system error.
inline constexpr HResult E_FILE_NOT_FOUND = resultCode(0x80070002u);

// Media graph results.
inline constexpr HResult VFW_S_STATE_INTERMEDIATE = resultCode(0x00040237u);
inline constexpr HResult VFW_S_PARTIAL_RENDER = resultCode(0x00040242u);
inline constexpr HResult VFW_S_DUPLICATE_NAME = resultCode(0x0004022Du);
inline constexpr HResult VFW_E_INVALIDMEDIATYPE = resultCode(0x80040200u);
inline constexpr HResult VFW_E_ALREADY_CONNECTED = resultCode(0x80040204u);
inline constexpr HResult VFW_E_NO_ACCEPTABLE_TYPES = resultCode(0x80040207u);
inline constexpr HResult VFW_E_INVALID_DIRECTION = resultCode(0x80040208u);
inline constexpr HResult VFW_E_NOT_CONNECTED = resultCode(0x80040209u);
inline constexpr HResult VFW_E_RUNTIME_ERROR = resultCode(0x8004020Bu);
inline constexpr HResult VFW_E_NOT_FOUND = resultCode(0x80040216u);
inline constexpr HResult VFW_E_CANNOT_CONNECT = resultCode(0x80040217u);
inline constexpr HResult VFW_E_CANNOT_RENDER = resultCode(0x80040218u);
inline constexpr HResult VFW_E_WRONG_STATE = resultCode(0x80040227u);
inline constexpr HResult VFW_E_TYPE_NOT_ACCEPTED = resultCode(0x8004022Au);
inline constexpr HResult VFW_E_DUPLICATE_NAME = resultCode(0x8004022Du);
inline constexpr HResult VFW_E_TIMEOUT = resultCode(0x8004022Eu);
inline constexpr HResult VFW_E_INVALID_FILE_FORMAT = resultCode(0x8004022Fu);
inline constexpr HResult VFW_E_UNKNOWN_FILE_TYPE = resultCode(0x80040240u);
inline constexpr HResult VFW_E_UNSUPPORTED_STREAM = resultCode(0x80040265u);

// Success is any non-negative code (S_FALSE and the VFW_S_ codes included).
constexpr bool succeeded(HResult result) { return result >= 0; }
constexpr bool failed(HResult result) { return result < 0; }

// The code as the messages print it with "%x".
constexpr std::uint32_t resultBits(HResult result) { return static_cast<std::uint32_t>(result); }

} // namespace platform
