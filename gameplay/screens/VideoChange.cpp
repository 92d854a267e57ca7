// The video change: the open-file dialog, then the chosen video built in place of
// the old one and left stopped at its start until the next game starts it.
#include "gameplay/screens/VideoChange.h"

#include "gameplay/game/Game.h"
#include "gameplay/screens/TitleScreen.h"
#include "platform/Service.h"
#include "platform/com/Com.h"
#include "platform/dialog/FileDialog.h"
#include "platform/text/Text.h"
#include "platform/window/WindowSystem.h"
#include "video/VideoTexture.h"

#include <string>

namespace {

// Shift-JIS: "ファイルを開く", "動画ファイル(wmv,avi,mpg)を指定してください。" and "エラー".
const std::string OPEN_TITLE = "\x83t\x83@\x83"
                               "C\x83\x8B\x82\xF0\x8AJ\x82\xAD";
const std::string NO_VIDEO_TEXT = "\x93\xAE\x89\xE6\x83t\x83@\x83"
                                  "C\x83\x8B(wmv,avi,mpg)\x82\xF0\x8Ew\x92\xE8\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82"
                                  "\xA2\x81"
                                  "B";
const std::string ERROR_CAPTION = "\x83G\x83\x89\x81[";
// Room of the converted path, its zero included.
constexpr std::size_t WIDE_PATH_UNITS = 520;

platform::window::WindowSystem& windows()
{
    return platform::Service<platform::window::WindowSystem>::get();
}

// Asks the player for a video file into videoFilePath, which the dialog also opens
// on; false on cancel or failure.
bool askForVideoFile()
{
    platform::dialog::OpenFileRequest request;
    request.owner = gameInstance->graphics->window();
    request.filters = {{"wmv(*.wmv)", "*.wmv"},
                       {"avi(*.avi)", "*.avi"},
                       {"mpg(*.mpg)", "*.mpg"},
                       {"All files(*.*)", "*.*"}};
    request.fileName = std::span<char>(videoFilePath, VIDEO_PATH_SIZE);
    request.title = OPEN_TITLE;
    request.flags = platform::dialog::flag::FILE_MUST_EXIST;
    request.defaultExtension = "wmv";
    return platform::Service<platform::dialog::FileDialog>::get().getOpenFileName(request);
}

// The chosen file replaces the current video; a file that does not play leaves a
// video without a graph, and the play goes on without one.
void openChosenVideo()
{
    const std::u16string widePath = platform::text::toUtf16(videoFilePath, WIDE_PATH_UNITS).value_or(u"");
    delete backgroundVideo;
    backgroundVideo = nullptr;
    platform::com::uninitialize();
    platform::com::initialize();
    backgroundVideo = new VideoTexture();
    backgroundVideo->open(gameInstance->graphics->device(), widePath, videoSoundOn != 0);
    backgroundVideo->stop();
    backgroundVideo->setPosition(0.0);
    if (backgroundVideoTexture != nullptr) {
        backgroundVideoTexture->release();
        backgroundVideoTexture = nullptr;
    }
    backgroundVideo->getTexture(backgroundVideoTexture);
}

} // namespace

void changeBackgroundVideo()
{
    windows().showCursor(true);
    if (askForVideoFile()) {
        openChosenVideo();
    } else {
        windows().messageBox(gameInstance->graphics->window(), NO_VIDEO_TEXT, ERROR_CAPTION,
                             platform::window::MessageBoxType::Ok);
    }
    windows().showCursor(false);
}
