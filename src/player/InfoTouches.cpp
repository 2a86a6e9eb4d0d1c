/*
 * Formats the two joysticks' current values as text and puts them into the overlay's fields on
 * each update.
 */
#include "player/InfoTouches.h"

#include <cstdio>

#include "engine/ui/Text.h"
#include "player/TouchController.h"

namespace {

// Up to seven significant digits, no trailing zeros: 0.5, -1, 0.3333333.
std::string shortNumber(float value) {
    // The longest results, such as "-1.234567e-38" with 13 characters, fit with room to spare.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

// A missing joystick or text field skips that pair only.
void show(const TouchController* touch, engine::Text* text) {
    if (touch != nullptr && text != nullptr)
        text->text = InfoTouches::describe(touch->GetTouchPosition());
}

}  // namespace

std::string InfoTouches::describe(engine::Vector2 value) {
    return "Left Touch:\nx: " + shortNumber(value.x) + "\ny: " + shortNumber(value.y);
}

void InfoTouches::update() {
    show(leftTouch, leftText);
    show(rightTouch, rightText);
}
