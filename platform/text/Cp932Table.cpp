// Builds the code page 932 table from iconv. Only characters that come back to
// the same bytes are kept, so every conversion through the table is lossless.
#include "platform/text/Cp932Table.h"

#include <iconv.h>

#include <cstddef>

namespace platform::text {

namespace {

// One iconv conversion descriptor, closed by the destructor.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : handle(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (valid()) {
            iconv_close(handle);
        }
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // iconv_open reports failure as -1 cast to iconv_t, not as null, so a null test would take a
    // failed handle for an open one.
    bool valid() const { return handle != reinterpret_cast<iconv_t>(-1); }

    // Converts the whole input; false unless every byte converted.
    bool convert(const char* in, std::size_t inBytes, char* out, std::size_t& outBytes)
    {
        // The call without buffers resets the descriptor, so a sequence rejected by one probe
        // leaves no state behind for the next; the constructor sends every probe through the same
        // two handles.
        iconv(handle, nullptr, nullptr, nullptr, nullptr);
        char* source = const_cast<char*>(in);
        std::size_t left = inBytes;
        char* target = out;
        std::size_t room = outBytes;
        const std::size_t done = iconv(handle, &source, &left, &target, &room);
        // A result other than -1 may still count characters converted irreversibly. They pass
        // here, and decodeChecked drops them when it converts back.
        if (done == static_cast<std::size_t>(-1) || left != 0) {
            return false;
        }
        // room has shrunk by what was written: 8 offered and 6 left over gives 2. On failure
        // outBytes keeps the buffer size.
        outBytes -= room;
        return true;
    }

private:
    iconv_t handle;
};

// The one UTF-16 unit of the bytes, or NONE when they are not exactly one
// BMP character that converts back to the same bytes.
char16_t decodeChecked(IconvHandle& toWide, IconvHandle& toNarrow, const char* bytes, std::size_t count)
{
    char wide[8] = {};
    std::size_t wideBytes = sizeof wide;
    // Two bytes are exactly one UTF-16 unit; a surrogate pair or two characters would give four.
    if (!toWide.convert(bytes, count, wide, wideBytes) || wideBytes != 2) {
        return Cp932Table::NONE;
    }
    char back[8] = {};
    std::size_t backBytes = sizeof back;
    // When two byte sequences decode to one character, iconv can return only one of them. The
    // other fails this comparison, so a character never has two encodings competing in the map.
    if (!toNarrow.convert(wide, 2, back, backBytes) || backBytes != count) {
        return Cp932Table::NONE;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (back[i] != bytes[i]) {
            return Cp932Table::NONE;
        }
    }
    const auto high = static_cast<unsigned char>(wide[0]);
    const auto low = static_cast<unsigned char>(wide[1]);
    // Big-endian order: 0x30 0x42 becomes 0x3042. Going through unsigned char keeps a byte of 0x80
    // or more from being sign-extended over the other half.
    const auto unit = static_cast<char16_t>(high << 8 | low);
    return unit == Cp932Table::NONE ? Cp932Table::NONE : unit;
}

} // namespace

const Cp932Table& Cp932Table::get()
{
    // Built on the first call, and by one thread only if several arrive together; later calls just
    // read it.
    static const Cp932Table table;
    return table;
}

Cp932Table::Cp932Table()
{
    IconvHandle toWide("UTF-16BE", "CP932");
    IconvHandle toNarrow("CP932", "UTF-16BE");
    // The member initializers leave zeros, which would read as U+0000. Filling with NONE first
    // lets the ASCII-only return below leave all other entries marked as no character.
    for (int b = 0; b < 256; ++b) {
        singles[b] = NONE;
        for (auto& row : pairs) {
            row[b] = NONE;
        }
    }
    if (!toWide.valid() || !toNarrow.valid()) {
        // Without iconv's table only ASCII is known.
        for (int b = 0; b < 0x80; ++b) {
            singles[b] = static_cast<char16_t>(b);
            encoding.emplace(static_cast<char16_t>(b), static_cast<std::uint32_t>(b));
        }
        return;
    }
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        singles[b] = b == 0 ? u'\0' : decodeChecked(toWide, toNarrow, &byte, 1);
        if (singles[b] != NONE) {
            encoding.emplace(singles[b], static_cast<std::uint32_t>(b));
        }
    }
    for (int lead = 0; lead < 256; ++lead) {
        // leadIndex is in range for lead bytes only: 0x81 gives 0, 0x9F 30, 0xE0 31 and 0xFC 59,
        // the last row.
        if (!isLeadByte(static_cast<std::uint8_t>(lead))) {
            continue;
        }
        for (int trail = 0; trail < 256; ++trail) {
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const char16_t unit = decodeChecked(toWide, toNarrow, bytes, 2);
            pairs[leadIndex(static_cast<std::uint8_t>(lead))][trail] = unit;
            if (unit != NONE) {
                // Bytes 0x82 0xA0 are stored as 0x182A0; encode splits that into 0x82A0 and
                // twoBytes true.
                encoding.emplace(unit, static_cast<std::uint32_t>(0x10000 | lead << 8 | trail));
            }
        }
    }
}

char16_t Cp932Table::pair(std::uint8_t lead, std::uint8_t trail) const
{
    return isLeadByte(lead) ? pairs[leadIndex(lead)][trail] : NONE;
}

// Needs i < bytes.size(). When a pair forms no character only the first byte is consumed, so after
// 0x82 0x2F the slash is still read on its own by the next call.
char16_t Cp932Table::next(std::string_view bytes, std::size_t& i) const
{
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (isLeadByte(b) && i + 1 < bytes.size()) {
        const char16_t unit = pair(b, static_cast<std::uint8_t>(bytes[i + 1]));
        if (unit != NONE) {
            i += 2;
            return unit;
        }
    }
    ++i;
    return single(b);
}

bool Cp932Table::encode(char16_t unit, std::uint16_t& bytes, bool& twoBytes) const
{
    const auto found = encoding.find(unit);
    if (found == encoding.end()) {
        return false;
    }
    bytes = static_cast<std::uint16_t>(found->second & 0xFFFF);
    twoBytes = (found->second & 0x10000) != 0;
    return true;
}

} // namespace platform::text
