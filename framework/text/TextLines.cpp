// Text-line files: loading through the shared line buffer, saving, parsing
// and key=value access.
#include "framework/text/TextLines.h"

#include "framework/system/SystemUtilities.h"
#include "framework/text/TextConversions.h"
#include "framework/text/TextEncodings.h"
#include "framework/text/TextSearch.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Every file line passes through this one buffer, which is what limits a line
// to 1023 bytes; loads therefore never run at the same time.
char lineBuffer[TextLines::MAX_FILE_LINE + 1];

// Line means lineBuffer holds a whole terminated line. The other two leave no usable line, and
// loadFile stops at either.
enum class LineRead { Line, End, TooLong };

// One read into lineBuffer from `text` at `at`, as the text-mode line read does.
LineRead readLine(std::string_view text, std::size_t& at)
{
    // Tested before anything is stored, so a final line feed adds no empty line here: "a\n" reads
    // as one line, while parseText makes two of it.
    if (at >= text.size()) {
        return LineRead::End;
    }
    std::size_t stored = 0;
    while (at < text.size() && text[at] != '\n') {
        // The test comes before the store: 1023 bytes followed by a line feed pass, and a 1024th
        // byte is refused. That leaves the last element of lineBuffer for the terminator. After
        // TooLong, `at` stands inside the line, so reading on would take its rest for a new line.
        if (stored == static_cast<std::size_t>(TextLines::MAX_FILE_LINE)) {
            return LineRead::TooLong;
        }
        lineBuffer[stored++] = text[at++];
    }
    if (at < text.size()) {
        ++at; // the line feed is taken, not stored
    }
    lineBuffer[stored] = '\0';
    return LineRead::Line;
}

} // namespace

bool TextLines::validIndex(int index) const
{
    return index >= 0 && index < lineCount();
}

std::string_view TextLines::line(int index) const
{
    const auto at = static_cast<std::size_t>(index);
    const std::size_t start = at == 0 ? 0 : ends[at - 1];
    return std::string_view(bytes).substr(start, ends[at] - start);
}

void TextLines::clear()
{
    bytes.clear();
    ends.clear();
}

int TextLines::lineCount() const
{
    return static_cast<int>(ends.size());
}

std::string TextLines::lineAt(int index) const
{
    return validIndex(index) ? std::string(line(index)) : std::string();
}

void TextLines::addLine(std::string_view text)
{
    // The limit keeps every offset within the 32 bits of an `ends` entry. A line that does not fit
    // is dropped whole and without notice. An empty line adds no bytes, but still gets its entry
    // and counts.
    if (bytes.size() + text.size() > MAX_TOTAL_BYTES) {
        return;
    }
    bytes.append(text);
    ends.push_back(static_cast<std::uint32_t>(bytes.size()));
}

void TextLines::setLine(int index, std::string_view text)
{
    if (!validIndex(index)) {
        return;
    }
    const std::string_view old = line(index);
    if (bytes.size() - old.size() + text.size() > MAX_TOTAL_BYTES) {
        return;
    }
    // Position and length are taken before the replacement, which can move the storage that `old`
    // points into.
    const std::size_t start = static_cast<std::size_t>(old.data() - bytes.data());
    const std::size_t oldSize = old.size();
    bytes.replace(start, oldSize, text);
    for (auto end = ends.begin() + index; end != ends.end(); ++end) {
        *end = static_cast<std::uint32_t>(*end - oldSize + text.size());
    }
}

void TextLines::copyFrom(const TextLines& other)
{
    if (&other != this) {
        bytes = other.bytes;
        ends = other.ends;
    }
}

std::string TextLines::toText() const
{
    std::string text;
    text.reserve(bytes.size() + ends.size());
    for (int i = 0; i < lineCount(); ++i) {
        text += line(i);
        text += '\n';
    }
    return text;
}

// The text must not point into this object's own lines, which are cleared before it is read.
void TextLines::parseText(std::string_view text)
{
    clear();
    std::string_view rest = text;
    for (int p = findText(rest, "\n"); p != -1; p = findText(rest, "\n")) {
        std::string_view piece = rest.substr(0, static_cast<std::size_t>(p));
        // Just one carriage return goes: "a\r\r\n" leaves "a\r".
        if (!piece.empty() && piece.back() == '\r') {
            piece.remove_suffix(1);
        }
        addLine(piece);
        rest.remove_prefix(static_cast<std::size_t>(p) + 1);
    }
    // What follows the last line feed is added even when empty, so an empty text gives one empty
    // line. A carriage return at its end stays.
    addLine(rest);
}

bool TextLines::loadFile(const std::string& path)
{
    clear();
    const auto text = platform::files::readTextFile(path, MAX_FILE_BYTES);
    if (!text) {
        return false;
    }
    // Room for every line at once: no growth by doubling on a file of many lines.
    bytes.reserve(text->size());
    ends.reserve(static_cast<std::size_t>(std::count(text->begin(), text->end(), '\n')) + 1);
    std::size_t at = 0;
    // A line that is too long ends the loop just as the end of the text does, and the result is
    // still true.
    while (readLine(*text, at) == LineRead::Line) {
        // The length is measured up to the first zero byte, so a file line holding one is cut
        // there. addLine copies the bytes, which frees lineBuffer for the next read.
        addLine(std::string_view(lineBuffer, std::strlen(lineBuffer)));
    }
    return true;
}

bool TextLines::saveFile(const std::string& path) const
{
    return platform::files::writeTextFile(path, toText());
}

bool TextLines::loadFromUrl(const std::string& url, const std::string& agent)
{
    char* buffer = nullptr;
    const std::uint32_t count = downloadUrl(url, &buffer, agent);
    // A buffer can exist even with a count of 0, when the first read delivered nothing, so it is
    // freed here too; free accepts null.
    if (count == 0 || buffer == nullptr) {
        std::free(buffer);
        return false;
    }
    // strlen relies on the 0 byte that downloadUrl puts after the data. The converted text is a
    // string of its own, so the buffer can go before parsing.
    const std::string text = toSjis(std::string_view(buffer, std::strlen(buffer)));
    std::free(buffer);
    parseText(text);
    return true;
}

std::string TextLines::keyAt(int index) const
{
    if (!validIndex(index)) {
        return "";
    }
    const std::string_view text = line(index);
    // The first "=" divides the line: "a=b=c" has the key "a" and the value "b=c".
    const int p = findText(text, "=");
    return p == -1 ? std::string() : std::string(text.substr(0, static_cast<std::size_t>(p)));
}

std::string TextLines::valueAt(int index) const
{
    if (!validIndex(index)) {
        return "";
    }
    const std::string_view text = line(index);
    const int p = findText(text, "=");
    return p == -1 ? std::string() : std::string(text.substr(static_cast<std::size_t>(p) + 1));
}

int TextLines::indexOfKey(std::string_view key) const
{
    for (int i = 0; i < lineCount(); ++i) {
        // A line without "=" has the key "", so searching for an empty key finds the first such
        // line, or one that begins with "=".
        if (keyAt(i) == key) {
            return i;
        }
    }
    return -1;
}

std::string TextLines::getValue(std::string_view key) const
{
    const int i = indexOfKey(key);
    // A missing key and a key with an empty value both give ""; indexOfKey tells them apart.
    return i == -1 ? std::string() : valueAt(i);
}

// The key must hold no "=": a line written for "a=b" reads back under the key "a", so the next
// call would not find it and would append another.
void TextLines::setValue(std::string_view key, std::string_view value)
{
    std::string line(key);
    line += '=';
    line += value;
    const int i = indexOfKey(key);
    if (i >= 0) {
        setLine(i, line);
    } else {
        addLine(line);
    }
}

void TextLines::setValueInt(std::string_view key, int value)
{
    setValue(key, intToString(value));
}
