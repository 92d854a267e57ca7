// The floor's GL: per-instance matrices and alpha in one streamed buffer, a material
// index per vertex, one light; quads as instanced four-corner strips.
#include "FloorRenderer.h"

#include "framework/drawing/Mesh.h"
#include "platform/Service.h"
#include "platform/files/Files.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/MeshData.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace bench {

namespace gfx = platform::gfx;

namespace {

// That makes 26 floats, or 104 bytes. The offsets 16 (normals) and 25 (alpha) in loadModel and
// drawModels follow from this layout and must change with it.
constexpr int INSTANCE_FLOATS = 4 * 4 + 3 * 3 + 1; // world x view x projection, normals, alpha
// Ten floats, or 40 bytes. The colour takes a single float's space, which puts the textured flag
// at byte 36.
constexpr int QUAD_FLOATS = 4 + 4 + 2;              // rectangle, texture rectangle, colour bits, textured

// The matrices are built for row vectors and sent row by row; GLSL reads each row as a column, so
// matrix times vector gives the same product. Clip depth arrives as 0 to w and is stretched to
// GL's -w to w: 0.25 with w 1 becomes -0.5. The mat4 takes locations 4 to 7 and the mat3 8 to 10,
// which leaves 11 for alpha.
const char* MESH_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in float material;
layout(location = 4) in mat4 worldViewProjection;
layout(location = 8) in mat3 normalMatrix;
layout(location = 11) in float alpha;
uniform vec4 diffuse[4];
uniform vec4 ambient[4];
uniform vec4 emissive[4];
uniform vec3 ambientLight;
uniform vec3 towardLight;
out vec4 colour;
out vec2 texCoord;
void main()
{
    vec4 clip = worldViewProjection * vec4(position, 1.0);
    gl_Position = vec4(clip.xy, clip.z * 2.0 - clip.w, clip.w);
    int m = int(material);
    vec3 lit = emissive[m].rgb + ambient[m].rgb * ambientLight +
               diffuse[m].rgb * max(0.0, dot(normalMatrix * normal, towardLight));
    colour = vec4(clamp(lit, 0.0, 1.0), clamp(diffuse[m].a * alpha, 0.0, 1.0));
    texCoord = uv;
}
)";

// No corner data is needed: vertex numbers 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1)
// of the strip, clockwise on screen and so front-facing here. Pixel (320, 240) lands on the
// centre. Depth -1 is the near plane, which puts quads over the models.
const char* QUAD_VERTEX = R"(#version 330 core
layout(location = 0) in vec4 rect;
layout(location = 1) in vec4 uvRect;
layout(location = 2) in vec4 quadColour;
layout(location = 3) in float textured;
out vec4 colour;
out vec2 texCoord;
flat out float useTexture;
void main()
{
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    vec2 pixel = rect.xy + corner * rect.zw;
    gl_Position = vec4(pixel.x / 320.0 - 1.0, 1.0 - pixel.y / 240.0, -1.0, 1.0);
    texCoord = uvRect.xy + corner * uvRect.zw;
    colour = quadColour;
    useTexture = textured;
}
)";

// Built twice, with TEXTURED 1 and 0 in front.
const char* MESH_FRAGMENT = R"(
in vec4 colour;
in vec2 texCoord;
uniform sampler2D picture;
out vec4 result;
void main()
{
    vec4 c = TEXTURED ? colour * texture(picture, texCoord) : colour;
    if (c.a * 255.0 + 0.5 < 1.0)
        discard;
    result = c;
}
)";

// The discard keeps an alpha of 1/255 (1 + 0.5 is not below 1) and drops 0, like the device's
// alpha test. A dropped pixel writes no depth either.
const char* QUAD_FRAGMENT = R"(#version 330 core
in vec4 colour;
in vec2 texCoord;
flat in float useTexture;
uniform sampler2D picture;
out vec4 result;
void main()
{
    vec4 c = useTexture > 0.5 ? colour * texture(picture, texCoord) : colour;
    if (c.a * 255.0 + 0.5 < 1.0)
        discard;
    result = c;
}
)";

// A failed compile still returns the shader; the log gathers in error, which the caller has to
// look at.
unsigned compile(GLenum kind, const char* source, std::string& error)
{
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error += log;
    }
    return shader;
}

unsigned link(const char* vertex, const char* fragment, std::string& error)
{
    const unsigned program = glCreateProgram();
    const unsigned v = compile(GL_VERTEX_SHADER, vertex, error);
    const unsigned f = compile(GL_FRAGMENT_SHADER, fragment, error);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL frees it together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
        error += "link failed";
    return program;
}

// The pointer is recorded in the bound vertex array and refers to the buffer bound to
// GL_ARRAY_BUFFER at this moment, so both must be bound first. Stride and offset are in bytes.
void floatAttribute(GLuint index, int size, int stride, std::size_t offset, bool perInstance)
{
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(index, perInstance ? 1 : 0);
}

gfx::Matrix viewProjection()
{
    // Row vectors multiply from the left, so view comes before projection. The camera must equal
    // the one in DeviceFrame::setGameState.
    return gfx::lookAtLeftHanded({0, 100, 0}, {0, 0, 0}, {0, 0, 1}) * gfx::orthoLeftHanded(100, 100, 1, 1000);
}

// The quad attributes read the instances from byte `start` of the quad buffer on.
void pointQuadAttributes(std::size_t start)
{
    // The quad vertex array and quadBuffer must be bound. Plain instanced draws begin at instance
    // 0, so a later run of quads is reached by moving the pointers.
    floatAttribute(0, 4, QUAD_FLOATS * 4, start, true);
    floatAttribute(1, 4, QUAD_FLOATS * 4, start + 16, true);
    glEnableVertexAttribArray(2);
    // The colour is a 0xAARRGGBB word, stored blue first on a little-endian machine. GL_BGRA puts
    // the channels back in order and normalising turns 255 into 1.0, so 0xFFFF0000 reaches the
    // shader as opaque red.
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, QUAD_FLOATS * 4,
                          reinterpret_cast<const void*>(start + 32));
    glVertexAttribDivisor(2, 1);
    floatAttribute(3, 1, QUAD_FLOATS * 4, start + 36, true);
}

} // namespace

FloorRenderer::FloorRenderer()
{
    // Needs a current GL context. The frame goes to a 640 x 480 target of its own, so its pixels
    // do not depend on the window being visible.
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 640, 480);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 640, 480);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // This must exist before loadModel, which records it in every model's vertex array.
    glGenBuffers(1, &instanceBuffer);
    buildPrograms();
    for (int i = 0; i < MODEL_COUNT; ++i)
        loadModel(i);
    // The font's size is not kept because glyph cells are fractions of the picture; the icon's
    // size is, since icons are drawn at their picture's own size.
    int w = 0, h = 0;
    fontTexture = loadPicture("Media/Font/fonts.png", w, h);
    iconTexture = loadPicture("Media/Texture/ship.png", iconWidth, iconHeight);
    buildQuads();
    // These states are set once and rely on no other code drawing in this context. Clockwise faces
    // are the front, matching the device's culling of counter-clockwise ones.
    glViewport(0, 0, 640, 480);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
}

// The context the objects were made in must be current. The glDelete calls ignore the name 0,
// which loadPicture returns for a picture it could not read.
FloorRenderer::~FloorRenderer()
{
    for (Model& m : models) {
        glDeleteVertexArrays(1, &m.vertexArray);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
        glDeleteTextures(1, &m.texture);
    }
    glDeleteTextures(1, &fontTexture);
    glDeleteTextures(1, &iconTexture);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &quadBuffer);
    glDeleteVertexArrays(1, &quadArray);
    for (const MeshProgram& p : meshPrograms)
        glDeleteProgram(p.program);
    glDeleteProgram(quadProgram);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
}

void FloorRenderer::buildPrograms()
{
    // Normals reach the shader in view space, so the light is turned into view space too: (-1, -1,
    // -1) normalised becomes about (-0.58, -0.58, 0.58). It is negated below because the shader
    // wants the direction towards the light.
    const gfx::Vector3 light = gfx::normalize(gfx::transformNormal(
        gfx::normalize({-1, -1, -1}), gfx::lookAtLeftHanded({0, 100, 0}, {0, 0, 0}, {0, 0, 1})));
    const float ambient = static_cast<float>(0x6F) / 255.0f;
    for (int textured = 0; textured < 2; ++textured) {
        // GLSL wants #version ahead of everything else, so MESH_FRAGMENT carries none and gets it
        // here with the constant. Index 1 is the textured program, the one drawModels picks for a
        // model with a texture.
        const std::string fragment = std::string("#version 330 core\nconst bool TEXTURED = ") +
                                     (textured != 0 ? "true" : "false") + ";\n" + MESH_FRAGMENT;
        MeshProgram& p = meshPrograms[textured];
        p.program = link(MESH_VERTEX, fragment.c_str(), error);
        // glUniform calls write to the program in use, so this has to come before them.
        glUseProgram(p.program);
        glUniform3f(glGetUniformLocation(p.program, "towardLight"), -light.x, -light.y, -light.z);
        glUniform3f(glGetUniformLocation(p.program, "ambientLight"), ambient, ambient, ambient);
        p.diffuse = glGetUniformLocation(p.program, "diffuse");
        p.ambient = glGetUniformLocation(p.program, "ambient");
        p.emissive = glGetUniformLocation(p.program, "emissive");
    }
    // The picture samplers are left at their initial value 0, the texture unit that is active by
    // default and that every bind here uses.
    quadProgram = link(QUAD_VERTEX, QUAD_FRAGMENT, error);
}

unsigned FloorRenderer::loadPicture(const std::string& path, int& width, int& height)
{
    const auto bytes = platform::files::readWholeFile(path);
    gfx::Image image;
    auto& codec = platform::Service<gfx::ImageCodec>::get();
    // On failure width and height stay as the caller set them, and the message in error is the
    // only report.
    if (!bytes || !codec.decode(bytes->data(), bytes->size(), image)) {
        error += "no picture " + path + "\n";
        return 0;
    }
    width = image.width;
    height = image.height;
    // Each side grows to the next power of two: 640 becomes 1024, while 256 stays. The callers
    // still get the picture's own size.
    int w = 1, h = 1;
    while (w < image.width)
        w *= 2;
    while (h < image.height)
        h *= 2;
    const gfx::Image surface = codec.resize(image, w, h, gfx::ResizeFilter::Triangle);
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, surface.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Only level 0 is uploaded, and neither the filters nor this limit asks for a further one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return texture;
}

void FloorRenderer::loadModel(int which)
{
    const std::string path = std::string("Media/Model/") + modelFile(static_cast<bench::Model>(which));
    const auto bytes = platform::files::readWholeFile(path);
    gfx::MeshData mesh;
    // A model that fails leaves its entry in models untouched and loading goes on with the next
    // one.
    if (!bytes || !platform::Service<gfx::MeshCodec>::get().decodeX(bytes->data(), bytes->size(), mesh)) {
        error += "no model " + path + "\n";
        return;
    }
    Model& m = models[which];
    // Each subset's vertices get its material's index.
    std::vector<float> material(mesh.vertices.size(), 0.0f);
    // The shader's material arrays have four slots, so only the first four subsets are stored;
    // vertices of later ones keep index 0. With the index in the vertex, one draw call covers all
    // subsets.
    for (std::size_t s = 0; s < mesh.subsets.size() && s < 4; ++s) {
        for (std::uint32_t i = 0; i < mesh.subsets[s].indexCount; ++i)
            material[mesh.indices[mesh.subsets[s].firstIndex + i]] = static_cast<float>(s);
        const gfx::MeshMaterial& source = mesh.materials[s];
        const float d[4] = {source.diffuse.r, source.diffuse.g, source.diffuse.b, source.diffuse.a};
        const float e[4] = {source.emissive.r, source.emissive.g, source.emissive.b, source.emissive.a};
        for (int c = 0; c < 4; ++c) {
            // The ambient colour is taken from the diffuse one. Slots are four floats wide: alpha
            // of subset 2 is at 2 * 4 + 3 = 11.
            m.diffuse[s * 4 + c] = m.ambient[s * 4 + c] = d[c];
            m.emissive[s * 4 + c] = e[c];
        }
        // The texture belongs to the whole model, not to a subset, as drawModels binds one per
        // draw call.
        if (!source.textureFile.empty()) {
            int w = 0, h = 0;
            m.texture = loadPicture("Media/Model/" + source.textureFile, w, h);
        }
    }
    m.materialCount = static_cast<int>(mesh.subsets.size());
    m.indexCount = static_cast<int>(mesh.indices.size());
    glGenVertexArrays(1, &m.vertexArray);
    glBindVertexArray(m.vertexArray);
    glGenBuffers(1, &m.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
    std::vector<float> vertices;
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
        const gfx::MeshVertex& x = mesh.vertices[v];
        vertices.insert(vertices.end(), {x.position.x, x.position.y, x.position.z, x.normal.x, x.normal.y, x.normal.z,
                                         x.uv.x, x.uv.y, material[v]});
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * 4), vertices.data(), GL_STATIC_DRAW);
    // Position, normal, texture coordinates and material have 3, 3, 2 and 1 floats, at bytes 0,
    // 12, 24 and 32 of a 36-byte vertex.
    for (GLuint a = 0; a < 4; ++a)
        floatAttribute(a, a < 2 ? 3 : (a == 2 ? 2 : 1), 9 * 4, (a == 3 ? 8 : a * 3) * 4, false);
    glGenBuffers(1, &m.indexBuffer);
    // The index buffer's binding is part of the vertex array, so it must stay bound until the
    // array is released below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Locations 4 to 7 take the matrix rows at floats 0, 4, 8 and 12, 8 to 10 the normal matrix at
    // 16, 19 and 22, and 11 the alpha at 25. The divisors set here stay; drawModels moves only the
    // offsets.
    for (GLuint a = 0; a < 8; ++a)
        floatAttribute(4 + a, a < 4 ? 4 : (a < 7 ? 3 : 1), INSTANCE_FLOATS * 4,
                       (a < 4 ? a * 4 : (a < 7 ? 16 + (a - 4) * 3 : 25)) * 4, true);
    glBindVertexArray(0);
}

void FloorRenderer::buildQuads()
{
    glGenVertexArrays(1, &quadArray);
    glBindVertexArray(quadArray);
    glGenBuffers(1, &quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    pointQuadAttributes(0);
    glBindVertexArray(0);
}

void FloorRenderer::draw(const FrameScene& scene)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // glClear obeys the depth mask, so depth writing must be on for the depth buffer to be
    // cleared.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The models go first: drawQuads relies on the depth test and blending switched on there.
    drawModels(scene);
    drawQuads(scene);
}

void FloorRenderer::drawModels(const FrameScene& scene)
{
    const gfx::Matrix view = gfx::lookAtLeftHanded({0, 100, 0}, {0, 0, 0}, {0, 0, 1});
    const gfx::Matrix all = viewProjection();
    for (auto& list : byModel)
        list.clear();
    instances.clear();
    for (const MeshDraw& d : scene.meshes) {
        const gfx::Matrix world =
            Mesh::worldMatrix({d.x, d.y, d.z}, {d.scaleX, d.scaleY, d.scaleZ}, {d.turnX, d.turnY, d.turnZ}, d.order);
        const gfx::Matrix wvp = world * all;
        gfx::Matrix inverse = gfx::Matrix::identity();
        // The columns of the inverse are sent as the shader's columns, which makes its product the
        // inverse transpose and keeps normals upright under uneven scaling. The shader does not
        // renormalise, so a mesh scaled by 2 gets normals of half the length and dimmer direct
        // light.
        gfx::invert(world * view, inverse);
        // The index is taken before the floats are appended: for the third mesh, 52 / 26 = 2.
        byModel[static_cast<int>(d.model)].push_back(static_cast<int>(instances.size() / INSTANCE_FLOATS));
        instances.insert(instances.end(), &wvp.m[0][0], &wvp.m[0][0] + 16);
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                instances.push_back(inverse.m[row][column]);
        instances.push_back(d.alpha);
    }
    // Instances of a model together: one draw per model, each from its own run of the buffer.
    std::vector<float> grouped;
    grouped.reserve(instances.size());
    std::array<int, MODEL_COUNT> first{};
    for (int m = 0; m < MODEL_COUNT; ++m) {
        // With 3, 0 and 2 instances of the first three models, first begins 0, 3, 3. Within a
        // model the scene's order is kept; between models the order is that of the enum.
        first[m] = static_cast<int>(grouped.size() / INSTANCE_FLOATS);
        for (int i : byModel[m])
            grouped.insert(grouped.end(), instances.begin() + i * INSTANCE_FLOATS,
                           instances.begin() + (i + 1) * INSTANCE_FLOATS);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A new store each frame spares the driver from waiting for draws that still read the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grouped.size() * 4), grouped.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    for (int m = 0; m < MODEL_COUNT; ++m) {
        const Model& model = models[m];
        if (byModel[m].empty() || model.indexCount == 0)
            continue;
        // One draw call has one blend mode, so it is chosen per model and the additive flag of the
        // single draws is not read here. The background adds its light to what is there.
        glBlendFunc(GL_SRC_ALPHA, m == static_cast<int>(bench::Model::Background) ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        const MeshProgram& program = meshPrograms[model.texture != 0 ? 1 : 0];
        glUseProgram(program.program);
        glUniform4fv(program.diffuse, 4, model.diffuse.data());
        glUniform4fv(program.ambient, 4, model.ambient.data());
        glUniform4fv(program.emissive, 4, model.emissive.data());
        glBindTexture(GL_TEXTURE_2D, model.texture);
        glBindVertexArray(model.vertexArray);
        // The instance attributes start at this model's run of the buffer.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Each offset skips the instances of the models before: with first at 3, alpha starts at
        // (3 * 26 + 25) * 4 = byte 412.
        for (GLuint a = 0; a < 8; ++a)
            glVertexAttribPointer(4 + a, a < 4 ? 4 : (a < 7 ? 3 : 1), GL_FLOAT, GL_FALSE, INSTANCE_FLOATS * 4,
                                  reinterpret_cast<const void*>(static_cast<std::size_t>(
                                      (first[m] * INSTANCE_FLOATS + (a < 4 ? a * 4 : (a < 7 ? 16 + (a - 4) * 3 : 25))) *
                                      4)));
        glDrawElementsInstanced(GL_TRIANGLES, model.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(byModel[m].size()));
    }
}

void FloorRenderer::drawQuads(const FrameScene& scene)
{
    std::vector<float> quads;
    auto add = [&quads](float x, float y, float w, float h, float u, float v, float du, float dv, std::uint32_t c,
                        bool textured) {
        float bits = 0;
        static_assert(sizeof bits == sizeof c);
        // The bits are copied, not converted: a numeric conversion would change the bytes that
        // attribute 2 reads as four channels.
        __builtin_memcpy(&bits, &c, sizeof c);
        quads.insert(quads.end(), {x, y, w, h, u, v, du, dv, bits, textured ? 1.0f : 0.0f});
    };
    const std::string charset = "0123456789@?{}ABCDEFGHIJKLMNOPQRSTUVWXYZ=.";
    auto text = [&](const std::string& s, float x, float y, std::uint32_t c) {
        for (char ch : s) {
            const auto at = charset.find(ch);
            // S has index 32, so it takes column 0 of row 1. A character outside the set, such as
            // a space, draws nothing but still moves x on by 8.
            if (at != std::string::npos)
                add(x, y, 8, 8, static_cast<float>(at % 32) * 0.03125f, static_cast<float>(at / 32) * 0.14285715f,
                    0.03125f, 0.14285715f, c, true);
            x += 8;
        }
    };
    for (const TextDraw& t : scene.popups)
        text(t.text, t.x, t.y, t.colour);
    for (const RectDraw& r : scene.gauge)
        add(r.x, r.y, r.w, r.h, 0, 0, 0, 0, r.colour, false);
    for (const TextDraw& t : scene.display) {
        // The shadow goes in first. All quads share one depth, and GL_LEQUAL lets the later text
        // cover it.
        if (t.shadow)
            text(t.text, t.x + 2, t.y + 2, t.shadowColour);
        text(t.text, t.x, t.y, t.colour);
    }
    // The count is taken before the icons join the buffer, because they need another texture and
    // so a second draw. The gauge's plain rectangles share the first draw through their textured
    // flag.
    const auto glyphQuads = static_cast<GLsizei>(quads.size() / QUAD_FLOATS);
    for (int i = 0; i < scene.lifeIcons; ++i)
        add(500.0f + 32.0f * static_cast<float>(i), 0, static_cast<float>(iconWidth), static_cast<float>(iconHeight),
            0, 0, 1, 1, 0xFFFFFFFFu, true);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * 4), quads.data(), GL_STREAM_DRAW);
    glUseProgram(quadProgram);
    // The last model drawn may have left the additive mode on.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(quadArray);
    pointQuadAttributes(0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, glyphQuads);
    // The icons start behind the glyph quads: after 100 of them, at byte 4000.
    pointQuadAttributes(static_cast<std::size_t>(glyphQuads) * QUAD_FLOATS * 4);
    glBindTexture(GL_TEXTURE_2D, iconTexture);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, scene.lifeIcons);
    glBindVertexArray(0);
}

} // namespace bench
