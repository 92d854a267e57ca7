// The hit box every boss class shares.
#pragma once

namespace bossbox {

inline constexpr float HALF = 11.0f;

} // namespace bossbox
