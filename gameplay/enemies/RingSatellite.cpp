// A satellite of "big5": turns with its arm and fires needles across it every
// tenth update, all twelve together.
#include "gameplay/enemies/RingSatellite.h"

#include "gameplay/bullets/DirectionalBullet.h"
#include "gameplay/enemies/FormationChild.h"
#include "gameplay/enemies/FormationProtocol.h"
#include "gameplay/enemies/RingCarrier.h"

#include <cmath>
#include <numbers>

// Places a satellite afresh from its carrier's position on each update, so the carrier must still
// exist whenever a satellite runs.
RingSatellite::RingSatellite(RingCarrier* carrier_, float orbitAngle_, float radius_)
    : SmallEnemy(gameInstance->obj4Mesh.get(), 0.0f), carrier(carrier_), orbitAngle(orbitAngle_), radius(radius_)
{
    formation::setChildBox(*this);
}

bool RingSatellite::update()
{
    x = carrier->x + radius * std::cos(orbitAngle);
    y = carrier->y + radius * std::sin(orbitAngle);
    orbitAngle += 0.04f;
    ++orbitTick;
    if (orbitTick % formation::firePeriod(10.0f, 5.0f) == 0) {
        // The heading is in turns, a quarter turn off the arm: at orbitAngle pi, 0.5 becomes 0.25.
        new DirectionalBullet(&gameInstance->needleMeshes, colour, x, y,
                              orbitAngle / (2.0f * std::numbers::pi_v<float>) - 0.25f, 0.8f, 0.0f);
    }
    // The carrier returns true once more after its state changes, so satellites updated behind it
    // read the new state before it is deleted.
    return formation::childFollowsCarrier(*this, carrier->state);
}
