// "big4": the carrier comes in from above the field at 0.2 per tick, dragging
// its chain; the free end creeps toward the ship, never further than the reach
// from the link on the carrier, and the links between relax onto the line.
#include "gameplay/enemies/ChainCarrier.h"

#include "gameplay/enemies/ChainLink.h"
#include "gameplay/enemies/FormationProtocol.h"
#include "gameplay/game/Edition.h"
#include "gameplay/player/PlayerShip.h"

#include <cmath>

namespace {

constexpr float START_Y = -74.0f;
// The large enemies' exit line with the whole chain's reach behind it.
constexpr float EXIT_LINE = 74.0f + ChainCarrier::REACH;
constexpr int SMOOTHING_PASSES = 2;

#if !VALMORET_EASY_EDITION
static_assert(edition::CHAIN_CARRIER_HIT_POINTS == 100.0f, "the normal chain carrier is a plain large enemy");
#endif

} // namespace

ChainCarrier::ChainCarrier(float x_)
#if VALMORET_EASY_EDITION
    : LargeEnemy(gameInstance->obj6Mesh.get(), x_, edition::CHAIN_CARRIER_HIT_POINTS)
#else
    : LargeEnemy(gameInstance->obj6Mesh.get(), x_)
#endif
{
    y = START_Y;
    for (ChainLink*& link : links) {
        link = new ChainLink(this);
        if (link != nullptr) {
            link->colour = colour;
        }
    }
}

bool ChainCarrier::update()
{
    if (state != formation::ALIVE) {
        return false;
    }
    placeChain();
    y += 0.2f;
    state = formation::carrierStateAfterMove(*this, state, EXIT_LINE);
    return true;
}

// A link the full pool could not supply is left out: the links there are form
// the chain in index order, the first the free end, the last on the carrier.
void ChainCarrier::placeChain()
{
    std::array<ChainLink*, LINK_COUNT> chain{};
    int count = 0;
    for (ChainLink* link : links) {
        if (link != nullptr) {
            chain[static_cast<std::size_t>(count++)] = link;
        }
    }
    if (count == 0) {
        return;
    }
    ChainLink* anchor = chain[static_cast<std::size_t>(count - 1)];
    ChainLink* head = chain[0];
    anchor->x = x;
    anchor->y = y;

    const PlayerShip* player = gameInstance->getPlayer();
    const float targetX = player != nullptr ? player->x : head->x;
    const float targetY = player != nullptr ? player->y : head->y;
    const float toTargetX = targetX - head->x;
    const float toTargetY = targetY - head->y;
    const float distance = std::sqrt(toTargetX * toTargetX + toTargetY * toTargetY);
    if (distance >= HEAD_SPEED) {
        head->x += HEAD_SPEED * toTargetX / distance;
        head->y += HEAD_SPEED * toTargetY / distance;
    }

    const float fromAnchorX = head->x - anchor->x;
    const float fromAnchorY = head->y - anchor->y;
    const float stretch = std::sqrt(fromAnchorX * fromAnchorX + fromAnchorY * fromAnchorY);
    if (stretch > REACH) {
        head->x = anchor->x + REACH * fromAnchorX / stretch;
        head->y = anchor->y + REACH * fromAnchorY / stretch;
    }

    for (int pass = 0; pass < SMOOTHING_PASSES; ++pass) {
        for (int i = 1; i < count - 1; ++i) {
            const ChainLink* before = chain[static_cast<std::size_t>(i - 1)];
            const ChainLink* after = chain[static_cast<std::size_t>(i + 1)];
            chain[static_cast<std::size_t>(i)]->x = (before->x + after->x) * 0.5f;
            chain[static_cast<std::size_t>(i)]->y = (before->y + after->y) * 0.5f;
        }
    }
}
