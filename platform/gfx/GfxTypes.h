// Plain values passed to and from the graphics device (vectors, colours and matrices
// are those of Math.h): materials, lights, viewports, present parameters and the device's state names.
#pragma once

#include "platform/gfx/Math.h"
#include "platform/window/WindowHandle.h"

#include <cstdint>

namespace platform::gfx {

// 32-bit colour 0xAARRGGBB (the same as Argb).
using Color = std::uint32_t;

struct Material {
    ColorValue diffuse;
    ColorValue ambient;
    ColorValue specular;
    ColorValue emissive;
    float power = 0.0f;
};

enum class LightType : std::uint32_t { Point, Spot, Directional };

struct Light {
    LightType type = LightType::Point;
    ColorValue diffuse;
    ColorValue specular;
    ColorValue ambient;
    Vector3 position;
    Vector3 direction;
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;
    float phi = 0.0f;
};

// The rectangle of the render target drawn into, with its depth range.
struct Viewport {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

// Pixel formats of back buffers, textures and depth buffers.
enum class Format : std::uint32_t {
    Unknown,
    A8R8G8B8, // 32-bit little-endian words 0xAARRGGBB
    X8R8G8B8, // as A8R8G8B8 with the top byte ignored (reads as opaque)
    A1R5G5B5, // 16-bit words: alpha bit 15, red 14..10, green 9..5, blue 4..0
    R5G6B5,
    D16,      // 16-bit depth
};

enum class SwapEffect : std::uint32_t { Discard, Flip, Copy };

enum class PresentInterval : std::uint32_t { Default, One, Immediate };

// What a device is created or reset with.
struct PresentParameters {
    std::uint32_t backBufferWidth = 0;  // 0: the window's client width
    std::uint32_t backBufferHeight = 0; // 0: the window's client height
    Format backBufferFormat = Format::Unknown;
    std::uint32_t backBufferCount = 0; // 0 means one
    std::uint32_t multiSampleCount = 0; // 0: no multisampling
    SwapEffect swapEffect = SwapEffect::Discard;
    window::WindowHandle deviceWindow = window::WindowHandle::None;
    bool windowed = true;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = Format::Unknown;
    std::uint32_t flags = 0;
    std::uint32_t fullscreenRefreshRate = 0; // 0 in a window
    PresentInterval presentationInterval = PresentInterval::Default;
};

// Kind of device asked for: accelerated, or the slow software reference.
enum class DeviceType : std::uint32_t { Hardware, Reference };

// Where vertices are processed; a backend may treat all three alike.
enum class VertexProcessing : std::uint32_t { Mixed, Hardware, Software };

// What the device says about its ability to draw.
enum class CooperativeLevel : std::uint32_t {
    Ok,       // drawing works
    Lost,     // the device is lost and cannot be reset yet
    NotReset, // the device is lost and can be reset now
};

struct DisplayMode {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refreshRate = 0; // 0 when unknown
    Format format = Format::Unknown;
};

enum class Pool : std::uint32_t { Default, Managed, SystemMemory };

// Usage bits of a texture.
namespace usage {
constexpr std::uint32_t NONE = 0;
constexpr std::uint32_t RENDER_TARGET = 1;
} // namespace usage

// Description of a surface: a back buffer or one level of a texture.
struct SurfaceDesc {
    Format format = Format::Unknown;
    std::uint32_t usage = usage::NONE;
    Pool pool = Pool::Default;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Bits of Device::clear.
namespace clearflag {
constexpr std::uint32_t TARGET = 1;
constexpr std::uint32_t ZBUFFER = 2;
constexpr std::uint32_t STENCIL = 4;
} // namespace clearflag

enum class TransformKind : std::uint32_t { World, View, Projection };
constexpr std::uint32_t TRANSFORM_KIND_COUNT = 3;

// Device-wide render states; each takes a 32-bit value (a bool as 0/1, a colour,
// a number or one of the value enums below).
enum class RenderState : std::uint32_t {
    ZEnable,          // bool
    ZWriteEnable,     // bool
    ZFunc,            // CompareFunc
    FillMode,         // FillMode
    CullMode,         // CullMode
    AlphaBlendEnable, // bool
    SrcBlend,         // Blend
    DestBlend,        // Blend
    AlphaTestEnable,  // bool
    AlphaFunc,        // CompareFunc
    AlphaRef,         // 0..255
    DitherEnable,     // bool
    SpecularEnable,   // bool
    Lighting,         // bool
    Ambient,          // Color
    NormalizeNormals, // bool
    Count
};
constexpr std::uint32_t RENDER_STATE_COUNT = static_cast<std::uint32_t>(RenderState::Count);

enum class FillMode : std::uint32_t { Point, Wireframe, Solid };

// Which triangles are culled: those that run clockwise or counter-clockwise on screen.
enum class CullMode : std::uint32_t { None, Clockwise, CounterClockwise };

enum class Blend : std::uint32_t {
    Zero,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
};

enum class CompareFunc : std::uint32_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

// Per-stage texture blending states.
enum class TextureStageState : std::uint32_t {
    ColorOp,   // TextureOp
    ColorArg1, // TextureArg
    ColorArg2, // TextureArg
    AlphaOp,   // TextureOp
    AlphaArg1, // TextureArg
    AlphaArg2, // TextureArg
    Count
};
constexpr std::uint32_t TEXTURE_STAGE_STATE_COUNT = static_cast<std::uint32_t>(TextureStageState::Count);

enum class TextureOp : std::uint32_t { Disable, SelectArg1, SelectArg2, Modulate };

// Inputs of a stage: the lit or vertex colour, the previous stage's result, the texel.
enum class TextureArg : std::uint32_t { Diffuse, Current, Texture };

// Per-stage sampling states.
enum class SamplerState : std::uint32_t {
    MinFilter, // TextureFilter
    MagFilter, // TextureFilter
    MipFilter, // TextureFilter (None: only level 0)
    Count
};
constexpr std::uint32_t SAMPLER_STATE_COUNT = static_cast<std::uint32_t>(SamplerState::Count);

enum class TextureFilter : std::uint32_t { None, Point, Linear };

constexpr std::uint32_t TEXTURE_STAGE_COUNT = 8;
constexpr std::uint32_t LIGHT_COUNT = 8;

// One corner of a pre-transformed primitive: back-buffer pixels, unlit.
struct ScreenVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    Color colour = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(ScreenVertex) == 28);

// Converts a state value enum to the 32-bit value a state holds.
template <class E>
constexpr std::uint32_t stateValue(E e)
{
    return static_cast<std::uint32_t>(e);
}

} // namespace platform::gfx
