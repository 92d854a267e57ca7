// Every file of the data folder removed, cut in half, emptied, overwritten with
// garbage, made a FIFO and grown to a 50 GB giant (sparse), every picture replaced by
// one too large for the device, every sound written in a codec only the WAV decoder
// reads, and a model's texture stored under its name in other letter case, one case
// each: the game starts, plays a minute from the title menu and
// exits with code 0 in a child process, doing what each kind of file's loss means:
// a model or picture draws nothing, a sound or tune is silent, a script sends no
// enemy, a video leaves the background without it.
#include "gameplay/game/Edition.h"
#include "gameplay/game/Game.h"
#include "platform/com/Result.h"
#include "platform/audio/WaveFile.h"
#include "platform/fake/FakeCodecs.h"
#include "robustness/ChildPlay.h"
#include "robustness/DamagedBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test::PlayReport;

const fs::path MEDIA = fs::path(VALMORET_SOURCE_DIR) / "data" / "Media";

enum class Damage { Removed, CutInHalf, Emptied, Garbage, Fifo, Giant, Oversized, OtherCase, OtherCodec };
enum class Kind { Model, ModelTexture, Picture, Font, Sound, Music, Script, Video };

struct DamageCase {
    std::string file; // under Media/
    Damage damage;
};

void PrintTo(const DamageCase& c, std::ostream* out)
{
    static const char* const damages[] = {"removed", "cut in half", "emptied", "garbage", "FIFO",
                                          "giant", "oversized", "in other case", "in another codec"};
    *out << c.file << " " << damages[static_cast<int>(c.damage)];
}

Kind kindOf(const std::string& file)
{
    const std::string folder = file.substr(0, file.find('/'));
    if (folder == "Model") {
        return file.ends_with(".x") ? Kind::Model : Kind::ModelTexture;
    }
    if (folder == "Texture") {
        return Kind::Picture;
    }
    if (folder == "Font") {
        return Kind::Font;
    }
    if (folder == "Sound") {
        return Kind::Sound;
    }
    if (folder == "Music") {
        return Kind::Music;
    }
    return file.ends_with(".txt") ? Kind::Script : Kind::Video;
}

bool isPicture(Kind kind)
{
    return kind == Kind::Picture || kind == Kind::Font || kind == Kind::ModelTexture;
}

// What an outside picture of 16384 x 16384 pixels stands as: its header is read, its
// pixels would take gigabytes.
const std::string OVERSIZED_PICTURE = "a picture header claiming 16384 x 16384 pixels";

std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files the game reads, from the data folder itself, so a new file is covered
// by its kind. The high score has cases of its own (HighScoreFileDamageTest); the
// other edition's script is never read. The easy edition differs only in its
// script, so its program runs that script's cases alone.
std::vector<DamageCase> allCases()
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(MEDIA)) {
        const std::string name = fs::relative(entry.path(), MEDIA).generic_string();
        const bool otherScript = name.ends_with(".txt") && name != edition::SCRIPT_FILE;
        if (entry.is_regular_file() && name != "option.ini" && !otherScript &&
            (!edition::EASY || name == edition::SCRIPT_FILE)) {
            files.push_back(name);
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<DamageCase> cases;
    for (const std::string& file : files) {
        for (Damage damage :
             {Damage::Removed, Damage::CutInHalf, Damage::Emptied, Damage::Garbage, Damage::Fifo, Damage::Giant}) {
            cases.push_back({file, damage});
        }
        if (isPicture(kindOf(file))) {
            cases.push_back({file, Damage::Oversized});
        }
        if (kindOf(file) == Kind::ModelTexture) {
            cases.push_back({file, Damage::OtherCase});
        }
        if (kindOf(file) == Kind::Sound) {
            cases.push_back({file, Damage::OtherCodec});
        }
    }
    return cases;
}

std::string caseName(const testing::TestParamInfo<DamageCase>& info)
{
    static const char* const damages[] = {"Removed", "CutInHalf", "Emptied",   "Garbage",   "Fifo",
                                          "Giant",   "Oversized", "OtherCase", "OtherCodec"};
    std::string name = info.param.file + "_" + damages[static_cast<int>(info.param.damage)];
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// The fake video source never reads a file's bytes (it only needs the file to be
// there): a damaged video is scripted as what FFmpeg's source makes of it, a file
// it refuses as of no known format, or, cut in half, a video of half the length. A
// FIFO is no file to read at all, to either backend.
void damageVideo(Damage damage, test::GameDriverOptions& options)
{
    if (damage == Damage::CutInHalf) {
        options.video.durationSeconds /= 2.0;
    } else if (damage != Damage::Removed && damage != Damage::Fifo) {
        options.video.openResult = platform::VFW_E_INVALID_FILE_FORMAT;
    }
}

// The sound as a WAV file of another codec (the format tag of IMA ADPCM), which the
// fake decoder reads to the sound the file held.
void otherCodec(const std::string& whole, test::GameDriverOptions& options, std::string& bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(whole.data());
    const std::optional<platform::audio::PcmSound> sound = platform::audio::parseWave({data, whole.size()});
    const std::size_t format = whole.find("fmt ");
    ASSERT_TRUE(sound.has_value());
    ASSERT_NE(format, std::string::npos);
    bytes = whole;
    bytes[format + 8] = 0x11;
    bytes[format + 9] = 0;
    options.decodedWaves[bytes] = *sound;
}

test::GameDriverOptions optionsFor(const DamageCase& c)
{
    test::GameDriverOptions options;
    options.startAtTitle = true;
    options.modelTextures = true;
    const std::string whole = readBytes(MEDIA / c.file);
    switch (c.damage) {
    case Damage::Removed:
        options.missingFiles.insert(c.file);
        break;
    case Damage::CutInHalf:
        options.replacedFiles[c.file] = whole.substr(0, whole.size() / 2);
        break;
    case Damage::Emptied:
        options.replacedFiles[c.file] = "";
        break;
    case Damage::Garbage:
        options.replacedFiles[c.file] = test::garbageBytes(whole.size());
        break;
    case Damage::Oversized:
        options.replacedFiles[c.file] = OVERSIZED_PICTURE;
        options.pictureHeaders[OVERSIZED_PICTURE] = {16384, 16384};
        break;
    case Damage::OtherCodec:
        otherCodec(whole, options, options.replacedFiles[c.file]);
        break;
    case Damage::OtherCase:
        options.renamedFiles[c.file] = upperCase(fs::path(c.file).stem().string()) + fs::path(c.file).extension().string();
        break;
    case Damage::Fifo:
        options.fifoFiles.insert(c.file);
        break;
    case Damage::Giant:
        options.giantFiles.insert(c.file);
        break;
    }
    if (kindOf(c.file) == Kind::Video) {
        damageVideo(c.damage, options);
    }
    return options;
}

std::string stem(const std::string& file)
{
    return fs::path(file).stem().string();
}

Mesh* meshNamed(Game& game, const std::string& name)
{
    const std::pair<const char*, Mesh*> meshes[] = {
        {"obj1", game.obj1Mesh.get()},       {"beam", game.beamMesh.get()},       {"crash_1", game.crash1Mesh.get()},
        {"crash_2", game.crash2Mesh.get()},  {"obj2", game.obj2Mesh.get()},       {"big1", game.big1Mesh.get()},
        {"obj3", game.obj3Mesh.get()},       {"obj4", game.obj4Mesh.get()},       {"item1", game.item1Mesh.get()},
        {"item2", game.item2Mesh.get()},     {"effect1", game.effect1Mesh.get()}, {"bg1", game.bg1Mesh.get()},
        {"ship", game.shipMesh.get()},       {"shot", game.shotMesh.get()},       {"obj5", game.obj5Mesh.get()},
        {"obj6", game.obj6Mesh.get()},       {"bomb1", game.bomb1Mesh.get()},     {"bomb2", game.bomb2Mesh.get()},
        {"bomb3", game.bomb3Mesh.get()},     {"bomb4", game.bomb4Mesh.get()},     {"bomb5", game.bomb5Mesh.get()},
        {"bullet1", game.bulletMeshes[0].get()}, {"bullet2", game.bulletMeshes[1].get()},
        {"needle1", game.needleMeshes[0].get()}, {"needle2", game.needleMeshes[1].get()},
    };
    for (const auto& [meshName, mesh] : meshes) {
        if (name == meshName) {
            return mesh;
        }
    }
    return nullptr;
}

Texture* pictureNamed(Game& game, const std::string& name)
{
    if (name == "title") {
        return game.titleTexture.get();
    }
    if (name == "ship") {
        return game.shipTexture.get();
    }
    if (name == "bomb") {
        return game.bombTexture.get();
    }
    return name == "a" ? game.aTexture.get() : nullptr;
}

std::vector<SoundEffect*> soundsNamed(Game& game, const std::string& name)
{
    const std::pair<const char*, SoundEffect*> sounds[] = {
        {"shot", game.shotSound.get()},        {"laser", game.laserSound.get()},   {"bom1", game.bom1Sound.get()},
        {"crash", game.crashSound.get()},      {"boss_out", game.bossOutSound.get()}, {"cap", game.capSound1.get()},
        {"cap", game.capSound2.get()},         {"bomb", game.bombSound1.get()},    {"bomb", game.bombSound2.get()},
        {"kasuri", game.kasuriSound.get()},    {"voice_option", game.voiceOptionSound.get()},
    };
    std::vector<SoundEffect*> found;
    for (const auto& [soundName, sound] : sounds) {
        if (name == soundName) {
            found.push_back(sound);
        }
    }
    return found;
}

// Draws in one scene, and counts what reached the device: model draws, and screen
// quads that cover any area (with and without a texture bound).
struct DrawCount {
    int models = 0;
    int quads = 0;
    int texturedQuads = 0;
};

template <typename Draw>
DrawCount countDraws(test::GameDriver& driver, Draw draw)
{
    driver.device().clearLog();
    driver.game().graphics->beginScene();
    draw();
    driver.game().graphics->endScene();
    DrawCount count;
    for (const auto& record : driver.device().draws()) {
        if (!record.screenSpace) {
            count.models += record.indexCount > 0 ? 1 : 0;
            continue;
        }
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const auto& v : record.vertices) {
            left = std::min(left, v.x), right = std::max(right, v.x);
            top = std::min(top, v.y), bottom = std::max(bottom, v.y);
        }
        if (right > left && bottom > top) {
            ++count.quads;
            count.texturedQuads += record.state.stages[0].texture != nullptr ? 1 : 0;
        }
    }
    driver.device().clearLog();
    return count;
}

void drawMesh(Mesh& mesh)
{
    mesh.drawAt(0.0f, -400.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0, 1.0f, false);
}

// What the child looks at before the play: the damaged asset as loaded, drawn once.
void lookAtAsset(const DamageCase& c, test::GameDriver& driver, PlayReport& report)
{
    Game& game = driver.game();
    report.set("oversizedDecodes", platform::fake::fakeImageCodec().headerOnlyDecodeCount);
    switch (kindOf(c.file)) {
    case Kind::Model: {
        Mesh* mesh = meshNamed(game, stem(c.file));
        report.set("known", mesh != nullptr ? 1 : 0);
        if (mesh != nullptr) {
            report.set("materials", mesh->getMaterialCount());
            report.set("modelDraws", countDraws(driver, [&] { drawMesh(*mesh); }).models);
        }
        break;
    }
    case Kind::ModelTexture:
        // bg1.x names bg1.png; the model is drawn with its material only.
        report.set("known", stem(c.file) == "bg1" ? 1 : 0);
        report.set("materials", game.bg1Mesh->getMaterialCount());
        report.set("modelTexture", game.bg1Mesh->firstTexture() != nullptr ? 1 : 0);
        report.set("modelDraws", countDraws(driver, [&] { drawMesh(*game.bg1Mesh); }).models);
        break;
    case Kind::Picture: {
        Texture* picture = pictureNamed(game, stem(c.file));
        report.set("known", picture != nullptr ? 1 : 0);
        if (picture != nullptr) {
            report.set("texture", picture->getTexture() != nullptr ? 1 : 0);
            report.set("quads", countDraws(driver, [&] { picture->drawAt(0.0f, 0.0f, 0xFFFFFFFFu); }).quads);
        }
        break;
    }
    case Kind::Font: {
        report.set("known", stem(c.file) == "fonts" ? 1 : 0);
        report.set("texture", game.font->getTexture()->getTexture() != nullptr ? 1 : 0);
        const DrawCount text = countDraws(driver, [&] { game.font->drawText("SCORE 0123", 8.0f, 8.0f, 0xFFFFFFFFu); });
        report.set("quads", text.quads);
        report.set("texturedQuads", text.texturedQuads);
        break;
    }
    case Kind::Sound: {
        const auto sounds = soundsNamed(game, stem(c.file));
        report.set("known", sounds.empty() ? 0 : 1);
        int loaded = 0;
        for (SoundEffect* sound : sounds) {
            loaded += sound->getSegment() != nullptr ? 1 : 0;
        }
        report.set("segments", loaded);
        break;
    }
    default:
        report.set("known", 1);
        break;
    }
}

int tuneIndex(const std::string& name)
{
    for (int i = 0; i < MUSIC_COUNT; ++i) {
        if (name == MUSIC_NAMES[i]) {
            return i;
        }
    }
    return -1;
}

// After the minute: a damaged tune started by hand, and heard for two seconds.
void listenToTune(const DamageCase& c, test::GameDriver& driver, test::ScriptedMinute& minute, PlayReport& report)
{
    if (kindOf(c.file) != Kind::Music) {
        return;
    }
    const int index = tuneIndex(stem(c.file));
    report.set("known", index >= 0 ? 1 : 0);
    if (index >= 0) {
        driver.game().playMusic(index);
        report.set("tuneNoteOns", minute.listen(120));
    }
}

class DamagedData : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedData, TheGamePlaysAMinuteAndExitsCleanly)
{
    const DamageCase c = GetParam();
    test::ChildPlay play;
    play.options = optionsFor(c);
    play.atStart = [&](test::GameDriver& driver, PlayReport& report) { lookAtAsset(c, driver, report); };
    play.beforeExit = [&](test::GameDriver& driver, test::ScriptedMinute& minute, PlayReport& report) {
        listenToTune(c, driver, minute, report);
    };
    PlayReport report;
    const test::ChildOutcome outcome = play.run(report);

    ASSERT_TRUE(outcome.cleanExit()) << outcome.describe();
    ASSERT_EQ(report.number("exited"), 1);
    SCOPED_TRACE(report.encode());
    EXPECT_EQ(report.number("known"), 1) << "no asset of the game is read from " << c.file;
    EXPECT_EQ(report.number("ticks"), test::ScriptedMinute::TICKS);
    EXPECT_EQ(report.number("shipSeen"), 1);
    EXPECT_GT(report.number("mostShots"), 0);
    EXPECT_EQ(report.text("optionFile"), "HighScore=" + report.text("highScore") + "\r\n");

    const bool cut = c.damage == Damage::CutInHalf;
    // A picture the device cannot hold is refused from its header, never decoded.
    EXPECT_EQ(report.number("oversizedDecodes"), 0);
    switch (kindOf(c.file)) {
    case Kind::Model:
        EXPECT_EQ(report.number("materials"), 0);
        EXPECT_EQ(report.number("modelDraws"), 0);
        break;
    case Kind::ModelTexture:
        EXPECT_GT(report.number("materials"), 0);
        // Found under its name in other letter case, as a file system that ignores case would.
        EXPECT_EQ(report.number("modelTexture"), c.damage == Damage::OtherCase ? 1 : 0);
        EXPECT_GT(report.number("modelDraws"), 0); // in its material's colours
        break;
    case Kind::Picture:
        EXPECT_EQ(report.number("texture"), 0);
        EXPECT_EQ(report.number("quads"), 0);
        break;
    case Kind::Font:
        EXPECT_EQ(report.number("texture"), 0);
        // The glyph quads are still drawn, with no texture.
        EXPECT_GT(report.number("quads"), 0);
        EXPECT_EQ(report.number("texturedQuads"), 0);
        break;
    case Kind::Sound:
        // A cut file keeps the samples before the cut; one in another codec plays whole.
        EXPECT_EQ(report.number("segments") > 0, cut || c.damage == Damage::OtherCodec);
        break;
    case Kind::Music:
        // A track cut short is a damaged file: the tune is refused whole.
        EXPECT_EQ(report.number("tuneNoteOns"), 0);
        if (stem(c.file) == MUSIC_NAMES[0]) {
            EXPECT_EQ(report.number("noteOns"), 0); // the stage's own tune
        }
        break;
    case Kind::Script:
        // A cut script keeps the lines before the cut: the first minute's enemies, and
        // the tune it starts.
        EXPECT_EQ(report.number("mostEnemies") > 0, cut);
        EXPECT_EQ(report.number("noteOns") > 0, cut);
        break;
    case Kind::Video:
        EXPECT_EQ(report.number("videoTexture"), cut ? 1 : 0);
        EXPECT_EQ(report.number("messageBoxes"), cut ? 0 : 1);
        break;
    }
    // Whatever else is lost, the rest plays as ever: the stage's enemies and its tune.
    if (kindOf(c.file) != Kind::Script) {
        EXPECT_GT(report.number("mostEnemies"), 0);
    }
    if (kindOf(c.file) != Kind::Music && kindOf(c.file) != Kind::Script) {
        EXPECT_GT(report.number("noteOns"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedData, testing::ValuesIn(allCases()), caseName);

} // namespace
