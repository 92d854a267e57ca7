// A text file as an ordered list of Shift-JIS lines, read and written in text
// mode, with key=value access on its lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TextLines {
public:
    // The longest file line loadFile takes whole, in bytes.
    static constexpr int MAX_FILE_LINE = 1023;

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
    // opened. A line of 1024 bytes or more ends the loading, keeping the lines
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

    std::vector<std::string> lines;
};
