// Every class bound to the screen pool; the pool's slot size is the largest of them.
#pragma once

#include "framework/pool/PoolBinding.h"
#include "gameplay/screens/ContinueScreen.h"
#include "gameplay/screens/GameClearScreen.h"
#include "gameplay/screens/GameOverScreen.h"
#include "gameplay/screens/GetReadyScreen.h"
#include "gameplay/screens/MusicFadeTask.h"
#include "gameplay/screens/PauseScreen.h"
#include "gameplay/screens/ScreenTask.h"
#include "gameplay/screens/StageRunTask.h"
#include "gameplay/screens/TitleScreen.h"
#include "gameplay/screens/WarningScreen.h"

using ScreenClasses = PoolClasses<ScreenTask, TitleScreen, GetReadyScreen, StageRunTask, PauseScreen, WarningScreen,
                                  ContinueScreen, GameOverScreen, GameClearScreen, MusicFadeTask>;
