// Reading and writing the high score through key=value text lines.
#include "gameplay/score/HighScoreFile.h"

#include "framework/text/TextLines.h"
#include "platform/files/Files.h"

namespace highscore {

void read(const std::string& path, DigitString& highScore)
{
    TextLines lines;
    lines.loadFile(path);
    const std::string value = lines.getValue("HighScore");
    if (!value.empty()) {
        highScore.setFromText(value);
    }
}

// A failed write must never cost the score already saved, so the file is replaced
// whole rather than truncated first.
bool write(const std::string& path, const DigitString& highScore)
{
    TextLines lines;
    lines.setValue("HighScore", highScore.text());
    return platform::files::replaceTextFile(path, lines.toText());
}

void load(const std::string& path, DigitString& highScore)
{
    platform::files::removeLeftOverReplacements(path);
    read(path, highScore);
}

bool save(const std::string& path, const DigitString& highScore)
{
    // Unread, the stored score could be the higher one.
    if (platform::files::isUnreadable(path)) {
        return false;
    }
    DigitString stored(highScore.getWidth());
    read(path, stored);
    return write(path, stored.compare(highScore) > 0 ? stored : highScore);
}

} // namespace highscore
