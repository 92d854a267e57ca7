// The fake-backend game driver: scratch data folder, stand-in assets, ticks and frames.
#include "support/GameDriver.h"

#include "framework/pool/PoolIterator.h"
#include "gameplay/screens/TitleScreen.h"
#include "platform/Service.h"
#include "platform/fake/FakeBackend.h"
#include "platform/fake/FakeCodecs.h"
#include "platform/fake/FakeVideos.h"
#include "platform/files/Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#ifndef VALMORET_SOURCE_DIR
#error "the tests are built with the source folder's path"
#endif

namespace fs = std::filesystem;

namespace test {

namespace {

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A PNG's width and height from its header; 0 x 0 for anything else.
std::pair<int, int> pngSize(const std::string& bytes)
{
    // The signature and the start of the first chunk fill 16 bytes, then come width and height of
    // four bytes each, hence 24.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) {
        return {0, 0};
    }
    auto word = [&](std::size_t at) {
        // Each byte passes through unsigned char first, as a negative char would spread its sign
        // over the higher bits. The bytes 00 00 01 40 give 320.
        return static_cast<int>((static_cast<unsigned char>(bytes[at]) << 24) |
                                (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                                (static_cast<unsigned char>(bytes[at + 2]) << 8) |
                                static_cast<unsigned char>(bytes[at + 3]));
    };
    return {word(16), word(20)};
}

// The first texture file a text .x file names ("TextureFilename { "name"; }"); "" for none.
std::string textureNamed(const std::string& xFile)
{
    const std::size_t block = xFile.find("TextureFilename");
    // A failed search hands npos on to the next step, so a missing block, opening quote or closing
    // quote all end in the empty string.
    const std::size_t open = block == std::string::npos ? block : xFile.find('"', block);
    const std::size_t close = open == std::string::npos ? open : xFile.find('"', open + 1);
    return close == std::string::npos ? std::string() : xFile.substr(open + 1, close - open - 1);
}

platform::gfx::MeshData standInModel(const std::string& textureFile)
{
    platform::gfx::MeshData mesh;
    mesh.vertices = {{{-1, 0, -1}, {0, 1, 0}, {0, 1}}, {{0, 0, 1}, {0, 1, 0}, {0.5f, 0}}, {{1, 0, -1}, {0, 1, 0}, {1, 1}}};
    mesh.indices = {0, 1, 2};
    mesh.subsets = {{0, 3}};
    platform::gfx::MeshMaterial material;
    material.diffuse = {1, 1, 1, 1};
    material.textureFile = textureFile;
    mesh.materials = {material};
    return mesh;
}

} // namespace

GameDriver::GameDriver(const GameDriverOptions& options)
{
    // This has to come first: input() below fetches the installed input service and treats it as
    // the fake one.
    platform::fake::installFakeBackend();
    input().setFocus(true);
    copyMedia(options);
    if (!options.optionFile.empty()) {
        scratch.write("Media/option.ini", options.optionFile);
    }
    // Registration reads the linked files, so it must follow copyMedia and come before any file is
    // replaced or grown.
    registerStandInModels(scratch.file("Media/Model"), options.modelTextures);
    registerStandInPictures(scratch.file("Media"));
    for (const auto& [name, bytes] : options.replacedFiles) {
        // copyMedia leaves these names unlinked, so this makes a new file. Writing through a link
        // would overwrite the project's own data.
        scratch.write("Media/" + name, bytes);
    }
    for (const auto& [bytes, size] : options.pictureHeaders) {
        platform::fake::fakeImageCodec().addHeaderOnly(bytes, size.first, size.second);
    }
    for (const auto& [bytes, sound] : options.decodedWaves) {
        platform::fake::fakeSoundDecoder().addSound(bytes, sound);
    }
    makeOddFiles(options);
    platform::fake::fakeVideos().add("video2.wmv", options.video);
    startFolder = fs::current_path().string();
    // The game is built after this switch, so relative paths it opens lead into the scratch
    // folder.
    fs::current_path(scratch.path());
    platform::files::overrideProgramFilePath(scratch.file("game"));
    if (options.beforeGame) {
        options.beforeGame(scratch);
    }
    gameInstance = new Game();
    running = true;
    gameInstance->framesPerSecond = 60.0;
    gameInstance->pauseWhenInactive = true;
    gameInstance->catchUp = false;
    gameInstance->restoreDeviceObjects();
    if (options.startAtTitle) {
        new TitleScreen();
    }
}

// The game goes first, while the scratch folder is still current and the backend still installed,
// because its exit saves the high score. The scratch folder itself is a member, so it is removed
// after this body, when the process has already left it.
GameDriver::~GameDriver()
{
    endGame();
    fs::current_path(startFolder);
    platform::files::overrideProgramFilePath("");
    platform::fake::uninstallFakeBackend();
}

void GameDriver::endGame()
{
    // The flag lets a test end the game early; the destructor's later call then does nothing.
    if (running) {
        delete gameInstance;
        gameInstance = nullptr;
        running = false;
    }
}

// Every file linked, not copied, so a scratch folder costs nothing; the high score
// is the one file the game writes, and it stays in the scratch folder.
void GameDriver::copyMedia(const GameDriverOptions& options)
{
    const fs::path source = fs::path(VALMORET_SOURCE_DIR) / "data" / "Media";
    const fs::path target = fs::path(scratch.file("Media"));
    fs::create_directories(target);
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path relative = fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            // The iterator yields a folder before its contents, so the parent exists by the time a
            // file is linked into it.
            fs::create_directories(target / relative);
        } else if (const auto renamed = options.renamedFiles.find(relative.generic_string());
                   renamed != options.renamedFiles.end()) {
            // The key is a path below Media with forward slashes, the value a bare file name:
            // "Sound/shot.wav" mapped to "Shot.WAV" becomes "Sound/Shot.WAV". This branch is
            // tested first, so a renamed file is linked even if it is also listed as missing.
            fs::create_symlink(entry.path(), target / relative.parent_path() / renamed->second);
        } else if (const std::string name = relative.generic_string();
                   relative != "option.ini" && !options.missingFiles.contains(name) &&
                   !options.replacedFiles.contains(name) && !options.fifoFiles.contains(name) &&
                   !options.giantFiles.contains(name)) {
            fs::create_symlink(entry.path(), target / relative);
        }
    }
}

// After the stand-ins are registered, like the replaced files: a giant starts with its
// real file's bytes (or the option file's), which are never to be decoded.
void GameDriver::makeOddFiles(const GameDriverOptions& options)
{
    const fs::path source = fs::path(VALMORET_SOURCE_DIR) / "data" / "Media";
    for (const std::string& name : options.fifoFiles) {
        // mkfifo fails on a name that exists, so a file already written there is cleared; removing
        // an absent one is no error.
        fs::remove(mediaPath(name));
        mkfifo(mediaPath(name).c_str(), 0644);
    }
    for (const std::string& name : options.giantFiles) {
        if (name == "option.ini") {
            scratch.write("Media/" + name, options.optionFile);
        } else {
            // A real copy is needed here, because resizing through a link would grow the project's
            // own file.
            fs::copy_file(source / name, mediaPath(name), fs::copy_options::overwrite_existing);
        }
        fs::resize_file(mediaPath(name), GIANT_FILE_BYTES);
    }
}

// Looks only at files directly in the folder, and the extension must be a lower-case ".x". The
// mesh is registered under the file's full bytes, so changing a file afterwards leaves its new
// bytes unregistered.
void GameDriver::registerStandInModels(const std::string& modelFolder, bool withTextures)
{
    for (const auto& entry : fs::directory_iterator(modelFolder)) {
        if (entry.path().extension() == ".x") {
            const std::string bytes = readBytes(entry.path());
            platform::fake::fakeMeshCodec().addMesh(bytes, standInModel(withTextures ? textureNamed(bytes) : ""));
        }
    }
}

void GameDriver::registerStandInPictures(const std::string& mediaFolder)
{
    for (const auto& entry : fs::recursive_directory_iterator(mediaFolder)) {
        if (entry.path().extension() == ".png") {
            const std::string bytes = readBytes(entry.path());
            const auto [width, height] = pngSize(bytes);
            // A file named .png without a PNG header has size 0 x 0 and is left unregistered.
            if (width > 0 && height > 0) {
                platform::fake::fakeImageCodec().addImage(bytes, width, height, 0xFFFFFFFFu);
            }
        }
    }
}

// Keys keep their state through all `count` updates, since nothing here touches the input.
void GameDriver::tick(int count)
{
    for (int i = 0; i < count; ++i) {
        gameInstance->update();
    }
}

void GameDriver::frame()
{
    gameInstance->graphics->beginScene();
    gameInstance->render();
    gameInstance->graphics->endScene();
}

void GameDriver::press(std::uint8_t key)
{
    input().pressKey(key);
}

void GameDriver::release(std::uint8_t key)
{
    input().releaseKey(key);
}

void GameDriver::releaseAll()
{
    input().releaseAllKeys();
}

// The second tick lets the game see the key up, so two taps in a row read as down, up, down, up
// and not as one long hold.
void GameDriver::tap(std::uint8_t key)
{
    press(key);
    tick();
    release(key);
    tick();
}

// The cast is unchecked, so it holds only while the fake backend is the installed one; windows()
// relies on the same.
platform::fake::FakeInputSystem& GameDriver::input()
{
    return static_cast<platform::fake::FakeInputSystem&>(platform::Service<platform::input::InputSystem>::get());
}

platform::fake::FakeDevice& GameDriver::device()
{
    return *platform::fake::fakeGraphics().device();
}

platform::fake::FakeWindowSystem& GameDriver::windows()
{
    return static_cast<platform::fake::FakeWindowSystem&>(platform::Service<platform::window::WindowSystem>::get());
}

// Walks the whole pool on each call, as no count is kept here; an empty pool gives 0.
int GameDriver::countObjects(ObjectPool* pool)
{
    int count = 0;
    PoolIterator walk(pool);
    while (walk.hasNext()) {
        walk.next();
        ++count;
    }
    return count;
}

} // namespace test
