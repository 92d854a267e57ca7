// Vectors, colours and 4x4 matrices for the device, in the device's own convention:
// row vectors multiplied on the left (p' = p * M), left-handed, angles in radians.
#pragma once

#include <cstdint>

namespace platform::gfx {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// Four float channels as the device's colour values use them; not clamped.
struct ColorValue {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// A packed colour 0xAARRGGBB.
using Argb = std::uint32_t;

// m[row][column]; row 3 holds the translation.
struct Matrix {
    float m[4][4] = {};

    static Matrix identity();
};

Matrix operator*(const Matrix& a, const Matrix& b);

Matrix scalingMatrix(float x, float y, float z);
Matrix translationMatrix(float x, float y, float z);
Matrix rotationXMatrix(float radians);
Matrix rotationYMatrix(float radians);
Matrix rotationZMatrix(float radians);

// Camera at eye looking at target, left-handed (z grows into the screen).
Matrix lookAtLeftHanded(const Vector3& eye, const Vector3& target, const Vector3& up);

// Orthographic projection of a width x height box onto clip space, depth nearZ..farZ to 0..1.
Matrix orthoLeftHanded(float width, float height, float nearZ, float farZ);

Matrix transpose(const Matrix& a);

// The inverse, or false (and the matrix unchanged) when it has none.
bool invert(const Matrix& a, Matrix& result);

// Unit vector; the zero vector stays zero.
Vector3 normalize(const Vector3& v);
float dot(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
float length(const Vector3& v);

// (v, 1) * M, without the division by w.
Vector4 transform(const Vector3& v, const Matrix& m);

// (v, 1) * M divided by w.
Vector3 transformPoint(const Vector3& v, const Matrix& m);

// (v, 0) * M: a direction, unaffected by translation.
Vector3 transformNormal(const Vector3& v, const Matrix& m);

ColorValue colorFromArgb(Argb argb);

// Each channel clamped to 0..1 and rounded to 8 bits.
Argb argbFromColor(const ColorValue& color);

} // namespace platform::gfx
