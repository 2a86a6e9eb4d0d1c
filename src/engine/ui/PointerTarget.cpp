/*
 * Asks the world's EventSystem for the pressed state; without one, or once destroyed, the widget
 * reads as not pressed.
 */
#include "engine/ui/PointerTarget.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool PointerTarget::isPressed() const {
    if (isDestroyed()) return false;
    const EventSystem* events = world().findSystem<EventSystem>();
    return events != nullptr && events->isPressing(*this);
}

}  // namespace engine
