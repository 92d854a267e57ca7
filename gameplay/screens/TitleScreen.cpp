// The title menu: the cursor, the four lines' actions and their drawing.
#include "gameplay/screens/TitleScreen.h"

#include "gameplay/screens/VideoChange.h"
#include "platform/Service.h"
#include "platform/window/WindowSystem.h"

// Each update turns pad 0's state into at most one action, and the cursor it leaves behind tells
// draw which line to highlight. One inputHeld flag covers every watched input, so all of them must
// be released before the next is accepted. Choosing START ends the screen; the other lines keep it
// running.
const std::string TITLE_ITEM_NAMES[TITLE_ITEM_COUNT] = {"START"};
const std::string VIDEO_SOUND_LABELS[2] = {"VIDEO SOUND OFF", "VIDEO SOUND ON"};
char videoFilePath[VIDEO_PATH_SIZE] = {};

namespace {

// The order is shared with the cursor and with the array of lines in draw, so a new line has to be
// added at the same place in both.
enum Line { START_LINE, VIDEO_CHANGE_LINE, VIDEO_SOUND_LINE, EXIT_LINE };

const std::string VIDEO_CHANGE_TEXT = "VIDEO CHANGE";
const std::string EXIT_TEXT = "EXIT";
constexpr std::uint32_t HIGHLIGHT_COLOUR = 0xFFFFFFFFu;
constexpr std::uint32_t LINE_COLOUR = 0xFF404040u;
constexpr int LINE_HEIGHT = 32;

} // namespace

TitleScreen::TitleScreen() = default;

bool TitleScreen::update()
{
    const PadState& pad = gameInstance->input->padState(0);
    if (!inputHeld) {
        if (pad.up && cursor > 0) {
            --cursor;
        }
        if (pad.down && cursor < TITLE_LINE_COUNT - 1) {
            ++cursor;
        }
        if (cursor == START_LINE) {
            gameInstance->setTitleItem(0);
        }
        // Tested after the cursor has moved, so a direction and a button pressed in the same tick
        // act on the new line.
        if ((pad.buttons[0] || pad.buttons[2]) && select()) {
            return false;
        }
    }
    // Left and right do nothing themselves, yet holding either one blocks the other inputs.
    inputHeld = pad.up || pad.down || pad.left || pad.right || pad.buttons[0] || pad.buttons[2];
    return true;
}

bool TitleScreen::select()
{
    switch (cursor) {
    case START_LINE:
        gameInstance->startGame(0);
        return true;
    case VIDEO_CHANGE_LINE:
        changeBackgroundVideo();
        return false;
    case VIDEO_SOUND_LINE:
        // Kept at exactly 0 or 1 because draw uses it as an index into VIDEO_SOUND_LABELS.
        videoSoundOn = videoSoundOn == 0 ? 1 : 0;
        return false;
    case EXIT_LINE:
        // The screen stays until the main loop reaches the quit message.
        platform::Service<platform::window::WindowSystem>::get().postQuitMessage(0);
        return false;
    }
    return false;
}

void TitleScreen::draw()
{
    gameInstance->titleTexture->drawAt(0.0f, 0.0f, 0xFFFFFFFFu);
    const std::string* lines[TITLE_LINE_COUNT] = {&TITLE_ITEM_NAMES[gameInstance->getTitleItem()], &VIDEO_CHANGE_TEXT,
                                                  &VIDEO_SOUND_LABELS[videoSoundOn], &EXIT_TEXT};
    const auto left = static_cast<float>(halfWidth() - 64);
    for (int i = 0; i < TITLE_LINE_COUNT; ++i) {
        const auto top = static_cast<float>(halfHeight() + LINE_HEIGHT * i);
        gameInstance->font->drawText(*lines[i], left, top, i == cursor ? HIGHLIGHT_COLOUR : LINE_COLOUR);
    }
}
