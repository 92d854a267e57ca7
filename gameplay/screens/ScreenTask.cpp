// The screen task base and the text placement every screen shares.
#include "gameplay/screens/ScreenTask.h"

namespace {

// Derived screens work out integer pixel positions from the halved back-buffer size and hand them
// to drawMessage, which fixes both colours.
constexpr std::uint32_t MESSAGE_COLOUR = 0xFFFFFFFFu;
constexpr std::uint32_t MESSAGE_SHADOW = 0x80000000u;

} // namespace

ScreenTask::ScreenTask() : GameObject(gameInstance->screenPool.get(), 0.0f, 0.0f, 0.0f) {}

int ScreenTask::halfWidth()
{
    // Asked anew on every call, so no size is cached here; 641 would give 320.
    return gameInstance->graphics->width() / 2;
}

int ScreenTask::halfHeight()
{
    return gameInstance->graphics->height() / 2;
}

void ScreenTask::drawMessage(const std::string& text, int x, int y)
{
    gameInstance->font->drawTextShadow(text, static_cast<float>(x), static_cast<float>(y), MESSAGE_COLOUR,
                                       MESSAGE_SHADOW);
}
