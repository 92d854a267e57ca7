// Runs a real Game on the fake backend, tick by tick, from a scratch copy of the
// project's data folder (the real files linked in, its own "option.ini"), with the
// models and pictures standing in as simple registered shapes and the background
// video played by the fake video source. The game runs in the scratch folder, which
// is the current directory while the driver lives.
#pragma once

#include "gameplay/game/Game.h"
#include "platform/audio/WaveFile.h"
#include "platform/fake/FakeGraphics.h"
#include "platform/fake/FakeInput.h"
#include "platform/fake/FakeVideoSource.h"
#include "platform/fake/FakeWindowSystem.h"
#include "support/ScratchFolder.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace test {

// A giant file's size: 50 GB, past every kind of file's limit.
inline constexpr std::uintmax_t GIANT_FILE_BYTES = std::uintmax_t{50} << 30;

struct GameDriverOptions {
    // Files under Media/ (e.g. "Sound/shot.wav") left out of the scratch copy.
    std::set<std::string> missingFiles;
    // Files under Media/ written with these bytes instead (cut or damaged copies),
    // after the stand-ins are registered, so such bytes never decode.
    std::map<std::string, std::string> replacedFiles;
    // Files under Media/ linked under another name (in the same folder) instead.
    std::map<std::string, std::string> renamedFiles;
    // Bytes (of a replaced file) whose header claims a picture of this width and height,
    // too large to decode in a test (platform::fake::FakeImageCodec::addHeaderOnly).
    std::map<std::string, std::pair<int, int>> pictureHeaders;
    // Bytes (of a replaced file) that the fake WAV decoder reads, with the sound it gives.
    std::map<std::string, platform::audio::PcmSound> decodedWaves;
    // Files under Media/ (option.ini included) that are FIFOs instead, which no
    // writer ever opens.
    std::set<std::string> fifoFiles;
    // Files under Media/ (option.ini included) grown to GIANT_FILE_BYTES: their own
    // bytes, then a hole that takes no disk.
    std::set<std::string> giantFiles;
    // The stand-in models name the texture file their real files name.
    bool modelTextures = false;
    // Put the title menu up as the program's entry does.
    bool startAtTitle = false;
    // The bytes of Media/option.ini before the game starts; none when empty.
    std::string optionFile;
    // The default background video as the fake video source plays it.
    platform::fake::FakeVideoSpec video;
    // Runs on the scratch folder once the data is in place, right before the Game is built.
    std::function<void(const ScratchFolder&)> beforeGame;
};

class GameDriver {
public:
    explicit GameDriver(const GameDriverOptions& options = {});
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    Game& game() { return *gameInstance; }
    // The scratch folder the game runs from: its Media/ holds the data.
    ScratchFolder& folder() { return scratch; }
    std::string mediaPath(const std::string& name) const { return scratch.file("Media/" + name); }

    // Runs `count` ticks of Game::update.
    void tick(int count = 1);
    // Draws one frame inside a scene, as the main loop does.
    void frame();
    // Holds or releases a key (platform/input/KeyCodes.h) from the next tick on.
    void press(std::uint8_t key);
    void release(std::uint8_t key);
    void releaseAll();
    // Holds the key for one tick, then lets it go (and ticks once more released).
    void tap(std::uint8_t key);

    // Deletes the Game now (saving the high score), as the program's exit does.
    void endGame();

    platform::fake::FakeInputSystem& input();
    platform::fake::FakeDevice& device();
    platform::fake::FakeWindowSystem& windows();

    // Every object of the pool, oldest first.
    static int countObjects(ObjectPool* pool);

    // The model every .x file of the data folder decodes to: one triangle, one material
    // (with the texture file the real file names, when asked).
    static void registerStandInModels(const std::string& modelFolder, bool withTextures = false);
    // The data folder's pictures as one-colour images of their real sizes.
    static void registerStandInPictures(const std::string& mediaFolder);

private:
    void copyMedia(const GameDriverOptions& options);
    void makeOddFiles(const GameDriverOptions& options);

    ScratchFolder scratch;
    std::string startFolder;
    bool running = false;
};

} // namespace test
