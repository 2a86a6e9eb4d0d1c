/*
 * Removes the whole scene object, not just this component, through its world.
 */
#include "app/SceneObjectCleaner.h"

void SceneObjectCleaner::DestroyObject() {
    world().destroy(&gameObject());
}
