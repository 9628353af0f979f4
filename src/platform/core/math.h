#pragma once

#include <cmath>

namespace platform {

/// A 2D vector in world units unless stated otherwise.
struct Vec2 {
    float x = 0;
    float y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

/// A 3D vector; the game lives in the x-y plane and uses z as depth.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    Vec2 xy() const { return {x, y}; }
};

/// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(Color p, Color q) = default;
};

/// An axis-aligned box in world units.
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half size
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
};

}  // namespace platform
