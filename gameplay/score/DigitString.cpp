// Digit-by-digit counting with carry; nothing here allocates after construction.
#include "gameplay/score/DigitString.h"

// Arithmetic runs on the characters from the last index to the first, and a carry left after index
// 0 is dropped. Copying, text input and comparison run from the left instead. A negative width
// becomes 0 before the buffer is sized, leaving just the terminator.
DigitString::DigitString(int width_) : width(width_ < 0 ? 0 : width_), digits(new char[width + 1])
{
    for (int i = 0; i < width; ++i) {
        digits[i] = '0';
    }
    digits[width] = '\0';
}

void DigitString::setInt(long long value)
{
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

void DigitString::copyFrom(const DigitString& other)
{
    for (int i = 0; i < width && i < other.width; ++i) {
        digits[i] = other.digits[i];
    }
}

void DigitString::setFromText(std::string_view text)
{
    for (int i = 0; i < width && i < static_cast<int>(text.size()); ++i) {
        const char c = text[static_cast<std::size_t>(i)];
        digits[i] = (c >= '0' && c <= '9') ? c : '0';
    }
}

int DigitString::compare(const DigitString& other) const
{
    // The first difference decides, because digits further left weigh more; this is numeric order
    // when both widths are equal.
    for (int i = 0; i < width && i < other.width; ++i) {
        if (digits[i] != other.digits[i]) {
            return digits[i] > other.digits[i] ? 1 : -1;
        }
    }
    return 0;
}

void DigitString::addInt(long long n)
{
    long long carry = n;
    for (int i = width - 1; i >= 0; --i) {
        // The carry starts as the whole of n: 0190 plus 25 writes 5, then 2 + 9 writes 1, then 1 +
        // 1 writes 2, giving 0215.
        carry += digits[i] - '0';
        digits[i] = static_cast<char>('0' + carry % 10);
        carry /= 10;
    }
}

void DigitString::add(const DigitString& other)
{
    int carry = 0;
    for (int i = width - 1; i >= 0; --i) {
        const int theirs = i < other.width ? other.digits[i] - '0' : 0;
        carry += (digits[i] - '0') + theirs;
        digits[i] = static_cast<char>('0' + carry % 10);
        carry /= 10;
    }
}

void DigitString::multiplyInt(int m)
{
    long long carry = 0;
    for (int i = width - 1; i >= 0; --i) {
        // 037 times 12: 84 writes 4, 36 + 8 writes 4, and the carried 4 gives 444.
        carry = static_cast<long long>(digits[i] - '0') * m + carry;
        digits[i] = static_cast<char>('0' + carry % 10);
        carry /= 10;
    }
}
