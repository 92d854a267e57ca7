// A link of "big4": never moves itself; every 40th update, while a ship is there,
// it fires an aimed shot and turns to its other colour.
#include "gameplay/enemies/ChainLink.h"

#include "gameplay/bullets/AimedBullet.h"
#include "gameplay/enemies/ChainCarrier.h"
#include "gameplay/enemies/FormationChild.h"
#include "gameplay/enemies/FormationProtocol.h"
#include "gameplay/player/PlayerShip.h"

ChainLink::ChainLink(ChainCarrier* carrier_) : SmallEnemy(gameInstance->obj6Mesh.get(), 0.0f), carrier(carrier_)
{
    formation::setChildBox(*this);
}

bool ChainLink::update()
{
    ++fireTick;
    const PlayerShip* player = gameInstance->getPlayer();
    if (player != nullptr && fireTick % formation::firePeriod(40.0f, 20.0f) == 0) {
        new AimedBullet(&gameInstance->bulletMeshes, colour, x, y, player->x, player->y, 0.0f, 0.8f, 0.0f);
        colour = 1 - colour;
    }
    return formation::childFollowsCarrier(*this, carrier->state);
}
