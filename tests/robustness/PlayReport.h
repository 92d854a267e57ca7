// What a child run saw, as named values that cross the pipe to the parent as text:
// one "key=value" a line, with bytes outside printable ASCII (and "\") escaped.
#pragma once

#include <map>
#include <string>

namespace test {

class PlayReport {
public:
    void set(const std::string& key, const std::string& value) { values[key] = value; }
    void set(const std::string& key, long long value) { values[key] = std::to_string(value); }

    bool has(const std::string& key) const { return values.contains(key); }
    // The value, or "" when the child never set it.
    std::string text(const std::string& key) const;
    // The value as a number, or -1 when it is missing.
    long long number(const std::string& key) const;

    std::string encode() const;
    static PlayReport decode(const std::string& encoded);

private:
    std::map<std::string, std::string> values;
};

} // namespace test
