// The popups' common placement in the popup pool.
#include "gameplay/items/Popup.h"

Popup::Popup(float x_, float y_) : GameObject(gameInstance->popupPool.get(), x_, y_, 0.0f)
{
}
