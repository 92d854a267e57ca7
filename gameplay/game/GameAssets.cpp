// Building and tearing down the Game: the assets from the Media folder in their fixed
// order, the pools, the counters, the high score and the stage script; and the thin
// music and sound operations every game class plays through.
#include "gameplay/game/Edition.h"
#include "gameplay/game/Game.h"
#include "gameplay/game/PoolSlotSizes.h"
#include "gameplay/score/HighScoreFile.h"
#include "gameplay/stage/StageScript.h"
#include "platform/Service.h"
#include "platform/com/Com.h"
#include "platform/window/WindowSystem.h"
#include "video/VideoTexture.h"

// Builds the whole Game in its constructor, step by step, and takes it apart again in
// releaseEverything, which the destructor calls after saving the high score. The loaders turn a
// bare name into a path under programDir and hand back an owning pointer that a Game field keeps.
// Later steps rest on earlier ones: sounds need the sound player, and the high score must exist
// before it is read or saved. The music and sound calls at the end pass straight to the players
// made here, so they need a fully built Game.
const char* const MUSIC_NAMES[MUSIC_COUNT] = {"zu_disky", "zu_megami(or)", "zu_disky", "zu_disky",
                                              "zu_bossbattle1", "zu_disky", "zu_disky", "zu_disky"};

namespace {

constexpr const char* FONT_CHARSET = "0123456789@?{}ABCDEFGHIJKLMNOPQRSTUVWXYZ=.";
// The default video is looked for under the directory the program starts from.
constexpr char16_t DEFAULT_VIDEO[] = u"Media/video2.wmv";

} // namespace

// gameInstance is set only after this constructor returns, so nothing called from here may reach
// the Game through it; the loaders use the members directly.
Game::Game() : Application("Valmoret", 1, false, 0)
{
    confirmQuit = false;
    platform::Service<platform::window::WindowSystem>::get().showCursor(false);
    loadTextures();
    // Paired with the uninitialize that ends releaseEverything; the video, sound and music objects
    // are created and destroyed between the two.
    platform::com::initialize();
    openBackgroundVideo();
    loadMeshes();
    font = loadFont("fonts.png", FONT_CHARSET);
    // Must come before loadSounds, because loadSound downloads each effect into this player.
    soundPlayer = std::make_unique<SoundPlayer>(false, 1);
    loadSounds();
    musicPlayer = std::make_unique<MusicPlayer>();
    musicPlayer->setVolume(1.0f);
    createPools();
    score = std::make_unique<DigitString>(12);
    highScore = std::make_unique<DigitString>(12);
    highscore::load(optionFilePath(), *highScore);
    // The callback holds this and reads highScore. The field is declared after highScore, so it is
    // destroyed first and the callback never outlives the digits it saves.
    saveBeforeDisplayLossExit =
        std::make_unique<platform::window::BeforeDisplayLossExit>([this] { saveHighScore(); });
    stageScript = std::make_unique<StageScript>(programDir + "Media/" + edition::SCRIPT_FILE);
}

void Game::loadTextures()
{
    titleTexture = loadTexture("title.png");
    shipTexture = loadTexture("ship.png");
    bombTexture = loadTexture("bomb.png");
    aTexture = loadTexture("a.png");
}

void Game::openBackgroundVideo()
{
    // A raw pointer owned by the Game: the destructor stops the video, and releaseEverything
    // deletes it.
    backgroundVideo = new VideoTexture();
    backgroundVideo->open(graphics->device(), DEFAULT_VIDEO, false);
    backgroundVideo->getTexture(backgroundVideoTexture);
}

// Loaded in this order, which is not quite the fields' order: obj5 comes late.
void Game::loadMeshes()
{
    obj1Mesh = loadMesh("obj1");
    beamMesh = loadMesh("beam");
    crash1Mesh = loadMesh("crash_1");
    crash2Mesh = loadMesh("crash_2");
    obj2Mesh = loadMesh("obj2");
    big1Mesh = loadMesh("big1");
    obj3Mesh = loadMesh("obj3");
    obj4Mesh = loadMesh("obj4");
    item1Mesh = loadMesh("item1");
    item2Mesh = loadMesh("item2");
    effect1Mesh = loadMesh("effect1");
    bg1Mesh = loadMesh("bg1");
    shipMesh = loadMesh("ship");
    shotMesh = loadMesh("shot");
    obj5Mesh = loadMesh("obj5");
    obj6Mesh = loadMesh("obj6");
    bomb1Mesh = loadMesh("bomb1");
    bomb2Mesh = loadMesh("bomb2");
    bomb3Mesh = loadMesh("bomb3");
    bomb4Mesh = loadMesh("bomb4");
    bomb5Mesh = loadMesh("bomb5");
    bulletMeshes[0] = loadMesh("bullet1");
    bulletMeshes[1] = loadMesh("bullet2");
    needleMeshes[0] = loadMesh("needle1");
    needleMeshes[1] = loadMesh("needle2");
}

void Game::loadSounds()
{
    shotSound = loadSound("shot.wav");
    laserSound = loadSound("laser.wav");
    bom1Sound = loadSound("bom1.wav");
    crashSound = loadSound("crash.wav");
    bossOutSound = loadSound("boss_out.wav");
    // The same file is loaded twice, here and for the bomb sound, giving two separate effects that
    // are downloaded and released on their own.
    capSound1 = loadSound("cap.wav");
    capSound2 = loadSound("cap.wav");
    bombSound1 = loadSound("bomb.wav");
    bombSound2 = loadSound("bomb.wav");
    kasuriSound = loadSound("kasuri.wav");
    voiceOptionSound = loadSound("voice_option.wav");
}

void Game::createPools()
{
    using namespace poolslots;
    // The first argument comes from the pool's class list in PoolSlotSizes.h, so a new pooled
    // class must join its family's list or its size is not counted.
    backgroundPool = std::make_unique<ObjectPool>(BACKGROUND_SLOT_SIZE, 2);
    laserPool = std::make_unique<ObjectPool>(LASER_SLOT_SIZE, 100);
    bombPool = std::make_unique<ObjectPool>(BOMB_SLOT_SIZE, 2);
    bulletPool = std::make_unique<ObjectPool>(BULLET_SLOT_SIZE, 2000);
    effectPool = std::make_unique<ObjectPool>(EFFECT_SLOT_SIZE, 2000);
    enemyPool = std::make_unique<ObjectPool>(ENEMY_SLOT_SIZE, 500);
    itemPool = std::make_unique<ObjectPool>(ITEM_SLOT_SIZE, 2000);
    playerPool = std::make_unique<ObjectPool>(PLAYER_SLOT_SIZE, 2);
    shotPool = std::make_unique<ObjectPool>(SHOT_SLOT_SIZE, 100);
    screenPool = std::make_unique<ObjectPool>(SCREEN_SLOT_SIZE, 10);
    popupPool = std::make_unique<ObjectPool>(POPUP_SLOT_SIZE, 2000);
}

Game::~Game()
{
    saveHighScore();
    if (backgroundVideo != nullptr) {
        backgroundVideo->stop();
    }
    releaseEverything();
}

// GL objects need their context when they go, so every asset and the video texture
// are released here, before the Application part deletes Graphics. The pooled
// objects go first: their destructors may still reach the Game.
void Game::releaseEverything()
{
    // This empties the pools but keeps them; the pool objects themselves go later with the other
    // members. A new pool has to be added to this list.
    for (ObjectPool* pool : {backgroundPool.get(), laserPool.get(), bombPool.get(), bulletPool.get(),
                             effectPool.get(), enemyPool.get(), itemPool.get(), playerPool.get(), shotPool.get(),
                             screenPool.get(), popupPool.get()}) {
        pool->destroyAll();
    }
    // The ship lived in playerPool and has just been destroyed, so the pointer would dangle.
    player = nullptr;
    if (backgroundVideoTexture != nullptr) {
        backgroundVideoTexture->release();
        backgroundVideoTexture = nullptr;
    }
    delete backgroundVideo;
    backgroundVideo = nullptr;
    stageScript.reset();
    musicPlayer.reset();
    // The list holds addresses because a unique_ptr cannot be copied, so reset acts on the fields
    // themselves. An effect left out would outlive the sound player reset below.
    for (auto* sound : {&shotSound, &laserSound, &bom1Sound, &crashSound, &bossOutSound, &capSound1, &capSound2,
                        &bombSound1, &bombSound2, &kasuriSound, &voiceOptionSound}) {
        sound->reset();
    }
    soundPlayer.reset();
    font.reset();
    for (auto* mesh : {&obj1Mesh, &beamMesh, &crash1Mesh, &crash2Mesh, &obj2Mesh, &obj5Mesh, &big1Mesh, &obj3Mesh,
                       &obj4Mesh, &item1Mesh, &item2Mesh, &effect1Mesh, &bg1Mesh, &shipMesh, &shotMesh, &obj6Mesh,
                       &bomb1Mesh, &bomb2Mesh, &bomb3Mesh, &bomb4Mesh, &bomb5Mesh, &bulletMeshes[0], &bulletMeshes[1],
                       &needleMeshes[0], &needleMeshes[1]}) {
        mesh->reset();
    }
    for (auto* texture : {&titleTexture, &shipTexture, &bombTexture, &aTexture}) {
        texture->reset();
    }
    platform::com::uninitialize();
}

std::unique_ptr<Mesh> Game::loadMesh(const std::string& name)
{
    // The name comes without its extension, unlike textures and sounds: "obj1" gives
    // "Media/Model/obj1.x" after programDir. No separator is added, so programDir has to bring its
    // own.
    return std::make_unique<Mesh>(graphics->device(), programDir + "Media/Model/" + name + ".x");
}

std::unique_ptr<Texture> Game::loadTexture(const std::string& name)
{
    return std::make_unique<Texture>(graphics->device(), programDir + "Media/Texture/" + name);
}

std::unique_ptr<BitmapFont> Game::loadFont(const std::string& name, const std::string& charset)
{
    // Only the image and charset vary; the numbers are fixed here, so every font loaded this way
    // shares them.
    return std::make_unique<BitmapFont>(graphics->device(), programDir + "Media/Font/" + name, nullptr, charset,
                                        1.0f / 32.0f, 1.0f / 7.0f, 8.0f, 8.0f, 2.0f, 2.0f);
}

std::unique_ptr<SoundEffect> Game::loadSound(const std::string& name)
{
    auto effect = std::make_unique<SoundEffect>(programDir + "Media/Sound/" + name);
    // An effect without a segment skips the download but is still returned, so the caller's field
    // is never null.
    if (effect->getSegment() != nullptr) {
        soundPlayer->download(*effect);
    }
    return effect;
}

void Game::playSound(SoundEffect* effect)
{
    // The effect is dereferenced unchecked, so callers must pass a loaded field, not null.
    soundPlayer->play(*effect);
}

std::string Game::musicPath(int index) const
{
    // The index is not checked and must be 0 to 7. For example, 4 gives
    // "Media/Music/zu_bossbattle1.mid", while 0, 2, 3, 5, 6 and 7 all name the same file.
    return programDir + "Media/Music/" + MUSIC_NAMES[index] + ".mid";
}

std::string Game::optionFilePath() const
{
    return programDir + "Media/option.ini";
}

bool Game::saveHighScore() const
{
    return highscore::save(optionFilePath(), *highScore);
}

void Game::playMusic(int index)
{
    musicPlayer->open(musicPath(index));
    // Undoes whatever setMusicVolume left behind, so a tune started after a lowered volume is
    // heard in full.
    musicPlayer->setVolume(1.0f);
    musicPlayer->run();
}

void Game::stopMusic()
{
    musicPlayer->stop();
}

void Game::pauseMusic(bool pause)
{
    if (pause) {
        musicPlayer->pause();
    } else {
        // Resumes without open, so the tune stays the one playMusic opened last.
        musicPlayer->run();
    }
}

void Game::setMusicVolume(float volume)
{
    musicPlayer->setVolume(volume);
}

bool Game::isMusicFinished()
{
    return musicPlayer->isComplete();
}
