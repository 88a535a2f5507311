/*
 * Turns control points into a smooth curve that can be addressed by distance. An evaluation first
 * calls Refresh, which rebuilds a table of sampled positions and cumulative lengths when the
 * points have changed; ParameterAt then maps a length fraction to a curve parameter and LocalAt
 * computes the point there. This all happens in local space, and the public methods apply the
 * transform last. LocalAt and ParameterAt read the cache unchecked, so they need a Refresh that
 * found at least two points.
 */
#include "engine/spline/SplinePath.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {

// Length samples per segment; the fraction-to-distance error stays far below a millimetre on level paths.
constexpr int SamplesPerSegment = 32;

// The gap is the square root of the distance: points 4 apart get knots 2 apart.
double Knot(double t, Vector3 a, Vector3 b) {
    // Centripetal spacing; coincident points still get a gap so that no division is by zero.
    return t + std::max(std::sqrt(static_cast<double>((b - a).magnitude())), 1e-3);
}

// Gives a at ta and b at tb. A t outside that range extrapolates, which LocalAt relies on for its
// first and third blends.
Vector3 Blend(Vector3 a, Vector3 b, double ta, double tb, double t) {
    double w = (t - ta) / (tb - ta);
    return a * static_cast<float>(1.0 - w) + b * static_cast<float>(w);
}

}  // namespace

void SplinePath::Refresh() const {
    if (built_ && cached_ == points) return;
    // Stored before the size check, so a path that is too short is not rebuilt on every call; its
    // empty length table is what length() tests for.
    cached_ = points;
    built_ = true;
    lengths_.clear();
    samples_.clear();
    if (points.size() < 2) {
        if (!reported_) {
            reported_ = true;
            Log::Warning("SplinePath on '" + (attached() ? sceneObject().name : std::string("?")) + "' has " +
                         std::to_string(points.size()) + " control points; it needs at least 2 to be a path");
        }
        return;
    }
    size_t segments = points.size() - 1;
    lengths_.reserve(segments * SamplesPerSegment + 1);
    samples_.reserve(segments * SamplesPerSegment + 1);
    // Entry j belongs to parameter j / 32, so three points give two segments and 65 entries.
    lengths_.push_back(0.0);
    samples_.push_back(points.front());
    Vector3 previous = points.front();
    for (size_t s = 0; s < segments; ++s)
        for (int k = 1; k <= SamplesPerSegment; ++k) {
            Vector3 p = LocalAt(static_cast<double>(s) + static_cast<double>(k) / SamplesPerSegment);
            lengths_.push_back(lengths_.back() + (p - previous).magnitude());
            samples_.push_back(p);
            previous = p;
        }
}

Vector3 SplinePath::LocalAt(double parameter) const {
    const auto& p = cached_;
    size_t segments = p.size() - 1;
    double clamped = std::clamp(parameter, 0.0, static_cast<double>(segments));
    // At the very end the truncated value equals segments; the limit keeps it on the last segment
    // with u = 1 instead of reading past the points.
    size_t s = std::min(static_cast<size_t>(clamped), segments - 1);
    double u = clamped - static_cast<double>(s);
    Vector3 p1 = p[s], p2 = p[s + 1];
    // Beyond the ends the curve continues straight, through mirrored points.
    Vector3 p0 = s > 0 ? p[s - 1] : p1 * 2.0f - p2;
    Vector3 p3 = s + 2 < p.size() ? p[s + 2] : p2 * 2.0f - p1;
    double t0 = 0, t1 = Knot(t0, p0, p1), t2 = Knot(t1, p1, p2), t3 = Knot(t2, p2, p3);
    double t = t1 + u * (t2 - t1);
    // Repeated linear blends, three, then two, then one. At t1 the result is exactly p1 and at t2
    // it is p2, so the curve passes through its control points.
    Vector3 a1 = Blend(p0, p1, t0, t1, t), a2 = Blend(p1, p2, t1, t2, t), a3 = Blend(p2, p3, t2, t3, t);
    Vector3 b1 = Blend(a1, a2, t0, t2, t), b2 = Blend(a2, a3, t1, t3, t);
    return Blend(b1, b2, t1, t2, t);
}

double SplinePath::ParameterAt(double fraction) const {
    double total = lengths_.back();
    double d = std::clamp(fraction, 0.0, 1.0) * total;
    // Finds the first sample beyond d, so j is the last one at or before it; j = 40 means
    // parameter 1.25.
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
    size_t j = it == lengths_.begin() ? 0 : static_cast<size_t>(it - lengths_.begin()) - 1;
    // At fraction 1 no sample lies beyond d, so the end of the last segment is returned.
    if (j + 1 >= lengths_.size()) return static_cast<double>(cached_.size() - 1);
    double span = lengths_[j + 1] - lengths_[j];
    if (span <= 0) return static_cast<double>(j) / SamplesPerSegment;
    double wanted = d - lengths_[j];
    double u0 = static_cast<double>(j) / SamplesPerSegment, u1 = static_cast<double>(j + 1) / SamplesPerSegment;
    // The curve's speed varies within a sample; one secant step on the chord length corrects for it.
    double u = u0 + (u1 - u0) * (wanted / span);
    double reached = (LocalAt(u) - samples_[j]).magnitude();
    // If 0.5 was wanted and the guess reached 0.4, the step from u0 grows by 1.25. The clamp below
    // keeps the result within this sample's interval.
    if (reached > 1e-9) u = u0 + (u - u0) * (wanted / reached);
    return std::clamp(u, u0, u1);
}

Vector3 SplinePath::EvaluatePosition(double fraction) const {
    Refresh();
    if (points.size() < 2) {
        if (points.empty()) return attached() ? transform().position() : Vector3::zero();
        return attached() ? transform().TransformPoint(points[0]) : points[0];
    }
    Vector3 local = LocalAt(ParameterAt(fraction));
    return attached() ? transform().TransformPoint(local) : local;
}

Vector3 SplinePath::EvaluateDirection(double fraction) const {
    Refresh();
    if (points.size() < 2) return attached() ? transform().forward() : Vector3::forward();
    double segments = static_cast<double>(points.size() - 1);
    double u = ParameterAt(fraction);
    constexpr double h = 1e-3;
    // The difference is central inside the path and becomes one-sided at its ends, where u - h or
    // u + h would leave the curve.
    double lo = std::max(0.0, u - h), hi = std::min(segments, u + h);
    Vector3 d = LocalAt(hi) - LocalAt(lo);
    if (attached()) d = transform().TransformVector(d);
    Vector3 n = d.normalized();
    // Coincident points give no direction, so forward stands in for it.
    return n == Vector3::zero() ? (attached() ? transform().forward() : Vector3::forward()) : n;
}

Quaternion SplinePath::EvaluateRotation(double fraction, Vector3 up) const {
    return Quaternion::LookRotation(EvaluateDirection(fraction), up);
}

double SplinePath::length() const {
    Refresh();
    if (lengths_.empty()) return 0.0;
    double scale = attached() ? std::fabs(transform().lossyScale().x) : 1.0;
    return lengths_.back() * scale;
}

double SplinePath::Travel(double from, double distance) const {
    double total = length();
    // Also avoids dividing by a zero length.
    if (total <= 0) return std::clamp(from, 0.0, 1.0);
    return std::clamp(from + distance / total, 0.0, 1.0);
}

}  // namespace Engine
