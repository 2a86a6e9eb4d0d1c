#include "app/PopupMessageManager.h"
#include "content/app/AppScreens.h"
#include "content/ui/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {

namespace {
constexpr int POPUP_SORTING_ORDER = 100;  // over every other screen
}

PopupMessageManager* buildPopups(engine::World& world, engine::GameObject* parent) {
    using namespace ui;
    engine::GameObject* root = world.createObject("PopupMessageManager", parent);
    auto* popups = root->addComponent<PopupMessageManager>();

    // The modal panel: a dimmed screen that catches every pointer, a box with the message,
    // and the Yes/No or OK buttons on canvases of their own so each pair can be switched.
    engine::Canvas* panelCanvas = canvas(world, "PopupMessagePanel", root, POPUP_SORTING_ORDER);
    engine::GameObject* panel = &panelCanvas->gameObject();
    image(world, "Dim", panel, fill(), {0.0f, 0.0f, 0.0f, 0.55f});
    engine::GameObject* box =
        &image(world, "Box", panel, at({0.5f, 0.5f}, {0, 0}, {760, 420}), PANEL_COLOR)->gameObject();
    // The message above the buttons; a long one wraps inside the box.
    popups->message = text(world, "Message", box, at({0.5f, 1.0f}, {0, -24}, {700, 280}), "", 28);

    engine::Canvas* yesNo = canvas(world, "YesNo", box, POPUP_SORTING_ORDER);
    button(world, "Yes", &yesNo->gameObject(), at({0.5f, 0.0f}, {-150, 28}, {240, 80}), "Yes",
           [popups] { popups->yesButtonClicked(); });
    button(world, "No", &yesNo->gameObject(), at({0.5f, 0.0f}, {150, 28}, {240, 80}), "No",
           [popups] { popups->noButtonClicked(); });
    engine::Canvas* ok = canvas(world, "Ok", box, POPUP_SORTING_ORDER);
    button(world, "OK", &ok->gameObject(), at({0.5f, 0.0f}, {0, 28}, {240, 80}), "OK",
           [popups] { popups->okButtonClicked(); });
    popups->popupMessagePanelCanvas = panel;
    popups->yesNoCanvas = yesNo;
    popups->okCanvas = ok;
    panel->setActive(false);

    // The fading text: shown over the game without catching pointers.
    engine::Canvas* fadeCanvas = canvas(world, "PopupTextMessage", root, POPUP_SORTING_ORDER - 1);
    popups->popupMessageText = text(world, "Text", &fadeCanvas->gameObject(),
                                    at({0.5f, 0.5f}, {0, 120}, {1000, 120}), "", 44,
                                    engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    popups->popupTextMessageCanvas = &fadeCanvas->gameObject();
    fadeCanvas->gameObject().setActive(false);
    return popups;
}

}  // namespace content
