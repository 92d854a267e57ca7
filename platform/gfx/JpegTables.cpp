// Markers are 0xFF and a code (0xFF fill bytes may come before the code); all but the
// start and end of the image, the restarts and TEM carry a 16-bit big-endian length that
// counts itself. A table definition (DHT) holds one or more tables: class and number in
// a byte, sixteen code counts, then as many values. A scan (SOS) names each of its
// components' DC and AC tables; its coded data runs to the next marker that is not a
// restart (0xFF 0x00 is a data byte). Bytes where a marker should be are passed over, as
// the library passes over them. Baseline scans decode with both tables; in a
// progressive file a first DC scan uses the DC tables, a refining one none, and an AC
// scan the AC tables.
#include "platform/gfx/JpegTables.h"

#include <array>
#include <cstddef>

namespace platform::gfx {

namespace {

constexpr std::uint8_t START = 0xD8, END = 0xD9, TEM = 0x01, DHT = 0xC4, SOS = 0xDA, PROGRESSIVE = 0xC2;
constexpr std::size_t TABLE_IDS = 16; // the 4 bits of a table's number

bool isRestart(std::uint8_t code) { return code >= 0xD0 && code <= 0xD7; }

class MarkerWalk {
public:
    explicit MarkerWalk(std::span<const std::uint8_t> file) : bytes(file) {}

    bool findsUndefinedTable()
    {
        std::size_t at = 2;
        while (at + 1 < bytes.size()) {
            if (bytes[at] != 0xFF) {
                ++at; // the library looks on, a byte at a time, for the next marker
                continue;
            }
            while (at + 1 < bytes.size() && bytes[at + 1] == 0xFF)
                ++at;
            if (at + 1 >= bytes.size())
                return false;
            const std::uint8_t code = bytes[at + 1];
            at += 2;
            if (code == END)
                return false;
            if (code == START || code == TEM || isRestart(code))
                continue;
            if (at + 2 > bytes.size())
                return false;
            const std::size_t length = static_cast<std::size_t>(bytes[at]) << 8 | bytes[at + 1];
            if (length < 2 || at + length > bytes.size())
                return false;
            const std::span<const std::uint8_t> segment = bytes.subspan(at + 2, length - 2);
            at += length;
            if (code == PROGRESSIVE)
                progressive = true;
            else if (code == DHT)
                defineTables(segment);
            else if (code == SOS) {
                if (scanLacksATable(segment))
                    return true;
                at = afterCodedData(at);
            }
        }
        return false;
    }

private:
    void defineTables(std::span<const std::uint8_t> segment)
    {
        std::size_t at = 0;
        while (at + 17 <= segment.size()) {
            const std::uint8_t classAndId = segment[at];
            std::size_t values = 0;
            for (std::size_t i = 1; i <= 16; ++i)
                values += segment[at + i];
            if (at + 17 + values > segment.size())
                return; // the library refuses a table cut short
            if (classAndId >> 4 > 1)
                return; // no class the library knows
            (classAndId >> 4 == 0 ? dc : ac)[classAndId & 0x0F] = true;
            at += 17 + values;
        }
    }

    bool scanLacksATable(std::span<const std::uint8_t> segment) const
    {
        if (segment.empty())
            return false;
        const std::size_t components = segment[0];
        if (segment.size() < 1 + 2 * components + 3)
            return false; // the library refuses a short scan header
        const std::uint8_t spectralStart = segment[1 + 2 * components];
        const std::uint8_t approximationHigh = segment[3 + 2 * components] >> 4;
        const bool usesDc = !progressive || (spectralStart == 0 && approximationHigh == 0);
        const bool usesAc = !progressive || spectralStart != 0;
        for (std::size_t i = 0; i < components; ++i) {
            const std::uint8_t tables = segment[2 + 2 * i];
            if ((usesDc && !dc[tables >> 4]) || (usesAc && !ac[tables & 0x0F]))
                return true;
        }
        return false;
    }

    std::size_t afterCodedData(std::size_t at) const
    {
        while (at + 1 < bytes.size() &&
               !(bytes[at] == 0xFF && bytes[at + 1] != 0x00 && bytes[at + 1] != 0xFF && !isRestart(bytes[at + 1])))
            ++at;
        return at;
    }

    std::span<const std::uint8_t> bytes;
    bool progressive = false;
    std::array<bool, TABLE_IDS> dc{};
    std::array<bool, TABLE_IDS> ac{};
};

} // namespace

bool usesUndefinedHuffmanTable(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != START)
        return false;
    return MarkerWalk(bytes).findsUndefinedTable();
}

} // namespace platform::gfx
