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
    // Narrowing beyond the float range is undefined; give the infinity the
    // hardware would.
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        const float infinity = std::numeric_limits<float>::infinity();
        return value > 0 ? infinity : -infinity;
    }
    return static_cast<float>(value);
}
