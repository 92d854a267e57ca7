// Fuzzes the pack reader (raw files and plain images that pass the checksum),
// text-line files and parsing, and the text functions. The first byte picks
// the path; the rest is the input.
#include "framework/pack/ArchiveReader.h"
#include "framework/random/MersenneTwister.h"
#include "framework/text/TextFunctions.h"
#include "framework/text/TextLines.h"
#include "platform/files/Files.h"

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The process id in the name keeps fuzzers running side by side from overwriting each other's
// file.
const std::string& scratchFile()
{
    static const std::string path = "/tmp/valmoret-fuzz-" + std::to_string(getpid());
    // As a static it registers the handler once. The path is built before the registration, so at
    // exit the handler runs before the path is destroyed.
    static const bool removedAtExit = std::atexit([] { unlink(scratchFile().c_str()); }) == 0;
    (void)removedAtExit;
    return path;
}

void writeScratch(std::string_view bytes)
{
    platform::files::writeWholeFile(scratchFile(), bytes);
}

// Reads four bytes, lowest first: 01 02 00 00 gives 513. The step through unsigned char stops a
// byte of 0x80 or more from spreading its sign over the higher bits. The caller must make sure
// that p + 4 is within the string.
std::uint32_t wordAt(const std::string& s, std::size_t p)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[p])) | static_cast<std::uint32_t>(static_cast<unsigned char>(s[p + 1])) << 8
        | static_cast<std::uint32_t>(static_cast<unsigned char>(s[p + 2])) << 16 | static_cast<std::uint32_t>(static_cast<unsigned char>(s[p + 3])) << 24;
}

void putWord(std::string& s, std::size_t p, std::uint32_t v)
{
    for (int b = 0; b < 4; ++b) {
        s[p + static_cast<std::size_t>(b)] = static_cast<char>(v >> (8 * b));
    }
}

// Reads every entry's bytes, so that a pointer outside the image shows.
std::uint32_t touchEntries(const ArchiveReader& reader)
{
    // The sum may wrap; it serves only to make the reads happen. An entry that is listed must also
    // be found by its own name.
    std::uint32_t sum = 0;
    for (const ArchiveEntry& e : reader.getEntries()) {
        for (std::uint32_t i = 0; i < e.size; ++i) {
            sum += e.data[i];
        }
        if (reader.find(e.name) == nullptr) {
            __builtin_trap();
        }
    }
    return sum;
}

// The plain image with a valid checksum, scrambled with the key: reaches the
// record parser, which random bytes almost never do.
void loadPlainImage(std::string image, const std::string& key)
{
    // Room for the checksum word and at least one word after it.
    if (image.size() < 8) {
        image.resize(8, '\0');
    }
    // The checksum is the wrapping sum of the whole words after the first. One to three bytes left
    // at the end are neither summed nor scrambled: in a 10-byte image, bytes 8 and 9 stay as
    // given.
    std::uint32_t sum = 0;
    for (std::size_t p = 4; p + 4 <= image.size(); p += 4) {
        sum += wordAt(image, p);
    }
    // Must come before the scrambling, which covers the checksum word too.
    putWord(image, 0, sum);
    MersenneTwister mt;
    mt.seedFromString(key);
    // Each word takes the next number from the generator, starting at word 0, so the result
    // depends on the key and on the order.
    for (std::size_t p = 0; p + 4 <= image.size(); p += 4) {
        putWord(image, p, wordAt(image, p) ^ mt.genrandInt32());
    }
    writeScratch(image);
    static ArchiveReader reader; // kept across inputs: its image is reused and grows
    reader.setKey(key);
    // A refused load must leave no entries, not even those of an earlier input.
    if (!reader.load(scratchFile()) && !reader.getEntries().empty()) {
        __builtin_trap();
    }
    touchEntries(reader);
}

void exerciseTextFunctions(std::string_view text)
{
    // 10 bytes are cut into 3, 3 and 4: the last piece takes the remainder. Under 3 bytes, the
    // first two pieces are empty.
    const std::size_t cut = text.size() / 3;
    const std::string_view a = text.substr(0, cut);
    const std::string_view b = text.substr(cut, cut);
    const std::string_view c = text.substr(2 * cut);
    // Ranges from -128000 to 127000, so positions before the start and far past the end are tried
    // as well.
    const int position = a.empty() ? -1 : static_cast<int>(static_cast<signed char>(a[0])) * 1000;
    isTrailByteAt(c, position);
    findText(c, a);
    findLastText(c, a);
    getField(c, position, b);
    countFields(c, b);
    replaceAll(c, a, b);
    // The first two rows are each other's reverse, so what one puts in is what the other looks
    // for.
    const TextReplacement table[] = {{std::string(a), std::string(b)}, {std::string(b), std::string(a)}, {"", "x"}};
    replaceEach(c, 3, table);
    toInt(c);
    toFloat(c);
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
    // Both pairs must give back any bytes unchanged, not just readable text.
    if (base64Decode(base64Encode(c)) != c || unscrambleText(scrambleText(c)) != c) {
        __builtin_trap();
    }
    // Here the decoders get the raw piece, which need not be anything their encoders would
    // produce.
    base64Decode(c);
    unscrambleText(c);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    // The remainder picks the path: a first byte of 7 gives 2, a text-line file from disk.
    switch (data[0] % 5) {
    case 0: {
        writeScratch(input);
        // A new reader for each input, with no key set; a refusal is as good as a load here.
        ArchiveReader reader;
        reader.load(scratchFile());
        touchEntries(reader);
        break;
    }
    case 1: {
        // The first bytes up to a 0 byte are the key, the rest the plain image.
        const std::size_t end = input.find('\0');
        // Without a 0 byte the key is empty and the whole input is the image.
        const std::string key(input.substr(0, end == std::string_view::npos ? 0 : end));
        loadPlainImage(std::string(end == std::string_view::npos ? input : input.substr(end + 1)), key);
        break;
    }
    case 2: {
        writeScratch(input);
        TextLines lines;
        lines.loadFile(scratchFile());
        // Goes one past both ends on purpose: for 3 lines, the indexes run from -1 to 3.
        for (int i = -1; i <= lines.lineCount(); ++i) {
            if (lines.lineAt(i).size() > static_cast<std::size_t>(TextLines::MAX_FILE_LINE)) {
                __builtin_trap();
            }
            lines.keyAt(i);
            lines.valueAt(i);
        }
        break;
    }
    case 3: {
        TextLines lines;
        lines.parseText(input);
        // With no lines at all, this asks for the key at -1.
        lines.indexOfKey(lines.keyAt(lines.lineCount() - 1));
        lines.setValue(lines.keyAt(0), "v");
        lines.toText();
        break;
    }
    default:
        exerciseTextFunctions(input);
        break;
    }
    return 0;
}
