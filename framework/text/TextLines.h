// A text file as an ordered list of Shift-JIS lines, read and written in text
// mode, with key=value access on its lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextLines {
public:
    // The longest file line loadFile takes whole, in bytes.
    static constexpr int MAX_FILE_LINE = 1023;
    // The most bytes all lines together hold; a line that would pass it is not
    // added or set. Four gigabytes, far above any file loadFile takes.
    static constexpr std::uint64_t MAX_TOTAL_BYTES = UINT32_MAX;
    // The largest file loadFile reads: text-line files are the stage scripts (3 KB)
    // and "option.ini" (one line); 64 MB is thousands of times more, and still reads
    // in a few times its size. A larger file is damaged: it loads as unreadable.
    static constexpr std::uint64_t MAX_FILE_BYTES = 64 * 1024 * 1024;

    void clear();
    int lineCount() const;
    // A copy of the line; "" outside 0 to lineCount - 1.
    std::string lineAt(int index) const;
    void addLine(std::string_view text);
    // Replaces the line; an index outside the list changes nothing.
    void setLine(int index, std::string_view text);
    void copyFrom(const TextLines& other);
    // Every line followed by one line feed.
    std::string toText() const;

    // The lines of a text: split at line feeds (a CR before one is dropped);
    // a final line feed gives an empty last line.
    void parseText(std::string_view text);
    // Replaces the lines by the file's; false (and no lines) when it cannot be
    // opened, is no regular file or is larger than MAX_FILE_BYTES. A line of 1024 bytes or more ends the loading, keeping the lines
    // before it.
    bool loadFile(const std::string& path);
    // Writes toText in text mode; false when the file cannot be written.
    bool saveFile(const std::string& path) const;
    // Replaces the lines by those of the downloaded text; false, lines kept,
    // when nothing arrives.
    bool loadFromUrl(const std::string& url, const std::string& agent);

    // Key: the text before the line's first "="; value: the text after it.
    // Both "" for a line without "=" or an index outside the list.
    std::string keyAt(int index) const;
    std::string valueAt(int index) const;
    // The first line whose key equals the given one byte for byte, or -1.
    int indexOfKey(std::string_view key) const;
    std::string getValue(std::string_view key) const;
    // The first line with the key becomes key=value; appended when none has it.
    void setValue(std::string_view key, std::string_view value);
    void setValueInt(std::string_view key, int value);

private:
    bool validIndex(int index) const;
    std::string_view line(int index) const;

    // The lines back to back, and where each one ends in them: a file of many short
    // lines costs little more than its own size (a string apiece cost 32 bytes a line).
    std::string bytes;
    std::vector<std::uint32_t> ends;
};
