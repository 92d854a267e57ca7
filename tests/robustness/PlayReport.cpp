// Encoding the child's values for the pipe and reading them back.
#include "robustness/PlayReport.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace test {

namespace {

// Writes the map as lines and parses them back to the same values. Escaping turns a line break
// inside a value into plain characters, so getline can split the text safely. Keys are written as
// they are and must hold neither "=" nor a line break.
std::string escape(const std::string& raw)
{
    std::string out;
    for (const char c : raw) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '\\') {
            char hex[5];
            // A carriage return (13) becomes the four characters \x0d, which with the terminator
            // fill the five bytes.
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs all four characters: at i = 0 a text of size 4 passes, a shorter tail is
        // copied as it stands.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            out += static_cast<char>(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

std::string PlayReport::text(const std::string& key) const
{
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

long long PlayReport::number(const std::string& key) const
{
    const auto found = values.find(key);
    return found == values.end() ? -1 : std::atoll(found->second.c_str());
}

std::string PlayReport::encode() const
{
    std::string out;
    for (const auto& [key, value] : values) {
        out += key + "=" + escape(value) + "\n";
    }
    return out;
}

PlayReport PlayReport::decode(const std::string& encoded)
{
    PlayReport report;
    std::istringstream lines(encoded);
    std::string line;
    while (std::getline(lines, line)) {
        // Only the first "=" splits, so "a=b=1" gives key "a" and value "b=1".
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            report.values[line.substr(0, equals)] = unescape(line.substr(equals + 1));
        }
    }
    return report;
}

} // namespace test
