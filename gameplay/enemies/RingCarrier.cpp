// "big5": the carrier comes in from above the field at 0.2 per tick with three
// arms of four satellites, colours alternating along the arms.
#include "gameplay/enemies/RingCarrier.h"

#include "gameplay/enemies/FormationProtocol.h"
#include "gameplay/enemies/RingSatellite.h"

#include <numbers>

namespace {

constexpr float START_Y = -74.0f;
constexpr float EXIT_LINE = 120.0f;
constexpr int ARMS = 3;
constexpr int SATELLITES_PER_ARM = 4;

} // namespace

RingCarrier::RingCarrier(float x_) : LargeEnemy(gameInstance->obj4Mesh.get(), x_)
{
    y = START_Y;
    int childColour = colour;
    for (int i = 0; i < ARMS; ++i) {
        const float orbit = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / ARMS;
        for (int j = 0; j < SATELLITES_PER_ARM; ++j) {
            if (auto* satellite = new RingSatellite(this, orbit, 14.0f + 8.0f * static_cast<float>(j))) {
                satellite->colour = childColour;
            }
            childColour = 1 - childColour;
        }
    }
}

bool RingCarrier::update()
{
    if (state != formation::ALIVE) {
        return false;
    }
    y += 0.2f;
    state = formation::carrierStateAfterMove(*this, state, EXIT_LINE);
    return true;
}
