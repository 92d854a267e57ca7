// Formatted extraction from a string stream in the classic locale.
#include "framework/text/TextNumbers.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace {

// The stream sees the bytes up to the first NUL, as a C string would.
template <class Number>
Number extract(std::string_view text)
{
    const std::size_t end = text.find('\0');
    std::istringstream in(std::string(text.substr(0, end)));
    in.imbue(std::locale::classic());
    Number value = 0;
    in >> value;
    // A failed read (nothing readable, out of range) gives 0, whatever the
    // stream left in the variable.
    return in.fail() ? Number(0) : value;
}

} // namespace

std::int32_t toInt(std::string_view text)
{
    return extract<std::int32_t>(text);
}

float toFloat(std::string_view text)
{
    const double value = extract<double>(text);
    // Narrowing beyond the float range is undefined, so the rounding to
    // nearest is done here: up to half a unit above the largest float rounds
    // down to it, anything further is infinite.
    constexpr double LARGEST = std::numeric_limits<float>::max();
    constexpr double ROUNDS_TO_INFINITY = 0x1.ffffffp127; // the largest float + half a unit
    const double size = std::fabs(value);
    if (size >= ROUNDS_TO_INFINITY) {
        const float infinity = std::numeric_limits<float>::infinity();
        return value > 0 ? infinity : -infinity;
    }
    if (size > LARGEST) {
        return static_cast<float>(std::copysign(LARGEST, value));
    }
    return static_cast<float>(value);
}
