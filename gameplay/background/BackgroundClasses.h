// Every class bound to the background pool; the pool's slot size is the largest of them.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/background/ScrollingBackground.h"

using BackgroundClasses = PoolClasses<ScrollingBackground>;
