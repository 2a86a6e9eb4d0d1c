/*
 * Appends text as given, with no line break added, and drops it when the object has no Text.
 */
#include "app/Debugger.h"

#include "engine/ui/Text.h"

void Debugger::addText(const std::string& msg) {
    if (auto* text = gameObject().getComponent<engine::Text>()) text->text += msg;
}
