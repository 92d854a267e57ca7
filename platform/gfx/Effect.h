// A shader program loaded from an effect file (a vertex and a fragment section of GLSL).
#pragma once

namespace platform::gfx {

class Effect {
public:
    virtual ~Effect() = default;
};

} // namespace platform::gfx
