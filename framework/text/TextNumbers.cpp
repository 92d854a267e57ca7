// Formatted extraction from a string stream in the classic locale.
#include "framework/text/TextNumbers.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace {

template <class Number>
struct Extracted {
    Number value = 0;
    bool failed = false;
};

// The stream sees the bytes up to the first NUL, as a C string would.
template <class Number>
Extracted<Number> extract(std::string_view text)
{
    const std::size_t end = text.find('\0');
    std::istringstream in(std::string(text.substr(0, end)));
    in.imbue(std::locale::classic());
    Extracted<Number> result;
    in >> result.value;
    result.failed = in.fail();
    return result;
}

} // namespace

std::int32_t toInt(std::string_view text)
{
    // A failed read (nothing readable, out of range) gives 0, whatever the
    // stream left in the variable.
    const Extracted<std::int32_t> read = extract<std::int32_t>(text);
    return read.failed ? 0 : read.value;
}

float toFloat(std::string_view text)
{
    const Extracted<double> read = extract<double>(text);
    // A number beyond the double range fails the read too, but leaves the largest
    // double (or infinity) of its sign behind: it is beyond the float range as well.
    // Any other failure means nothing was read.
    const bool beyondDouble = read.failed && std::fabs(read.value) >= std::numeric_limits<double>::max();
    if (read.failed && !beyondDouble) {
        return 0.0f;
    }
    const double value = read.value;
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
