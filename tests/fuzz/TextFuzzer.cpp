// Text files and text functions: the first input byte picks the path (a text-line file
// loaded from disk, a text parsed into lines with key=value access, or the text and
// number functions and the path conversions on three pieces of the input); the rest is
// the input.
#include "framework/text/TextFunctions.h"
#include "framework/text/TextLines.h"
#include "platform/text/SystemPath.h"
#include "tests/fuzz/FuzzScratch.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void loadLines(const std::uint8_t* data, std::size_t size)
{
    TextLines lines;
    lines.loadFile(fuzz::writeScratch(data, size, "lines.txt"));
    for (int i = -1; i <= lines.lineCount(); ++i) {
        if (lines.lineAt(i).size() > static_cast<std::size_t>(TextLines::MAX_FILE_LINE))
            __builtin_trap();
        lines.keyAt(i);
        lines.valueAt(i);
    }
}

void parseLines(std::string_view text)
{
    TextLines lines;
    lines.parseText(text);
    const std::string key = lines.keyAt(lines.lineCount() - 1);
    const int found = lines.indexOfKey(key);
    if (!key.empty() && (found < 0 || lines.keyAt(found) != key))
        __builtin_trap();
    lines.setValue(lines.keyAt(0), "v");
    const std::int32_t n = toInt(text);
    lines.setValueInt("n", n);
    if (lines.getValue("n") != intToString(n))
        __builtin_trap();
    // A lead byte before a line feed joins two lines, so a text read back may have fewer.
    TextLines again;
    again.parseText(lines.toText());
    if (again.lineCount() > lines.lineCount() + 1)
        __builtin_trap();
}

void numbers(std::string_view text)
{
    const std::int32_t n = toInt(text);
    if (toInt(intToString(n)) != n || toFloat(intToString(n)) != static_cast<float>(n))
        __builtin_trap();
    const float f = toFloat(text);
    if (std::isnan(f))
        return;
    volatile float sink = f;
    (void)sink;
}

void textFunctions(std::string_view text)
{
    const std::size_t cut = text.size() / 3;
    const std::string_view a = text.substr(0, cut);
    const std::string_view b = text.substr(cut, cut);
    const std::string_view c = text.substr(2 * cut);
    const int position = a.empty() ? -1 : static_cast<int>(static_cast<signed char>(a[0])) * 1000;
    isTrailByteAt(c, position);
    findText(c, a);
    findLastText(c, a);
    getField(c, position, b);
    countFields(c, b);
    replaceAll(c, a, b);
    const TextReplacement table[] = {{std::string(a), std::string(b)}, {std::string(b), std::string(a)}, {"", "x"}};
    replaceEach(c, 3, table);
    directoryOf(c);
    directoryOf(c, '\\');
    fileNameOf(c);
    trim(c);
    stripBoth(c, a);
    endsWith(c, a);
    toUpperSjis(c);
    toLowerSjis(c);
    unescape(c);
    fullWidthRangeToAscii(c, a, b, 'x');
    fullWidthLettersToAscii(c);
    fullWidthDigitsToAscii(c);
    jisToSjis(c);
    eucToSjis(c);
    toSjis(c);
    if (base64Decode(base64Encode(c)) != c || unscrambleText(scrambleText(c)) != c)
        __builtin_trap();
    // Every file system name has a game path that leads back to exactly it.
    if (platform::text::systemPath(platform::text::gamePath(c)) != c)
        __builtin_trap();
    platform::text::systemPath(c);
    base64Decode(c);
    unscrambleText(c);
    numbers(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        loadLines(data + 1, size - 1);
        break;
    case 1:
        parseLines(input);
        break;
    default:
        textFunctions(input);
        break;
    }
    return 0;
}
