// A power or bomb item's bounce about the field, its pull to a near ship and its
// effect when taken.
#include "gameplay/items/PowerItem.h"

#include "gameplay/player/PlayerShip.h"

#include <cmath>

namespace {
constexpr float BOUNCE_LIMIT = 45.0f;
constexpr float PULL_RANGE = 20.0f;
constexpr float PULL_SPEED = 1.2f;
constexpr float SPIN = 0.01f;
} // namespace

PowerItem::PowerItem(float x_, float y_, bool isPower_) : Item(x_, y_), isPower(isPower_)
{
    // Each sign is drawn on its own from starting velocities of 0.3, so the item always moves 0.3
    // along both axes, about 0.42 a tick.
    if (gameInstance->randomSigned() < 0.0f) {
        velocityX = -velocityX;
    }
    if (gameInstance->randomSigned() < 0.0f) {
        velocityY = -velocityY;
    }
}

// Turns back only while still heading out: at exactly -45 going left it goes on.
void PowerItem::bounce()
{
    // The sign test matters for an item pulled out to x 46: coming back at 0.3 it stays past the
    // limit for several ticks, and without the test it would flip on each of them and hang at the
    // edge.
    if ((x < -BOUNCE_LIMIT && velocityX < 0.0f) || (x >= BOUNCE_LIMIT && velocityX > 0.0f)) {
        velocityX = -velocityX;
    }
    if ((y < -BOUNCE_LIMIT && velocityY < 0.0f) || (y >= BOUNCE_LIMIT && velocityY > 0.0f)) {
        velocityY = -velocityY;
    }
}

bool PowerItem::update()
{
    bounce();
    angle += SPIN;
    PlayerShip* ship = gameInstance->getPlayer();
    if (ship == nullptr) {
        x += velocityX;
        y += velocityY;
        return true;
    }
    const float dx = ship->x - x;
    const float dy = ship->y - y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Zero distance is left out because it would divide 0 by 0. A ship 12 across and 5 down is 13
    // away, so the item steps about 1.11 and 0.46. The velocity is kept meanwhile and takes over
    // again once the ship is out of range.
    if (distance > 0.0f && distance < PULL_RANGE) {
        x += dx / distance * PULL_SPEED;
        y += dy / distance * PULL_SPEED;
    } else {
        x += velocityX;
        y += velocityY;
    }
    if (!overlaps(*ship)) {
        return true;
    }
    gameInstance->playSound(gameInstance->capSound2.get());
    if (isPower) {
        ship->addOption();
    } else {
        ship->triggerBomb();
    }
    return false;
}

void PowerItem::draw()
{
    Mesh* mesh = isPower ? gameInstance->shipMesh.get() : gameInstance->bomb5Mesh.get();
    const float scale = isPower ? 0.6f : 2.0f;
    mesh->drawAt(x, depth, -y, scale, scale, scale, 0.125f, angle, 0.0f, 15, 1.0f, false);
}
