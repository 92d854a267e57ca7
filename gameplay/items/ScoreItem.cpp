// A score item's fall or drift to the ship, and its points and popup when taken.
#include "gameplay/items/ScoreItem.h"

#include "gameplay/items/ScorePopup.h"
#include "gameplay/player/PlayerShip.h"

#include <cmath>

namespace {
constexpr float FALL_SPEED = 0.5f;
constexpr float NEAR_RANGE = 20.0f;
constexpr float NEAR_SPEED = 1.2f;
constexpr float FAR_SPEED = 0.5f;
constexpr float SPIN = 0.01f;
constexpr int POINTS = 10;
} // namespace

ScoreItem::ScoreItem(float x_, float y_) : Item(x_, y_)
{
}

// Nothing removes a score item but the ship: with no ship it falls on below the field.
bool ScoreItem::update()
{
    angle += SPIN;
    const PlayerShip* ship = gameInstance->getPlayer();
    if (ship == nullptr) {
        y += FALL_SPEED;
        return true;
    }
    const float dx = ship->x - x;
    const float dy = ship->y - y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance > 0.0f) {
        const float step = distance < NEAR_RANGE ? NEAR_SPEED : FAR_SPEED;
        x += dx / distance * step;
        y += dy / distance * step;
    }
    if (!overlaps(*ship)) {
        return true;
    }
    gameInstance->playSound(gameInstance->capSound1.get());
    gameInstance->addScore(POINTS);
    new ScorePopup(x, y, POINTS);
    return false;
}

void ScoreItem::draw()
{
    gameInstance->item2Mesh->drawAt(x, depth, -y, 3.0f, 3.0f, 3.0f, 0.125f, angle, 0.0f, 15, 1.0f, false);
}
