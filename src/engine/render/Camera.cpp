/*
 * Keeps the camera in its world's RenderScene from enable to disable.
 */
#include "engine/render/Camera.h"

#include "engine/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void Camera::onEnable() {
    world().system<RenderScene>().addCamera(this);
}

void Camera::onDisable() {
    // With no RenderScene in the world there is nothing to leave.
    if (RenderScene* scene = world().findSystem<RenderScene>()) scene->removeCamera(this);
}

}  // namespace engine
