// The items' common placement and hit box in the item pool.
#include "gameplay/items/Item.h"

Item::Item(float x_, float y_) : GameObject(gameInstance->itemPool.get(), x_, y_, -300.0f, -3.0f, -3.0f, 3.0f, 3.0f)
{
}
