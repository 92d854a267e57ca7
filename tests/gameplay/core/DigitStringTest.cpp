// The 12-digit counters: setting, adding with carry and wrap, comparing, reading text.
#include "gameplay/score/DigitString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns a std::string copy, because the counter that owns the text is gone once the function
// ends.
std::string digitsOf(long long value)
{
    DigitString counter(12);
    counter.setInt(value);
    return counter.text();
}

} // namespace

TEST(DigitString, StartsAtZeroAndSetsRightAligned)
{
    // The temporary counter lives until the end of the whole statement, so its text is still valid
    // while it is compared.
    EXPECT_STREQ(DigitString(12).text(), "000000000000");
    EXPECT_EQ(digitsOf(123), "000000000123");
    // Digits above the width are dropped.
    EXPECT_EQ(digitsOf(1234567890123LL), "234567890123");
}

TEST(DigitString, AddsWithCarryAndWrapsAtTwelveDigits)
{
    struct Case {
        const char* start;
        long long added;
        const char* expected;
    };
    // In the wrap case 999999999990 + 50 makes 1000000000040; the thirteenth digit has no place
    // and is lost, leaving 40.
    const Case cases[] = {
        {"000000000000", 50, "000000000050"},
        {"000000000099", 1, "000000000100"},
        {"999999999990", 50, "000000000040"},
        {"000000000123", 0, "000000000123"},
        {"000000000001", 123456789012LL, "123456789013"},
    };
    for (const Case& c : cases) {
        DigitString counter(12);
        counter.setFromText(c.start);
        counter.addInt(c.added);
        EXPECT_STREQ(counter.text(), c.expected) << c.start << " + " << c.added;
    }
}

TEST(DigitString, ComparesDigitByDigit)
{
    DigitString a(12);
    DigitString b(12);
    EXPECT_EQ(a.compare(b), 0);
    // 100 and 99 first differ in the hundreds, 1 against 0, and that decides although the lower
    // digits of 99 are larger.
    a.setInt(100);
    b.setInt(99);
    EXPECT_EQ(a.compare(b), 1);
    EXPECT_EQ(b.compare(a), -1);
    b.copyFrom(a);
    EXPECT_EQ(a.compare(b), 0);
}

TEST(DigitString, ReadsTextFromTheLeft)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Text fills from the leftmost position, where setInt aligns right. A character that is no
    // digit still uses up its position and gives 0, as the A and the two high bytes show. The
    // literal is split after \xa0 because the compiler would otherwise read the 12 as more hex
    // digits.
    const Case cases[] = {
        {"123", "123000000000"},
        {"12345678901A", "123456789010"},
        {"1234567890123456", "123456789012"},
        {"\x82\xa0" "12", "001200000000"},
        {"", "000000000000"},
    };
    for (const Case& c : cases) {
        DigitString counter(12);
        counter.setFromText(c.text);
        EXPECT_STREQ(counter.text(), c.expected) << c.text;
    }
    // Positions past the text keep what they held.
    DigitString counter(12);
    // Nines everywhere make kept positions visible; on a fresh counter they could not be told from
    // cleared ones.
    counter.setInt(999999999999LL);
    counter.setFromText("12");
    EXPECT_STREQ(counter.text(), "129999999999");
}

TEST(DigitString, AddsAndMultipliesCounters)
{
    DigitString a(12);
    DigitString b(12);
    a.setInt(999);
    b.setInt(1);
    a.add(b);
    EXPECT_STREQ(a.text(), "000000001000");
    a.multiplyInt(7);
    EXPECT_STREQ(a.text(), "000000007000");
    // Twice 999999999999 is 1999999999998, so multiplying drops the leading 1 just as adding does.
    a.setInt(999999999999LL);
    a.multiplyInt(2);
    EXPECT_STREQ(a.text(), "999999999998");
}
