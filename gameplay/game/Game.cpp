// The Game's tick and frame: music and video housekeeping, the pads, the pools in
// their fixed orders, the heads-up display, and the starts and ends of a play.
#include "gameplay/game/Game.h"

#include "framework/drawing/ScreenQuad.h"
#include "framework/pool/PoolIterator.h"
#include "gameplay/background/ScrollingBackground.h"
#include "gameplay/game/Edition.h"
#include "gameplay/objects/GameObject.h"
#include "gameplay/player/PlayerShipEntering.h"
#include "gameplay/screens/GetReadyScreen.h"
#include "gameplay/screens/TitleScreen.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gfx/Math.h"
#include "video/VideoTexture.h"

namespace gfx = platform::gfx;

// Runs one tick in update and one frame in render, both by walking the object pools. Objects are
// created with a plain new and end by returning false from their update, which makes updateList
// delete them. Requests such as a pause or a return to the title only set flags, which update acts
// on at fixed points of the tick. startGame and continueGame reset the counters that the heads-up
// display and the play pools read.
Game* gameInstance = nullptr;
int videoSoundOn = 0;
int endingMusicPlaying = 0;

void Game::update()
{
    updateMusicAndVideo();
    input->poll();
    // Read before the halt test, so the button that halted the game can also release it. Music and
    // video carry on during a halt.
    readToggleButtons();
    if (halted) {
        return;
    }
    if (!playPaused) {
        updatePlayPools();
    }
    // Outside the pause test: screens keep running while the play pools stand still.
    updateList(screenPool.get());
    // Left until the walks above are over, because it destroys every pool's objects, including the
    // ones a walk would still be visiting.
    if (returnToTitle) {
        carryOutReturnToTitle();
    }
}

void Game::updateMusicAndVideo()
{
    // Checked on every tick, so music started elsewhere falls silent again on the next one.
    // Otherwise a tune that has ended is rewound and loops.
    if (videoSoundOn == 1 && endingMusicPlaying == 0) {
        musicPlayer->stop();
    } else if (musicPlayer->isComplete()) {
        musicPlayer->seek(0.0f);
        musicPlayer->run();
    }
    if (backgroundVideo != nullptr && backgroundVideo->currentPosition() >= backgroundVideo->stopTime()) {
        backgroundVideo->stop();
        backgroundVideo->setPosition(0.0);
        backgroundVideo->run();
    }
}

// One held flag serves both toggles: while either button is down, neither flips.
void Game::readToggleButtons()
{
    const PadState& pad = input->padState(0);
    if (!toggleButtonsHeld) {
        if (pad.buttons[3]) {
            halted = !halted;
        }
        if (pad.buttons[4]) {
            catchUp = !catchUp;
        }
    }
    // Remembering the button state makes a press count once: held for 30 ticks, button 3 flips
    // halted on the first tick only.
    toggleButtonsHeld = pad.buttons[3] || pad.buttons[4];
}

void Game::updatePlayPools()
{
    // Slows bullets and enemies alone: divisor 1 runs them on every tick, 2 on even frame counts
    // only. Zero or less freezes them, and testing that first also avoids a division by zero.
    if (enemyUpdateDivisor > 0 && frameCount % enemyUpdateDivisor == 0) {
        updateList(bulletPool.get());
        updateList(enemyPool.get());
    }
    for (ObjectPool* pool : {backgroundPool.get(), laserPool.get(), bombPool.get(), effectPool.get(), itemPool.get(),
                             playerPool.get(), shotPool.get(), popupPool.get()}) {
        updateList(pool);
    }
    // Counts play ticks only, so it stands still during a pause or a halt.
    ++frameCount;
}

void Game::carryOutReturnToTitle()
{
    stopMusic();
    for (ObjectPool* pool : {backgroundPool.get(), laserPool.get(), bombPool.get(), bulletPool.get(),
                             effectPool.get(), enemyPool.get(), itemPool.get(), playerPool.get(), shotPool.get(),
                             screenPool.get(), popupPool.get()}) {
        pool->destroyAll();
    }
    // The ship went with its pool, so the pointer has to be cleared before anyone calls getPlayer.
    player = nullptr;
    setBossGauge(0.0f);
    // Made after the pools are emptied, or destroyAll would take the new screen as well.
    new TitleScreen();
    returnToTitle = false;
}

void Game::updateList(ObjectPool* pool)
{
    PoolIterator walk(pool);
    while (walk.hasNext()) {
        // The cast is unchecked: a pool may hold nothing but GameObjects.
        auto* object = static_cast<GameObject*>(walk.next());
        if (!object->update()) {
            walk.eraseCurrent();
        }
    }
}

void Game::drawList(ObjectPool* pool)
{
    PoolIterator walk(pool);
    while (walk.hasNext()) {
        static_cast<GameObject*>(walk.next())->draw();
    }
}

void Game::render()
{
    gfx::Device* device = graphics->device();
    device->setViewport({0, 0, static_cast<std::uint32_t>(graphics->width()),
                         static_cast<std::uint32_t>(graphics->height()), 0.0f, 1.0f});
    graphics->clear(0);
    // Not the update order. Blending mixes with what is already drawn, so translucent parts show
    // the pools before them, and screens come last, over the field.
    for (ObjectPool* pool : {backgroundPool.get(), bombPool.get(), effectPool.get(), shotPool.get(), laserPool.get(),
                             playerPool.get(), itemPool.get(), enemyPool.get(), bulletPool.get(), popupPool.get(),
                             screenPool.get()}) {
        drawList(pool);
    }
    drawBossGauge();
    drawHeadsUpDisplay();
}

// The gauge's full width is the back-buffer height, as the game has always drawn it.
void Game::drawBossGauge()
{
    // At a height of 480 a gauge of 0.5 gives a bar 240 wide; at 0 nothing shows.
    const float width = static_cast<float>(graphics->height()) * bossGauge;
    drawRect(graphics->device(), 2.0f, 10.0f, width, 4.0f, 0x80404040u);
    drawRect(graphics->device(), 0.0f, 8.0f, width, 4.0f, 0xFFFF0000u);
}

void Game::drawHeadsUpDisplay()
{
    font->drawTextShadow("1P", 0.0f, 0.0f, 0xFFFFFFFFu, 0x80000000u);
    font->drawText(score->text(), 50.0f, 0.0f, 0xFFFFFFFFu);
    // Transparent text over a white shadow: it shows as white, 2 pixels off.
    font->drawTextShadow("HIGH SCORE", 200.0f, 0.0f, 0x00000000u, 0xFFFFFFFFu);
    font->drawText(highScore->text(), 328.0f, 0.0f, 0xFFFFFFFFu);
    // The ship in play is not counted: 3 lives draw icons at x 500 and 532, 1 life draws none.
    for (int i = 0; i < lives - 1; ++i) {
        shipTexture->drawAt(500.0f + 32.0f * static_cast<float>(i), 0.0f, 0xFFFFFFFFu);
    }
}

void Game::restoreDeviceObjects()
{
    gfx::Device* device = graphics->device();
    using RS = gfx::RenderState;
    device->setRenderState(RS::AlphaBlendEnable, 1);
    device->setRenderState(RS::SrcBlend, gfx::stateValue(gfx::Blend::SrcAlpha));
    device->setRenderState(RS::DestBlend, gfx::stateValue(gfx::Blend::InvSrcAlpha));
    device->setRenderState(RS::DitherEnable, 0);
    device->setRenderState(RS::SpecularEnable, 0);
    device->setRenderState(RS::CullMode, gfx::stateValue(gfx::CullMode::CounterClockwise));
    device->setRenderState(RS::Lighting, 1);
    device->setRenderState(RS::ZEnable, 1);
    device->setRenderState(RS::Ambient, 0x006F6F6Fu);
    // With GreaterEqual below, only pixels of alpha 0 are dropped, and those leave no depth
    // behind.
    device->setRenderState(RS::AlphaRef, 1);
    device->setRenderState(RS::AlphaTestEnable, 1);
    device->setRenderState(RS::AlphaFunc, gfx::stateValue(gfx::CompareFunc::GreaterEqual));

    using TS = gfx::TextureStageState;
    device->setTextureStageState(0, TS::ColorOp, gfx::stateValue(gfx::TextureOp::Modulate));
    device->setTextureStageState(0, TS::ColorArg1, gfx::stateValue(gfx::TextureArg::Texture));
    device->setTextureStageState(0, TS::ColorArg2, gfx::stateValue(gfx::TextureArg::Diffuse));
    device->setTextureStageState(0, TS::AlphaOp, gfx::stateValue(gfx::TextureOp::Modulate));
    device->setTextureStageState(0, TS::AlphaArg1, gfx::stateValue(gfx::TextureArg::Texture));
    device->setTextureStageState(0, TS::AlphaArg2, gfx::stateValue(gfx::TextureArg::Diffuse));

    device->setTransform(gfx::TransformKind::World, gfx::Matrix::identity());
    // Looks straight down from height 100 with z up the screen, which is why enemies are drawn at
    // -y.
    device->setTransform(gfx::TransformKind::View, gfx::lookAtLeftHanded({0, 100, 0}, {0, 0, 0}, {0, 0, 1}));
    // Shows 100 by 100 units, so the field's visible edges lie at 50 either way and small enemies,
    // entering at y -54, start just out of sight.
    device->setTransform(gfx::TransformKind::Projection, gfx::orthoLeftHanded(100, 100, 1, 1000));
    graphics->setWhiteLight(0, gfx::LightType::Directional, -1.0f, -1.0f, -1.0f, 1000.0f);
}

void Game::startGame(int)
{
    score->setInt(0);
    lives = 3;
    continuesUsed = 0;
    bossGauge = 0.0f;
    frameCount = 0;
    bossTimer = -1;
    player = new PlayerShipEntering(edition::STARTING_OPTIONS);
    new GetReadyScreen();
    new ScrollingBackground();
    // Lets the video sound silence the music again after an ending.
    endingMusicPlaying = 0;
    bg1Mesh->replaceTextures(backgroundVideoTexture);
    if (backgroundVideo != nullptr) {
        backgroundVideo->stop();
        backgroundVideo->setPosition(0.0);
        backgroundVideo->run();
    }
}

void Game::continueGame()
{
    if (continuesUsed < 9) {
        ++continuesUsed;
    }
    // The score restarts at the number of continues: 2 after the second, and 9 from the ninth on.
    // Boss gauge, boss timer and pools are left alone, so the play goes on where it stopped.
    score->setInt(continuesUsed);
    lives = 3;
    frameCount = 0;
}

void Game::setPaused(bool pause)
{
    playPaused = pause;
    // Resuming runs the music even with the video sound on; updateMusicAndVideo stops it again on
    // the next tick.
    pauseMusic(pause);
}

float Game::random01()
{
    // Exactly 1 can come out, so a caller scaling this to an index must allow for the top value.
    return static_cast<float>(random.genrandReal1());
}

float Game::randomSigned()
{
    return random01() - 0.5f;
}

void Game::addScore(int points)
{
    score->addInt(points);
    if (score->compare(*highScore) == 1) {
        highScore->copyFrom(*score);
    }
}

bool Game::isNewHighScore() const
{
    // Works because addScore copies the score over as soon as it leads, which keeps the two equal
    // from then on. A score that merely ties counts too.
    return score->compare(*highScore) == 0;
}
