/*
 * Refuses a click before any listener runs, or invokes them all.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

}  // namespace engine
