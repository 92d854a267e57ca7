// The scrolling background: the row of four "bg1" copies, one unit further down per
// unpaused tick, back at its start every 120 ticks (two spacings).
#include "gameplay/background/ScrollingBackground.h"

#include "gameplay/player/PlayerShip.h"
#include "video/VideoTexture.h"

namespace {

constexpr int COPIES = 4;
constexpr int LOOP_TICKS = 120;
constexpr float SPACING = 60.0f;
// World y below every other layer.
constexpr float BELOW_EVERYTHING = -800.0f;
constexpr float SCALE = 40.0f;
// Tilted by an eighth of a turn about x.
constexpr float TILT = 0.125f;
// The ship's x over this is the turn about z, against the ship's side.
constexpr float TURN_DIVISOR = 400.0f;
// About z first, then about x.
constexpr int ROTATION_ORDER = 8;

} // namespace

ScrollingBackground::ScrollingBackground() : GameObject(gameInstance->backgroundPool.get(), 0.0f, 0.0f, 0.0f) {}

bool ScrollingBackground::update()
{
    if (!gameInstance->isPaused()) {
        ++tick;
    }
    return true;
}

void ScrollingBackground::draw()
{
    if (backgroundVideo != nullptr) {
        backgroundVideo->uploadFrame();
    }
    const auto offset = -static_cast<float>(tick % LOOP_TICKS);
    const PlayerShip* ship = gameInstance->getPlayer();
    const float turn = ship != nullptr ? -ship->x / TURN_DIVISOR : 0.0f;
    for (int i = 0; i < COPIES; ++i) {
        gameInstance->bg1Mesh->drawAt(0.0f, BELOW_EVERYTHING, offset + SPACING * static_cast<float>(i), SCALE, SCALE,
                                      SCALE, TILT, 0.0f, turn, ROTATION_ORDER, 1.0f, true);
    }
}
