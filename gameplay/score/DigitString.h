// A fixed-width decimal counter held as digit characters, most significant first:
// the score and the high score, added to and compared digit by digit, drawn as they are.
#pragma once

#include <memory>
#include <string_view>

class DigitString {
public:
    // Every digit '0'.
    explicit DigitString(int width);

    // The value right-aligned with leading '0's; digits above the width are dropped.
    void setInt(long long value);
    void copyFrom(const DigitString& other);
    // Fills from the left: each of the text's first `width` characters that is not a
    // digit reads as '0'; positions past the text keep their digits.
    void setFromText(std::string_view text);
    // 1 when this counter is greater, -1 when smaller, 0 when equal.
    int compare(const DigitString& other) const;
    // Adds n (0 or more) with carry; wraps at 10 to the power of the width.
    void addInt(long long n);
    void add(const DigitString& other);
    void multiplyInt(int m);

    // The NUL-terminated digits.
    const char* text() const { return digits.get(); }
    int getWidth() const { return width; }

private:
    int width;
    std::unique_ptr<char[]> digits;
};
