// "big6": the carrier comes in from above the field at 0.2 per tick, slowly
// turning, with eight satellites in alternating colours.
#include "gameplay/enemies/SatelliteCarrier.h"

#include "gameplay/enemies/FormationProtocol.h"
#include "gameplay/enemies/OrbitSatellite.h"

#include <numbers>

namespace {

constexpr float START_Y = -74.0f;
constexpr float EXIT_LINE = 108.0f;
constexpr int SATELLITES = 8;

} // namespace

SatelliteCarrier::SatelliteCarrier(float x_) : LargeEnemy(gameInstance->obj3Mesh.get(), x_)
{
    y = START_Y;
    int childColour = colour;
    for (int i = 0; i < SATELLITES; ++i) {
        const float orbit = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / SATELLITES;
        if (auto* satellite = new OrbitSatellite(this, orbit)) {
            satellite->colour = childColour;
        }
        childColour = 1 - childColour;
    }
}

bool SatelliteCarrier::update()
{
    if (state != formation::ALIVE) {
        return false;
    }
    y += 0.2f;
    angle += 0.002f;
    state = formation::carrierStateAfterMove(*this, state, EXIT_LINE);
    return true;
}
