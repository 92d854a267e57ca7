// The effects' common placement in the effect pool.
#include "gameplay/effects/Effect.h"

Effect::Effect(float x_, float y_) : GameObject(gameInstance->effectPool.get(), x_, y_, -600.0f)
{
}
