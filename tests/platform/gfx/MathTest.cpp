// The matrix and vector helpers: row-vector products, rotations, camera and projection.
#include "platform/gfx/Math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace platform::gfx;

// Checks the matrix, vector and colour helpers against results worked out by hand. Points and
// directions are run through a matrix and compared by expectNear(), which allows for float
// rounding in each component. Vectors are rows, so in a product the left matrix acts first. Angles
// are in radians and written as fractions of TURN, one full turn.
constexpr float TURN = 6.2831855f;

// The tolerance is needed because a quarter turn in float has a cosine very near 0 but not equal
// to it.
void expectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct PointCase {
    const char* name;
    Matrix matrix;
    Vector3 point;
    Vector3 expected;
};

TEST(Math, BasicMatricesMovePointsAsTheDeviceDoes)
{
    const PointCase cases[] = {
        {"identity", Matrix::identity(), {1, 2, 3}, {1, 2, 3}},
        {"scaling", scalingMatrix(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
        {"translation", translationMatrix(10, 0, -5), {1, 2, 3}, {11, 2, -2}},
        // Left-handed rotations: a quarter turn about x takes y to z.
        {"x quarter", rotationXMatrix(TURN / 4), {0, 1, 0}, {0, 0, 1}},
        // ... about y takes z to x.
        {"y quarter", rotationYMatrix(TURN / 4), {0, 0, 1}, {1, 0, 0}},
        // ... about z takes x to y.
        {"z quarter", rotationZMatrix(TURN / 4), {1, 0, 0}, {0, 1, 0}},
        {"y half", rotationYMatrix(TURN / 2), {1, 0, 0}, {-1, 0, 0}},
        {"x full turn", rotationXMatrix(TURN), {0, 1, 0}, {0, 1, 0}},
    };
    for (const PointCase& c : cases) {
        // Failures are reported from inside expectNear(), so the trace is what tells which case
        // went wrong.
        SCOPED_TRACE(c.name);
        expectNear(transformPoint(c.point, c.matrix), c.expected);
    }
}

TEST(Math, ProductAppliesTheLeftFactorFirst)
{
    // Scale, then move: the translation is not scaled.
    const Matrix scaleThenMove = scalingMatrix(2, 2, 2) * translationMatrix(10, 0, -5);
    // x is 1 * 2 + 10 = 12 and z is 0 * 2 - 5 = -5.
    expectNear(transformPoint({1, 0, 0}, scaleThenMove), {12, 0, -5});
    // Move, then scale: it is.
    const Matrix moveThenScale = translationMatrix(10, 0, -5) * scalingMatrix(2, 2, 2);
    // x is (1 + 10) * 2 = 22 and z is (0 - 5) * 2 = -10.
    expectNear(transformPoint({1, 0, 0}, moveThenScale), {22, 0, -10});
}

TEST(Math, CameraOfTheGameLooksStraightDown)
{
    // Eye above the origin, looking down, up along +z; 100 x 100 orthographic box.
    const Matrix view = lookAtLeftHanded({0, 100, 0}, {0, 0, 0}, {0, 0, 1});
    const Matrix projection = orthoLeftHanded(100, 100, 1, 1000);
    const Matrix viewProjection = view * projection;
    // Depth runs from 0 at distance 1 to 1 at distance 1000. The origin is 100 away from the eye,
    // so its depth is (100 - 1) / (1000 - 1) = 99/999. Half the box, 50 units, reaches the screen
    // edge at 1.
    const PointCase cases[] = {
        // World x is screen right, world -z (play-field y down) is screen down.
        {"centre", viewProjection, {0, 0, 0}, {0, 0, 99.0f / 999.0f}},
        {"right edge", viewProjection, {50, 0, 0}, {1, 0, 99.0f / 999.0f}},
        {"top edge", viewProjection, {0, 0, 50}, {0, 1, 99.0f / 999.0f}},
        {"near plane", viewProjection, {0, 99, 0}, {0, 0, 0}},
        {"far plane", viewProjection, {0, -900, 0}, {0, 0, 1}},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(transformPoint(c.point, c.matrix), c.expected);
    }
}

TEST(Math, NormalizeKeepsZeroAndScalesTheRest)
{
    const Vector3 cases[][2] = {
        {{-1, -1, -1}, {-0.57735026f, -0.57735026f, -0.57735026f}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 5, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases)
        expectNear(normalize(c[0]), c[1]);
}

TEST(Math, InverseUndoesAndSingularIsRefused)
{
    // Scale, rotation and translation together, so an inverse that handles just one of them would
    // not pass.
    const Matrix m = scalingMatrix(2, 3, 4) * rotationYMatrix(0.7f) * translationMatrix(1, 2, 3);
    Matrix inverse;
    ASSERT_TRUE(invert(m, inverse));
    const Matrix product = m * inverse;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(product.m[row][column], row == column ? 1.0f : 0.0f, 1e-5f);
    // A scale of 0 on y flattens space, so the determinant is 0 and no inverse exists.
    EXPECT_FALSE(invert(scalingMatrix(1, 0, 1), inverse));
}

TEST(Math, DirectionsIgnoreTranslation)
{
    expectNear(transformNormal({0, 1, 0}, translationMatrix(5, 5, 5)), {0, 1, 0});
    // The result keeps its length of 3: directions are scaled with the matrix and not normalized
    // again.
    expectNear(transformNormal({1, 0, 0}, scalingMatrix(3, 1, 1)), {3, 0, 0});
}

struct ColorCase {
    Argb argb;
    ColorValue color;
};

TEST(Math, PackedColoursRoundTrip)
{
    // The top byte is alpha, followed by red, green and blue: 0xFF102030 has red 0x10, which is
    // 16/255. The third case shows that colour survives an alpha of 0.
    const ColorCase cases[] = {
        {0xFFFFFFFFu, {1, 1, 1, 1}},
        {0x80000000u, {0, 0, 0, 128.0f / 255.0f}},
        {0x006F6F6Fu, {111.0f / 255.0f, 111.0f / 255.0f, 111.0f / 255.0f, 0}},
        {0xFF102030u, {16.0f / 255.0f, 32.0f / 255.0f, 48.0f / 255.0f, 1}},
    };
    for (const ColorCase& c : cases) {
        const ColorValue unpacked = colorFromArgb(c.argb);
        EXPECT_FLOAT_EQ(unpacked.r, c.color.r);
        EXPECT_FLOAT_EQ(unpacked.g, c.color.g);
        EXPECT_FLOAT_EQ(unpacked.b, c.color.b);
        EXPECT_FLOAT_EQ(unpacked.a, c.color.a);
        EXPECT_EQ(argbFromColor(c.color), c.argb);
    }
    // Out-of-range channels are clamped when packed.
    EXPECT_EQ(argbFromColor({1.7f, -0.2f, 0.5f, 2.0f}), 0xFFFF0080u);
}

} // namespace
