// A satellite of "big6": all eight breathe in and out together between radius 14
// and 34 and fire straight out from the carrier every tenth update.
#include "gameplay/enemies/OrbitSatellite.h"

#include "gameplay/bullets/DirectionalBullet.h"
#include "gameplay/enemies/FormationChild.h"
#include "gameplay/enemies/FormationProtocol.h"
#include "gameplay/enemies/SatelliteCarrier.h"

#include <cmath>
#include <numbers>

OrbitSatellite::OrbitSatellite(SatelliteCarrier* carrier_, float orbitAngle_)
    : SmallEnemy(gameInstance->obj3Mesh.get(), 0.0f), carrier(carrier_), orbitAngle(orbitAngle_)
{
    formation::setChildBox(*this);
}

bool OrbitSatellite::update()
{
    const float radius = 24.0f + 10.0f * std::sin(0.02f * static_cast<float>(orbitTick));
    x = carrier->x + radius * std::cos(orbitAngle);
    y = carrier->y + radius * std::sin(orbitAngle);
    orbitAngle += 0.02f;
    angle += 0.02f;
    ++orbitTick;
    if (orbitTick % formation::firePeriod(10.0f, 5.0f) == 0) {
        new DirectionalBullet(&gameInstance->bulletMeshes, colour, x, y,
                              orbitAngle / (2.0f * std::numbers::pi_v<float>), 0.8f, 0.0f);
    }
    return formation::childFollowsCarrier(*this, carrier->state);
}
