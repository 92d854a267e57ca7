// Every class bound to the item and popup pools, for their slot sizes.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/items/Item.h"
#include "gameplay/items/Popup.h"
#include "gameplay/items/PowerItem.h"
#include "gameplay/items/ScoreItem.h"
#include "gameplay/items/ScorePopup.h"

using ItemClasses = PoolClasses<Item, PowerItem, ScoreItem>;
using PopupClasses = PoolClasses<Popup, ScorePopup>;
