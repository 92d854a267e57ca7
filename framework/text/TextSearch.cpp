// The Shift-JIS character walk and the searches built on it.
#include "framework/text/TextSearch.h"

#include "framework/text/TextConversions.h"

#include <cstddef>

namespace {

// Bytes the character at i occupies, never more than remain.
std::size_t characterLength(std::string_view text, std::size_t i)
{
    return isSjisLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
}

bool occursAt(std::string_view text, std::size_t i, std::string_view pattern)
{
    return text.size() - i >= pattern.size() && text.compare(i, pattern.size(), pattern) == 0;
}

// The scan of the replacements: at each character start `match` may replace a
// prefix of the rest (returning the bytes it consumed, 0 for none).
template <class Match>
std::string replaceScan(std::string_view text, Match match)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t used = match(text.substr(i), out);
        if (used > 0) {
            i += used;
            continue;
        }
        // A lead byte at the very end is copied alone.
        const std::size_t length = characterLength(text, i);
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace

bool isSjisLeadByte(char byte)
{
    const auto b = static_cast<unsigned char>(byte);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isTrailByteAt(std::string_view text, int position)
{
    const auto p = static_cast<std::size_t>(static_cast<unsigned int>(position));
    if (position < 0 || p >= text.size()) {
        return false;
    }
    std::size_t i = 0;
    while (i < p) {
        i += isSjisLeadByte(text[i]) ? 2 : 1;
    }
    return i > p;
}

int findText(std::string_view text, std::string_view pattern)
{
    for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) {
        if (occursAt(text, i, pattern)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int findLastText(std::string_view text, std::string_view pattern)
{
    // The character starts are the positions that are no trail byte; the last
    // one that matches is the answer.
    int found = -1;
    for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) {
        if (occursAt(text, i, pattern)) {
            found = static_cast<int>(i);
        }
    }
    return found;
}

std::string getField(std::string_view text, int index, std::string_view delimiter)
{
    // An empty delimiter occurs before every character and consumes nothing,
    // so every field is empty; answering at once spares a step per index.
    if (delimiter.empty()) {
        return "";
    }
    std::string_view rest = text;
    for (int n = 0; n < index; ++n) {
        const int p = findText(rest, delimiter);
        if (p == -1) {
            return "";
        }
        rest.remove_prefix(static_cast<std::size_t>(p) + delimiter.size());
    }
    const int p = findText(rest, delimiter);
    return std::string(p == -1 ? rest : rest.substr(0, static_cast<std::size_t>(p)));
}

int countFields(std::string_view text, std::string_view delimiter)
{
    if (delimiter.empty()) {
        return 1;
    }
    int count = 1;
    std::string_view rest = text;
    for (int p = findText(rest, delimiter); p != -1; p = findText(rest, delimiter)) {
        rest.remove_prefix(static_cast<std::size_t>(p) + delimiter.size());
        ++count;
    }
    return count;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    if (from.empty() || findText(text, from) == -1) {
        return std::string(text);
    }
    return replaceScan(text, [&](std::string_view rest, std::string& out) -> std::size_t {
        if (!startsWith(rest, from)) {
            return 0;
        }
        out.append(to);
        return from.size();
    });
}

std::string replaceEach(std::string_view text, int count, const TextReplacement* table)
{
    bool any = false;
    for (int e = 0; table != nullptr && e < count && !any; ++e) {
        any = !table[e].from.empty() && findText(text, table[e].from) != -1;
    }
    if (!any) {
        return std::string(text);
    }
    return replaceScan(text, [&](std::string_view rest, std::string& out) -> std::size_t {
        for (int e = 0; e < count; ++e) {
            const TextReplacement& entry = table[e];
            if (!entry.from.empty() && startsWith(rest, entry.from)) {
                out.append(entry.to);
                return entry.from.size();
            }
        }
        return 0;
    });
}
