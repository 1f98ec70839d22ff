// Small vector, quaternion, matrix and colour types of the engine.
//
// World space: x to the right, y up, z forward (a left-handed frame, as the joystick
// maps its x to world x and its y to world z). Angles are degrees unless a name says
// radians. Euler angles apply z, then x, then y (roll, pitch, yaw).
#pragma once

#include <cmath>
#include <cstdint>

namespace Engine {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg_To_Rad = Pi / 180.0f;
inline constexpr float Rad_To_Deg = 180.0f / Pi;

// A 2-vector: screen pixels, joystick offsets, UI sizes.
struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const Vector2&) const = default;
  constexpr float Sqr_Magnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(Sqr_Magnitude()); }
  // Unit vector, or zero when the length is not above 0.00001.
  Vector2 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector2{};
  }
};

// A 3-vector: world positions, directions, scales, Euler angles.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr float Sqr_Magnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(Sqr_Magnitude()); }
  // Unit vector, or zero when the length is not above 0.00001.
  Vector3 Normalized() const {
    float m = Magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
};

constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Moves `current` towards `target` as a critically damped spring over `smooth_time`
// seconds, with `velocity` as its state, never overshooting the target.
float Smooth_Damp(float current, float target, float& velocity, float smooth_time, float delta_seconds);
Vector3 Smooth_Damp(Vector3 current, Vector3 target, Vector3& velocity, float smooth_time, float delta_seconds);

// A unit quaternion rotation.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  constexpr bool operator==(const Quaternion&) const = default;

  constexpr Quaternion operator*(Quaternion q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  constexpr Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

  static Quaternion Angle_Axis(float degrees, Vector3 axis);
  // Rotation applying z, then x, then y, in degrees.
  static Quaternion Euler(Vector3 degrees);
  // Euler angles in degrees, each in [0, 360).
  Vector3 Euler_Angles() const;
  // Rotation whose forward is `forward` and whose up is as close to `up` as possible.
  static Quaternion Look_Rotation(Vector3 forward, Vector3 up = Vector3::Up());
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  Quaternion Normalized() const;
};

// A column-major 4x4 matrix (m[column * 4 + row]), as OpenGL takes it.
struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4 Identity() { return {}; }
  static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  static Matrix4 Perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane);
  static Matrix4 Orthographic(float left, float right, float bottom, float top, float near_plane, float far_plane);
  Matrix4 operator*(const Matrix4& o) const;
  Vector3 Transform_Point(Vector3 p) const;
  Vector3 Transform_Direction(Vector3 d) const;
  Matrix4 Inverse() const;
  float& operator()(int row, int column) { return m[column * 4 + row]; }
  float operator()(int row, int column) const { return m[column * 4 + row]; }
};

// A linear RGBA colour, each 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace Engine
