// The program's one Application and the owner of the play state: every asset, the
// eleven object pools, the score counters, lives, boss gauge and timer, the pause and
// halt flags and the stage script. Game objects reach it through gameInstance.
#pragma once

#include "framework/app/Application.h"
#include "framework/drawing/BitmapFont.h"
#include "framework/drawing/Mesh.h"
#include "framework/drawing/Texture.h"
#include "framework/music/MusicPlayer.h"
#include "framework/pool/ObjectPool.h"
#include "framework/random/MersenneTwister.h"
#include "framework/sound/SoundEffect.h"
#include "framework/sound/SoundPlayer.h"
#include "gameplay/score/DigitString.h"
#include "platform/window/BeforeDisplayLossExit.h"

#include <array>
#include <memory>
#include <string>

class PlayerShip;
class StageScript;

// A bullet pair or the needle pair: entry 0 and 1, picked by a bullet's colour.
using MeshPair = std::array<std::unique_ptr<Mesh>, 2>;

// The tunes by index; the file is "Media/Music/" + name + ".mid".
inline constexpr int MUSIC_COUNT = 8;
extern const char* const MUSIC_NAMES[MUSIC_COUNT];

class Game : public Application {
public:
    // Builds the whole game: window, assets, pools, counters, high score, stage script.
    Game();
    // Saves the high score, stops the background video and releases every asset.
    ~Game() override;

    void update() override;
    void render() override;
    void restoreDeviceObjects() override;

    // Updates every object of the pool; one whose update returns false is deleted at once.
    void updateList(ObjectPool* pool);
    // Draws every object of the pool, oldest first.
    void drawList(ObjectPool* pool);

    // A new play from the title menu; the argument is not used.
    void startGame(int unused);
    // Carries on after a game over; only the continue screen calls it.
    void continueGame();

    PlayerShip* getPlayer() const { return player; }
    void setPlayer(PlayerShip* ship) { player = ship; }
    int getLives() const { return lives; }
    void loseLife() { --lives; }
    void setBossGauge(float fill) { bossGauge = fill; }
    void setBossTimer(int ticks) { bossTimer = ticks; }
    int getBossTimer() const { return bossTimer; }
    // Pauses or resumes the play pools and the music together.
    void setPaused(bool pause);
    bool isPaused() const { return playPaused; }
    void requestReturnToTitle() { returnToTitle = true; }
    void setEnemyUpdateDivisor(int divisor) { enemyUpdateDivisor = divisor; }
    int getEnemyUpdateDivisor() const { return enemyUpdateDivisor; }
    void setBlastActive(bool active) { blastActive = active; }
    void setTitleItem(int item) { titleItem = item; }
    int getTitleItem() const { return titleItem; }
    // Always 0: every enemy fire rule is a formula of it.
    float difficultyRank() const { return 0.0f; }
    // A draw in [0, 1].
    float random01();
    // A draw in [-0.5, 0.5].
    float randomSigned();

    // Adds to the score; the high score follows once the score has passed it.
    void addScore(int points);
    // Whether score and high score hold the same digits.
    bool isNewHighScore() const;

    std::unique_ptr<Mesh> loadMesh(const std::string& name);
    std::unique_ptr<Texture> loadTexture(const std::string& name);
    std::unique_ptr<BitmapFont> loadFont(const std::string& name, const std::string& charset);
    // The effect, downloaded into the sound player when its file loaded.
    std::unique_ptr<SoundEffect> loadSound(const std::string& name);
    void playSound(SoundEffect* effect);
    // Starts tune index (0 to 7) from its beginning at full volume.
    void playMusic(int index);
    void stopMusic();
    void pauseMusic(bool pause);
    void setMusicVolume(float volume);
    bool isMusicFinished();

    // The full path of a music file by index.
    std::string musicPath(int index) const;
    // The high-score file's full path.
    std::string optionFilePath() const;
    // Saves the high score as the exit does (never lowering the stored one); safe to
    // call again, and from any way the program ends that can still save. False when
    // nothing was written.
    bool saveHighScore() const;

    MersenneTwister random;
    std::unique_ptr<DigitString> score;
    std::unique_ptr<DigitString> highScore;
    // The save when the display goes away and the program ends without the exit's.
    std::unique_ptr<platform::window::BeforeDisplayLossExit> saveBeforeDisplayLossExit;
    int lives = 3;
    int continuesUsed = 0;
    PlayerShip* player = nullptr;
    bool playPaused = false;
    bool returnToTitle = false;
    float bossGauge = 0.0f;
    int bossTimer = -1;
    bool halted = false;
    bool toggleButtonsHeld = false;
    int frameCount = 0;
    int enemyUpdateDivisor = 1;
    bool blastActive = false;
    int titleItem = 0;

    std::unique_ptr<BitmapFont> font;
    std::unique_ptr<Texture> titleTexture;
    std::unique_ptr<Texture> shipTexture;
    std::unique_ptr<Texture> bombTexture;
    std::unique_ptr<Texture> aTexture;

    std::unique_ptr<Mesh> obj1Mesh;
    std::unique_ptr<Mesh> beamMesh;
    std::unique_ptr<Mesh> crash1Mesh;
    std::unique_ptr<Mesh> crash2Mesh;
    std::unique_ptr<Mesh> obj2Mesh;
    std::unique_ptr<Mesh> obj5Mesh;
    std::unique_ptr<Mesh> big1Mesh;
    std::unique_ptr<Mesh> obj3Mesh;
    std::unique_ptr<Mesh> obj4Mesh;
    std::unique_ptr<Mesh> item1Mesh;
    std::unique_ptr<Mesh> item2Mesh;
    std::unique_ptr<Mesh> effect1Mesh;
    std::unique_ptr<Mesh> bg1Mesh;
    std::unique_ptr<Mesh> shipMesh;
    std::unique_ptr<Mesh> shotMesh;
    std::unique_ptr<Mesh> obj6Mesh;
    std::unique_ptr<Mesh> bomb1Mesh;
    std::unique_ptr<Mesh> bomb2Mesh;
    std::unique_ptr<Mesh> bomb3Mesh;
    std::unique_ptr<Mesh> bomb4Mesh;
    std::unique_ptr<Mesh> bomb5Mesh;
    MeshPair bulletMeshes;
    MeshPair needleMeshes;

    std::unique_ptr<SoundPlayer> soundPlayer;
    std::unique_ptr<SoundEffect> shotSound;
    std::unique_ptr<SoundEffect> laserSound;
    std::unique_ptr<SoundEffect> bom1Sound;
    std::unique_ptr<SoundEffect> crashSound;
    std::unique_ptr<SoundEffect> bossOutSound;
    std::unique_ptr<SoundEffect> capSound1;
    std::unique_ptr<SoundEffect> capSound2;
    std::unique_ptr<SoundEffect> bombSound1;
    std::unique_ptr<SoundEffect> bombSound2;
    std::unique_ptr<SoundEffect> kasuriSound;
    std::unique_ptr<SoundEffect> voiceOptionSound;
    std::unique_ptr<MusicPlayer> musicPlayer;

    std::unique_ptr<ObjectPool> backgroundPool;
    std::unique_ptr<ObjectPool> laserPool;
    std::unique_ptr<ObjectPool> bombPool;
    std::unique_ptr<ObjectPool> bulletPool;
    std::unique_ptr<ObjectPool> effectPool;
    std::unique_ptr<ObjectPool> enemyPool;
    std::unique_ptr<ObjectPool> itemPool;
    std::unique_ptr<ObjectPool> playerPool;
    std::unique_ptr<ObjectPool> shotPool;
    std::unique_ptr<ObjectPool> screenPool;
    std::unique_ptr<ObjectPool> popupPool;

    std::unique_ptr<StageScript> stageScript;

private:
    void loadTextures();
    void openBackgroundVideo();
    void loadMeshes();
    void loadSounds();
    void createPools();
    void updateMusicAndVideo();
    void readToggleButtons();
    void updatePlayPools();
    void carryOutReturnToTitle();
    void drawBossGauge();
    void drawHeadsUpDisplay();
    void releaseEverything();
};

// The one Game, set by the entry right after the constructor returns.
extern Game* gameInstance;
// 1 while the title menu's video-sound setting is on: the music then stays silent.
extern int videoSoundOn;
// 1 while the game-clear screen's ending tune plays, which the video sound does not silence.
extern int endingMusicPlaying;
