// The layer's key numbers, shared by keyboard states (an index into the 256-byte
// state) and key messages: the USB HID usage numbers of the keys.
#pragma once

#include <cstdint>

namespace platform::input::key {

using Code = std::uint8_t;

constexpr Code A = 4;
constexpr Code B = 5;
constexpr Code C = 6;
constexpr Code D = 7;
constexpr Code E = 8;
constexpr Code F = 9;
constexpr Code G = 10;
constexpr Code H = 11;
constexpr Code I = 12;
constexpr Code J = 13;
constexpr Code K = 14;
constexpr Code L = 15;
constexpr Code M = 16;
constexpr Code N = 17;
constexpr Code O = 18;
constexpr Code P = 19;
constexpr Code Q = 20;
constexpr Code R = 21;
constexpr Code S = 22;
constexpr Code T = 23;
constexpr Code U = 24;
constexpr Code V = 25;
constexpr Code W = 26;
constexpr Code X = 27;
constexpr Code Y = 28;
constexpr Code Z = 29;
constexpr Code DIGIT1 = 30; // 1 to 9, then 0 at 39
constexpr Code DIGIT0 = 39;
constexpr Code RETURN = 40;
constexpr Code ESCAPE = 41;
constexpr Code BACKSPACE = 42;
constexpr Code TAB = 43;
constexpr Code SPACE = 44;
constexpr Code F1 = 58; // F1 to F12 follow one another
constexpr Code F12 = 69;
constexpr Code RIGHT = 79;
constexpr Code LEFT = 80;
constexpr Code DOWN = 81;
constexpr Code UP = 82;
constexpr Code LEFT_CONTROL = 224;
constexpr Code LEFT_SHIFT = 225;
constexpr Code LEFT_ALT = 226;
constexpr Code RIGHT_CONTROL = 228;
constexpr Code RIGHT_SHIFT = 229;
constexpr Code RIGHT_ALT = 230;

// A key is down when its state byte has this bit.
constexpr std::uint8_t DOWN_BIT = 0x80;

} // namespace platform::input::key
