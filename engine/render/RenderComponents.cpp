/*
 * Ties the names used in prefabs to members of the camera, sprite and line components through the
 * component registry. The strings are the data format: a C++ member can be renamed freely, but a
 * changed string no longer matches prefabs written with the old one.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EnumNames.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderComponents() {
    // A clear flag added to the enum needs its own entry here to have a name.
    EnumNames<CameraClearFlags>::Set(
        {{CameraClearFlags::SolidColor, "SolidColor"}, {CameraClearFlags::Depth, "Depth"}, {CameraClearFlags::Nothing, "Nothing"}});

    // `rect` goes through a getter and setter as a Vector4, while the other entries point straight
    // at members.
    ComponentRegistry::Register<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Property<Vector4>("rect", &Camera::RectVector, &Camera::SetRectVector)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags);

    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder)
        .Field("size", &SpriteRenderer::size)
        .Field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .Field("pivot", &SpriteRenderer::pivot);

    // `sortingOrder` is inherited from WorldRenderer; the pipeline sorts by it.
    ComponentRegistry::Register<LineRenderer>("LineRenderer")
        .Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("sortingOrder", &LineRenderer::sortingOrder)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

}  // namespace engine
