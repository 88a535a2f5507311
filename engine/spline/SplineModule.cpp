/*
 * Describes the spline components and their offset records to the type registry by name, pairing
 * each name with a member pointer. A name given here is separate from the C++ identifier, so
 * renaming a member leaves the registered name as it was.
 */
#include "engine/spline/SplineModule.h"

#include "engine/core/TypeRegistry.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplinePositioner.h"

namespace Engine {

void SplineModule::RegisterTypes(TypeRegistry& r) {
    r.Add<SplinePath, Component>("Engine::SplinePath").Field("points", &SplinePath::points);
    // position is a plain field here: writing it moves nothing until the next Update, while the
    // SetPosition method places the object at once.
    r.Add<SplinePositioner, Behaviour>("Engine::SplinePositioner")
        .Field("spline", &SplinePositioner::spline)
        .Required()
        .Field("position", &SplinePositioner::position)
        .Method("SetPosition", &SplinePositioner::SetPosition);
    r.AddRecord<SplineOffsetKey>("Engine::SplineOffsetKey")
        .Field("offset", &SplineOffsetKey::offset)
        .Field("start", &SplineOffsetKey::start)
        .Field("end", &SplineOffsetKey::end);
    r.AddRecord<SplineOffsetModifier>("Engine::SplineOffsetModifier").Field("keys", &SplineOffsetModifier::keys);
    // position and lateralOffset go through accessors, so a written position is clamped and placed
    // immediately.
    r.Add<SplineFollower, Behaviour>("Engine::SplineFollower")
        .Field("spline", &SplineFollower::spline)
        .Required()
        .Field("followSpeed", &SplineFollower::followSpeed)
        .Field("startPosition", &SplineFollower::startPosition)
        .Field("offsetModifier", &SplineFollower::offsetModifier)
        .Property("position", &SplineFollower::position, &SplineFollower::SetPosition)
        .Property("lateralOffset", &SplineFollower::lateralOffset, &SplineFollower::SetLateralOffset);
}

}  // namespace Engine
