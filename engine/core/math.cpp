/*
 * Computes damped motion, rotations and 4x4 transforms. Rotations are built as quaternions from
 * half angles, and Matrix4::TRS combines one with a position and a scale into a matrix. Matrices
 * are stored column by column, so m[12] to m[14] hold the translation, and in a product the
 * right-hand factor applies first. No state is kept here between calls: the caller's velocity
 * carries a Smooth_Damp motion from one step to the next.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace Engine {

namespace {
// The spring's decay over one step, as the common game-engine approximation of exp(-x).
float Spring_Decay(float omega, float dt) {
  // At x = 1 the result is 1 / 2.715 = 0.368, close to exp(-1); at dt = 0 it is exactly 1, so
  // nothing decays.
  float x = omega * dt;
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace

Vector3 Smooth_Damp(Vector3 current, Vector3 target, Vector3& velocity, float smooth_time, float dt) {
  // The floor keeps omega finite when the smooth time is zero or negative.
  smooth_time = std::max(0.0001f, smooth_time);
  float omega = 2.0f / smooth_time;
  float decay = Spring_Decay(omega, dt);
  Vector3 change = current - target;
  Vector3 temp = (velocity + change * omega) * dt;
  velocity = (velocity - temp * omega) * decay;
  Vector3 output = target + (change + temp) * decay;
  // A positive dot product means the step went past the target, seen from where it began. Snapping
  // to the target and zeroing the velocity stops the spring from swinging back.
  if (Dot(target - current, output - target) > 0) {
    output = target;
    velocity = dt > 0 ? (output - target) / dt : Vector3{};
  }
  return output;
}

float Smooth_Damp(float current, float target, float& velocity, float smooth_time, float dt) {
  // Runs the vector version along x alone, so both overloads share one formula and one overshoot
  // rule.
  Vector3 v{velocity, 0, 0};
  float output = Smooth_Damp(Vector3{current, 0, 0}, Vector3{target, 0, 0}, v, smooth_time, dt).x;
  velocity = v.x;
  return output;
}

Quaternion Quaternion::Angle_Axis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  // A quaternion holds half the turn: 90 degrees about y gives (0, 0.707, 0, 0.707).
  float half = degrees * Deg_To_Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
  // The turn about z applies first, then x, then y. Euler_Angles undoes exactly this order, so the
  // two must change together.
  return Angle_Axis(d.y, {0, 1, 0}) * Angle_Axis(d.x, {1, 0, 0}) * Angle_Axis(d.z, {0, 0, 1});
}

namespace {
float Wrap_Degrees(float a) {
  // fmod keeps the sign, so -90 becomes 270 only after the addition. A tiny negative angle plus
  // 360 can round to 360 itself, which the last test folds to 0.
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a -= 360.0f;
  return a;
}
}  // namespace

Vector3 Quaternion::Euler_Angles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz, so R[1][2] = -sin(pitch).
  float sin_pitch = 2.0f * (w * x - y * z);
  // Rounding can push the sine slightly beyond 1, where asin would return NaN.
  sin_pitch = std::clamp(sin_pitch, -1.0f, 1.0f);
  float pitch = std::asin(sin_pitch);
  float yaw, roll;
  // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis and both
  // arguments of these atan2 calls approach zero, so the angles would be mostly noise.
  if (std::fabs(sin_pitch) < 0.9999f) {
    yaw = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    roll = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  } else {
    // Gimbal lock: fold all of the remaining turn into yaw.
    yaw = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    roll = 0;
  }
  return {Wrap_Degrees(pitch * Rad_To_Deg), Wrap_Degrees(yaw * Rad_To_Deg), Wrap_Degrees(roll * Rad_To_Deg)};
}

Quaternion Quaternion::Look_Rotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  // A zero forward has no direction to face, so it yields no turn.
  if (f.Sqr_Magnitude() == 0) return Identity();
  Vector3 r = Cross(up, f).Normalized();
  if (r.Sqr_Magnitude() == 0) {
    // Looking straight along `up`: pick any right vector.
    r = Cross(Vector3{0, 0, 1}, f).Normalized();
    if (r.Sqr_Magnitude() == 0) r = Cross(Vector3{1, 0, 0}, f).Normalized();
  }
  // Already of unit length, since f and r are perpendicular unit vectors.
  Vector3 u = Cross(f, r);
  // Rotation matrix with columns r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch takes the root for one component, with s equal to four times it, and divides by s
  // for the others. Choosing by the trace and the largest diagonal entry keeps s well away from
  // zero. Facing -z with y up gives the diagonal -1, 1, -1: the m11 branch gets s = 4 and the
  // result (0, 1, 0, 0), a half turn about y.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::Normalized() const {
  float n = std::sqrt(x * x + y * y + z * z + w * w);
  // A zero quaternion becomes the identity instead of being divided by zero.
  if (n <= 0) return Identity();
  return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  float cos_half = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation, so flipping b makes the blend take the shorter way round.
  if (cos_half < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cos_half = -cos_half;
  }
  // For nearly equal rotations sin_half approaches zero and the weights below would lose
  // precision. A straight blend is close enough there, but it shortens the quaternion, hence the
  // normalizing.
  if (cos_half > 0.9995f) {
    return Quaternion{Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)}.Normalized();
  }
  float half = std::acos(cos_half);
  float sin_half = std::sin(half);
  // Halfway between rotations 90 degrees apart, half is 45 degrees and both weights are 0.541,
  // which keeps the result at unit length.
  float wa = std::sin((1 - t) * half) / sin_half;
  float wb = std::sin(t * half) / sin_half;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Matrix4 Matrix4::TRS(Vector3 p, Quaternion q, Vector3 s) {
  Matrix4 r;
  // Each column is one scaled axis after rotation, so a point is scaled, then rotated, then moved.
  // With no rotation, scale (2, 1, 1) and position (5, 0, 0), the point (1, 0, 0) lands at (7, 0,
  // 0).
  Vector3 cx = q * Vector3{s.x, 0, 0};
  Vector3 cy = q * Vector3{0, s.y, 0};
  Vector3 cz = q * Vector3{0, 0, s.z};
  r.m[0] = cx.x;
  r.m[1] = cx.y;
  r.m[2] = cx.z;
  r.m[3] = 0;
  r.m[4] = cy.x;
  r.m[5] = cy.y;
  r.m[6] = cy.z;
  r.m[7] = 0;
  r.m[8] = cz.x;
  r.m[9] = cz.y;
  r.m[10] = cz.z;
  r.m[11] = 0;
  r.m[12] = p.x;
  r.m[13] = p.y;
  r.m[14] = p.z;
  r.m[15] = 1;
  return r;
}

Matrix4 Matrix4::Perspective(float fov_y_degrees, float aspect, float n, float f) {
  Matrix4 r;
  float t = 1.0f / std::tan(fov_y_degrees * Deg_To_Rad * 0.5f);
  // Entries not assigned below must be zero, including the bottom-right one, so that w becomes -z
  // alone.
  for (float& v : r.m) v = 0;
  r(0, 0) = t / aspect;
  r(1, 1) = t;
  // Depth runs from -1 at z = -n to 1 at z = -f after the division by w. With n = 1 and f = 3 the
  // two entries are -2 and -3, so z = -3 gives 3 / 3 = 1. Equal n and f would divide by zero.
  r(2, 2) = (f + n) / (n - f);
  r(2, 3) = 2 * f * n / (n - f);
  r(3, 2) = -1;
  return r;
}

Matrix4 Matrix4::Orthographic(float l, float r_, float b, float t, float n, float f) {
  // Not cleared as in Perspective: the entries left unset here, the bottom-right one among them,
  // keep a default Matrix4's values.
  Matrix4 r;
  r(0, 0) = 2 / (r_ - l);
  r(1, 1) = 2 / (t - b);
  r(2, 2) = -2 / (f - n);
  r(0, 3) = -(r_ + l) / (r_ - l);
  r(1, 3) = -(t + b) / (t - b);
  r(2, 3) = -(f + n) / (f - n);
  return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
      r(row, c) = s;
    }
  return r;
}

Vector3 Matrix4::Transform_Point(Vector3 p) const {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // Projection matrices need this division. Affine ones give w = 1 and skip it, and a point with w
  // = 0 comes back undivided.
  if (w != 0 && w != 1) return {x / w, y / w, z / w};
  return {x, y, z};
}

Vector3 Matrix4::Transform_Direction(Vector3 d) const {
  // Leaves out the translation and the division by w; any scale remains, so the result may not be
  // of unit length.
  return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
          m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Matrix4 Matrix4::Inverse() const {
  // Cofactor expansion; the matrices here are small and few.
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  // Reuses the cofactors already computed. For a uniform scale of 2, inv[0] is 4 and det is 8,
  // giving 0.5.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4 r;
  // A singular matrix has no inverse, so the caller gets a default Matrix4 with no sign of
  // failure. The test is exact: a nearly singular matrix still goes through and yields very large
  // entries.
  if (det == 0) return r;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
  return r;
}

}  // namespace Engine
