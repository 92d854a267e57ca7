// The title menu: START, VIDEO CHANGE, VIDEO SOUND OFF/ON and EXIT over the title
// picture; each input acts once per press.
#pragma once

#include "gameplay/screens/ScreenTask.h"

#include <string>

inline constexpr int TITLE_ITEM_COUNT = 1;
inline constexpr int TITLE_LINE_COUNT = 4;
// Size of the open-file dialog's file-name buffer.
inline constexpr int VIDEO_PATH_SIZE = 260;

// The first line's names, by Game::titleItem (always 0).
extern const std::string TITLE_ITEM_NAMES[TITLE_ITEM_COUNT];
// The third line, by videoSoundOn.
extern const std::string VIDEO_SOUND_LABELS[2];
// The last file the dialog gave; never cleared, so the next dialog opens on it.
extern char videoFilePath[VIDEO_PATH_SIZE];

class TitleScreen : public ScreenTask {
public:
    TitleScreen();
    ~TitleScreen() override = default;

    // One tick of the menu; false only after START.
    bool update() override;
    // The title picture and the four lines, the highlighted one in white.
    void draw() override;

    // The highlighted line, 0 to 3.
    int cursor = 0;
    // Whether up, down, left, right, button 0 or button 2 was held last tick.
    bool inputHeld = true;

private:
    // Carries out the highlighted line; true when the screen is to end.
    bool select();
};
