/*
 * Registers three 2D collider types with ComponentRegistry, tying the string name of each listed
 * value to a member or accessor pair.
 */
#include "engine/physics2d/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"

namespace engine {

void RegisterPhysicsComponents() {
    // Unlike offset, paths are bound to PathsValue and SetPaths instead of a data member, so
    // access through the registry goes by those methods.
    ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D")
        .Field("offset", &PolygonCollider2D::offset)
        .Property<PolygonCollider2D::PathList>("paths", &PolygonCollider2D::PathsValue, &PolygonCollider2D::SetPaths);
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D")
        .Field("offset", &CircleCollider2D::offset)
        .Field("radius", &CircleCollider2D::radius);
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D")
        .Field("offset", &BoxCollider2D::offset)
        .Field("size", &BoxCollider2D::size);
}

}  // namespace engine
