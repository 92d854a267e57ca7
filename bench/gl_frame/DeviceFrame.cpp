// The frame through the framework's drawing classes, in the game's drawing order.
#include "DeviceFrame.h"

#include "framework/drawing/ScreenQuad.h"

namespace bench {

namespace gfx = platform::gfx;

namespace {

// The order matters: FloorRenderer::drawQuads holds the same string and turns a character's index
// into its cell, 32 to a row. R has index 31 and ends the first row; S has 32 and starts the
// second.
const std::string CHARSET = "0123456789@?{}ABCDEFGHIJKLMNOPQRSTUVWXYZ=.";

} // namespace

DeviceFrame::DeviceFrame(gfx::Device& target) : device(target)
{
    // The loop index is the Model value, so draw and drawsPerFrame can find a mesh by casting
    // d.model back to int.
    for (int i = 0; i < MODEL_COUNT; ++i)
        meshes[i] = std::make_unique<Mesh>(&device, std::string("Media/Model/") + modelFile(static_cast<Model>(i)));
    // The cell is 1/32 by 1/7 of the picture. The floor repeats these fractions, the 8-pixel
    // glyphs and a 2-pixel shadow shift; change both together or the two renderers draw different
    // frames.
    font = std::make_unique<BitmapFont>(&device, "Media/Font/fonts.png", nullptr, CHARSET, 0.03125f, 0.14285715f, 8.0f,
                                        8.0f, 2.0f, 2.0f);
    shipIcon = std::make_unique<Texture>(&device, "Media/Texture/ship.png");
}

bool DeviceFrame::loaded() const
{
    // The constructor fills every pointer, so a failed model shows only as a mesh without
    // materials.
    for (const auto& mesh : meshes)
        if (mesh->getMaterialCount() == 0)
            return false;
    return font->getTexture()->getTexture() != nullptr && shipIcon->getTexture() != nullptr;
}

// Call this before the first draw, which itself sets up only the viewport and the clear.
void DeviceFrame::setGameState()
{
    using gfx::RenderState;
    using gfx::stateValue;
    // The floor mirrors these values in its own GL state and shaders: the same blend factors,
    // culling and 0x6F ambient light. A reference of 1 with GreaterEqual drops pixels whose alpha
    // is 0, as the floor's discard does.
    const std::pair<RenderState, std::uint32_t> states[] = {
        {RenderState::AlphaBlendEnable, 1},
        {RenderState::SrcBlend, stateValue(gfx::Blend::SrcAlpha)},
        {RenderState::DestBlend, stateValue(gfx::Blend::InvSrcAlpha)},
        {RenderState::DitherEnable, 0},
        {RenderState::SpecularEnable, 0},
        {RenderState::CullMode, stateValue(gfx::CullMode::CounterClockwise)},
        {RenderState::Lighting, 1},
        {RenderState::ZEnable, 1},
        {RenderState::Ambient, 0x006F6F6Fu},
        {RenderState::AlphaRef, 1},
        {RenderState::AlphaTestEnable, 1},
        {RenderState::AlphaFunc, stateValue(gfx::CompareFunc::GreaterEqual)},
    };
    for (const auto& [state, value] : states)
        device.setRenderState(state, value);
    using gfx::TextureStageState;
    device.setTextureStageState(0, TextureStageState::ColorOp, stateValue(gfx::TextureOp::Modulate));
    device.setTextureStageState(0, TextureStageState::ColorArg1, stateValue(gfx::TextureArg::Texture));
    device.setTextureStageState(0, TextureStageState::ColorArg2, stateValue(gfx::TextureArg::Diffuse));
    device.setTextureStageState(0, TextureStageState::AlphaOp, stateValue(gfx::TextureOp::Modulate));
    device.setTextureStageState(0, TextureStageState::AlphaArg1, stateValue(gfx::TextureArg::Texture));
    device.setTextureStageState(0, TextureStageState::AlphaArg2, stateValue(gfx::TextureArg::Diffuse));
    // The camera looks straight down with +z up the screen. The 100 by 100 units fill 640 x 480
    // pixels, so one unit is 6.4 pixels wide and 4.8 high.
    device.setTransform(gfx::TransformKind::View, gfx::lookAtLeftHanded({0, 100, 0}, {0, 0, 0}, {0, 0, 1}));
    device.setTransform(gfx::TransformKind::Projection, gfx::orthoLeftHanded(100, 100, 1, 1000));
    gfx::Light light;
    light.type = gfx::LightType::Directional;
    light.diffuse = {1, 1, 1, 1};
    light.direction = gfx::normalize({-1, -1, -1});
    light.range = 1000;
    device.setLight(0, light);
    device.lightEnable(0, true);
}

void DeviceFrame::draw(const FrameScene& scene)
{
    device.setViewport({0, 0, 640, 480, 0.0f, 1.0f});
    device.clear(gfx::clearflag::TARGET | gfx::clearflag::ZBUFFER, 0xFF000000u, 1.0f, 0);
    device.beginScene();
    // Blended draws depend on their order, so the meshes keep the scene's order and the flat text,
    // gauge and icons follow.
    for (const MeshDraw& d : scene.meshes)
        meshes[static_cast<int>(d.model)]->drawAt(d.x, d.y, d.z, d.scaleX, d.scaleY, d.scaleZ, d.turnX, d.turnY,
                                                  d.turnZ, d.order, d.alpha, d.additive);
    for (const TextDraw& t : scene.popups)
        font->drawText(t.text, t.x, t.y, t.colour);
    for (const RectDraw& r : scene.gauge)
        drawRect(&device, r.x, r.y, r.w, r.h, r.colour);
    for (const TextDraw& t : scene.display) {
        if (t.shadow)
            font->drawTextShadow(t.text, t.x, t.y, t.colour, t.shadowColour);
        else
            font->drawText(t.text, t.x, t.y, t.colour);
    }
    for (int i = 0; i < scene.lifeIcons; ++i)
        shipIcon->drawAt(500.0f + 32.0f * static_cast<float>(i), 0.0f, 0xFFFFFFFFu);
    device.endScene();
}

} // namespace bench

namespace bench {

std::size_t DeviceFrame::drawsPerFrame(const FrameScene& scene) const
{
    // A mesh counts once per material: two instances of a model with three materials add 6.
    std::size_t draws = scene.glyphCount() + scene.gauge.size() + static_cast<std::size_t>(scene.lifeIcons);
    for (const MeshDraw& d : scene.meshes)
        draws += meshes[static_cast<int>(d.model)]->getMaterialCount();
    return draws;
}

} // namespace bench
