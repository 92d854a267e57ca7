// Matrix and vector helpers in the device's row-vector, left-handed convention.
#include "platform/gfx/Math.h"

#include <cmath>
#include <utility>

namespace platform::gfx {

// Builds, combines, inverts and applies 4x4 matrices, and converts colours between packed and
// float form. The scaling, translation, rotation, camera and projection builders start from the
// identity and write only the elements that matter to them. They share one layout with the
// transform functions: a row for each input component, a column for each output component, and the
// translation in row 3. A change to that layout has to be made in all of them together. Nothing is
// kept between calls.
Matrix Matrix::identity()
{
    Matrix result;
    for (int i = 0; i < 4; ++i)
        result.m[i][i] = 1.0f;
    return result;
}

// The left matrix takes effect first, since v * (a * b) equals (v * a) * b. With a scaling by 2
// and b moving x by 3, x = 1 becomes 5; the other way round it becomes 8.
Matrix operator*(const Matrix& a, const Matrix& b)
{
    Matrix result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row][k] * b.m[k][column];
            result.m[row][column] = sum;
        }
    }
    return result;
}

Matrix scalingMatrix(float x, float y, float z)
{
    Matrix result = Matrix::identity();
    result.m[0][0] = x;
    result.m[1][1] = y;
    result.m[2][2] = z;
    return result;
}

Matrix translationMatrix(float x, float y, float z)
{
    Matrix result = Matrix::identity();
    result.m[3][0] = x;
    result.m[3][1] = y;
    result.m[3][2] = z;
    return result;
}

// A positive angle turns +y towards +z: at a quarter turn (0, 1, 0) picks up row 1 and becomes (0,
// 0, 1).
Matrix rotationXMatrix(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Matrix result = Matrix::identity();
    result.m[1][1] = c;
    result.m[1][2] = s;
    result.m[2][1] = -s;
    result.m[2][2] = c;
    return result;
}

// A positive angle turns +z towards +x, so the minus sign sits in row 0, unlike in the X and Z
// rotations.
Matrix rotationYMatrix(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Matrix result = Matrix::identity();
    result.m[0][0] = c;
    result.m[0][2] = -s;
    result.m[2][0] = s;
    result.m[2][2] = c;
    return result;
}

// A positive angle turns +x towards +y.
Matrix rotationZMatrix(float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Matrix result = Matrix::identity();
    result.m[0][0] = c;
    result.m[0][1] = s;
    result.m[1][0] = -s;
    result.m[1][1] = c;
    return result;
}

Matrix lookAtLeftHanded(const Vector3& eye, const Vector3& target, const Vector3& up)
{
    const Vector3 zAxis = normalize({target.x - eye.x, target.y - eye.y, target.z - eye.z});
    // When up is parallel to the view direction, or eye equals target, the cross product is zero
    // and normalize keeps it zero, leaving a matrix without an inverse.
    const Vector3 xAxis = normalize(cross(up, zAxis));
    // Needs no normalize, being the cross product of two perpendicular unit vectors.
    const Vector3 yAxis = cross(zAxis, xAxis);
    Matrix result = Matrix::identity();
    const Vector3 axes[3] = {xAxis, yAxis, zAxis};
    for (int column = 0; column < 3; ++column) {
        result.m[0][column] = axes[column].x;
        result.m[1][column] = axes[column].y;
        result.m[2][column] = axes[column].z;
        // Moves the eye to the origin: each axis's dot product with eye is cancelled by this term.
        result.m[3][column] = -dot(axes[column], eye);
    }
    return result;
}

// Width and height must not be zero, and nearZ must differ from farZ. With nearZ 1 and farZ 101
// the depth scale is 0.01 and the offset -0.01, so z = 1 gives 0 and z = 101 gives 1.
Matrix orthoLeftHanded(float width, float height, float nearZ, float farZ)
{
    Matrix result = Matrix::identity();
    result.m[0][0] = 2.0f / width;
    result.m[1][1] = 2.0f / height;
    result.m[2][2] = 1.0f / (farZ - nearZ);
    result.m[3][2] = nearZ / (nearZ - farZ);
    return result;
}

Matrix transpose(const Matrix& a)
{
    Matrix result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result.m[row][column] = a.m[column][row];
    return result;
}

bool invert(const Matrix& a, Matrix& result)
{
    // Gauss-Jordan elimination with partial pivoting, in double for headroom.
    double work[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The left half starts as a and the right half as the identity; the row steps that
            // turn the left into the identity turn the right into the inverse.
            work[row][column] = a.m[row][column];
            work[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        // Takes the largest remaining entry in the column as pivot, which avoids dividing by a
        // zero or needlessly small number.
        for (int row = column + 1; row < 4; ++row)
            if (std::fabs(work[row][column]) > std::fabs(work[pivot][column]))
                pivot = row;
        // Only an exact zero counts as singular; a nearly singular matrix still yields a result,
        // possibly with very large elements.
        if (work[pivot][column] == 0.0)
            return false;
        for (int k = 0; k < 8; ++k)
            std::swap(work[column][k], work[pivot][k]);
        // Computed before the loop, which overwrites the pivot itself with 1.
        const double scale = 1.0 / work[column][column];
        for (int k = 0; k < 8; ++k)
            work[column][k] *= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            // Copied first because the loop below turns this very element into zero.
            const double factor = work[row][column];
            for (int k = 0; k < 8; ++k)
                work[row][k] -= factor * work[column][k];
        }
    }
    // Written only after every column succeeded, so a failure leaves result untouched, and result
    // may be the same matrix as a.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result.m[row][column] = static_cast<float>(work[row][column + 4]);
    return true;
}

float dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float length(const Vector3& v)
{
    return std::sqrt(dot(v, v));
}

Vector3 normalize(const Vector3& v)
{
    const float size = length(v);
    if (size == 0.0f)
        return {};
    return {v.x / size, v.y / size, v.z / size};
}

Vector4 transform(const Vector3& v, const Matrix& m)
{
    Vector4 result;
    result.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0];
    result.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1];
    result.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2];
    result.w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3];
    return result;
}

Vector3 transformPoint(const Vector3& v, const Matrix& m)
{
    const Vector4 h = transform(v, m);
    // With w at zero there is nothing to divide by, so the undivided coordinates are returned.
    if (h.w == 0.0f)
        return {h.x, h.y, h.z};
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

// The length is not restored, so a scaling matrix also scales the direction.
Vector3 transformNormal(const Vector3& v, const Matrix& m)
{
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

ColorValue colorFromArgb(Argb argb)
{
    const auto channel = [argb](int shift) {
        return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f;
    };
    return {channel(16), channel(8), channel(0), channel(24)};
}

Argb argbFromColor(const ColorValue& color)
{
    const auto channel = [](float value, int shift) -> Argb {
        // Written as a negated comparison so that NaN gives 0 too, instead of reaching the integer
        // cast.
        if (!(value > 0.0f))
            return 0;
        if (value >= 1.0f)
            return 0xFFu << shift;
        // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, or 0x80.
        return static_cast<Argb>(value * 255.0f + 0.5f) << shift;
    };
    return channel(color.a, 24) | channel(color.r, 16) | channel(color.g, 8) | channel(color.b, 0);
}

} // namespace platform::gfx
