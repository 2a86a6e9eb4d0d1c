/*
 * Assembles the market window: a backdrop, a column with the tab and the way out, a strip of
 * weapon items and a purchase dialog. The canvas and its controller come first, then the dialog,
 * then the items, because each item keeps a pointer to the one dialog they share. Clicks reach
 * MarketController and MarketPurchase through listeners that capture those pointers. The builders
 * set layout, prices and references, and leave the texts for names and costs empty for the
 * components that hold them. The dialog and the whole market are switched off once they are
 * complete.
 */
#include <string>

#include "content/market/MarketContent.h"
#include "content/market/MarketPrices.h"
#include "content/ui/UiBuilder.h"
#include "engine/audio/AudioSource.h"
#include "art/ArtNames.h"
#include "art/ProceduralSounds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "market/ItemPanelController.h"
#include "market/MarketButton.h"
#include "market/MarketController.h"
#include "market/MarketPurchase.h"

namespace content {

namespace {

using namespace ui;

// The market is laid out on the reference layout its strip's distances belong to: 1920 x 1080
// canvas units, the tabs left of x = 550, three items of 450 in a view of 1350 beside them.
const engine::Vector2 MARKET_RESOLUTION{1920.0f, 1080.0f};
// Goes to buildTopBar, whose sizes are in the other screens' units: its 390 x 64 bar becomes 585 x
// 96 here.
constexpr float MARKET_SCALE = 1.5f;      // market canvas units per unit of the other screens
constexpr int MARKET_SORTING_ORDER = 20;  // over the main menu
// The column ends at 65 + 420 = 485, short of DRAG_AREA_MIN_X.
constexpr float TAB_COLUMN_LEFT = 65.0f;  // left edge of the tabs' column, 420 wide
constexpr float STRIP_LEFT = 560.0f;      // the strip's starting x, right of the tabs
constexpr float ITEM_WIDTH = 450.0f;
constexpr float ITEM_GAP = 30.0f;  // between two items
// Exactly three items of ITEM_WIDTH; from STRIP_LEFT the view reaches x = 1910 of the canvas's
// 1920.
constexpr float VISIBLE_WIDTH = 1350.0f;
constexpr float DRAG_AREA_MIN_X = 550.0f;
constexpr float DRAG_THRESHOLD = 20.0f;
const engine::Color ITEM_COLOR{0.12f, 0.16f, 0.22f, 0.92f};
const engine::Color DIALOG_COLOR{0.07f, 0.09f, 0.13f, 1.0f};  // opaque over the items
const engine::Color GAUGE_BACK_COLOR{0.05f, 0.06f, 0.08f, 1.0f};

// One weapon item: its name and picture, and the locked look or the ammunition gauge.
MarketButton* buildItem(engine::World& world, engine::GameObject* strip, int index,
                        const MarketItem& item, MarketPurchase* dialog) {
    // Each item owns a slot of ITEM_WIDTH and keeps half a gap free on both sides. Item 1 starts
    // at 450 + 15 = 465 and is 420 wide, so it ends at 885; item 2 starts at 915, a full gap of 30
    // later.
    const float left = ITEM_WIDTH * static_cast<float>(index) + ITEM_GAP * 0.5f;
    engine::Image* background =
        image(world, std::string(progress::weaponTypeName(item.weaponType).value_or("Weapon")),
              strip, at({0.0f, 0.5f}, {left, 0.0f}, {ITEM_WIDTH - ITEM_GAP, 660.0f}), ITEM_COLOR);
    // The background's own object is the item: the click and market components and all the parts
    // below hang on it.
    engine::GameObject* object = &background->gameObject();
    object->addComponent<engine::Button>();
    auto* button = object->addComponent<MarketButton>();
    button->weaponType = item.weaponType;
    button->costInGold = item.costInGold;
    button->costInCrystal = item.costInCrystal;
    button->marketPurchase = dialog;
    button->itemName = text(world, "Name", object, at({0.5f, 1.0f}, {0, -40}, {400, 80}), "", 54,
                            engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    button->itemImage =
        image(world, "Picture", object, at({0.5f, 0.5f}, {0, 90}, {384, 192}), engine::COLOR_WHITE);
    // The picture takes no pointer hits and leaves them to the item's background, where the Button
    // is.
    button->itemImage->raycastTarget = false;

    // The locked look and the gauge share one rectangle, so they would overlap if shown together.
    // Both are built active and handed to MarketButton as lockedItem and progressItem; no choice
    // between them is made here.
    engine::GameObject* locked =
        group(world, "Locked", object, at({0.5f, 0.0f}, {0, 60}, {400, 220}));
    image(world, "Lock", locked, at({0.5f, 0.5f}, {0, 40}, {192, 96}), engine::COLOR_WHITE,
          std::string(art::ICON_LOCK))
        ->raycastTarget = false;
    text(world, "Label", locked, at({0.5f, 0.5f}, {0, -60}, {400, 60}), "Tap to unlock", 36);

    engine::GameObject* progress =
        group(world, "Progress", object, at({0.5f, 0.0f}, {0, 60}, {400, 220}));
    text(world, "Label", progress, at({0.5f, 0.5f}, {0, 50}, {400, 60}), "Ammo level", 36);
    image(world, "Gauge", progress, at({0.5f, 0.5f}, {0, -20}, {340, 40}), GAUGE_BACK_COLOR)
        ->raycastTarget = false;
    // Centred on the gauge and 8 units smaller each way, the fill leaves a rim of 4 units of the
    // dark back visible. With the horizontal fill method it can show a part of its width as the
    // level.
    button->progressImage =
        image(world, "Fill", progress, at({0.5f, 0.5f}, {0, -20}, {332, 32}), ACCENT_COLOR);
    button->progressImage->fillMethod = engine::Image::FillMethod::HORIZONTAL;
    button->progressImage->raycastTarget = false;
    text(world, "Hint", progress, at({0.5f, 0.5f}, {0, -80}, {400, 50}), "Tap to upgrade", 32);
    button->lockedItem = locked;
    button->progressItem = progress;
    return button;
}

// The purchase dialog: the weapon, its two prices and a payment button under each.
MarketPurchase* buildPurchaseDialog(engine::World& world, engine::GameObject* market) {
    // The root fills the market and carries the dialog's component, so switching it off takes away
    // the dimming together with the box.
    engine::GameObject* root = group(world, "Purchase", market, fill());
    image(world, "Dim", root, fill(), {0.0f, 0.0f, 0.0f, 0.75f});
    engine::GameObject* box =
        &image(world, "Box", root, at({0.5f, 0.5f}, {0, 0}, {1400, 780}), DIALOG_COLOR)
             ->gameObject();
    auto* dialog = root->addComponent<MarketPurchase>();
    root->addComponent<engine::AudioSource>()->setClip(
        art::sounds::clip(art::sounds::PURCHASE));
    dialog->objectName = text(world, "Name", box, at({0.5f, 1.0f}, {0, -30}, {800, 90}), "", 66,
                              engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    dialog->objectImage =
        image(world, "Picture", box, at({0.5f, 1.0f}, {0, -130}, {400, 200}), engine::COLOR_WHITE);
    dialog->objectImage->raycastTarget = false;
    dialog->objectDescription =
        text(world, "Description", box, at({0.5f, 0.5f}, {0, 20}, {1340, 60}), "", 34);

    struct Price {
        const char* name;
        float x;
        std::string_view icon;
        const char* label;
    };
    // The two columns mirror each other about the box's middle: centres 640 apart and 520 wide,
    // they leave 120 units between them.
    const Price prices[] = {{"Gold", -320.0f, art::ICON_COIN, "Pay with gold"},
                            {"Crystal", 320.0f, art::ICON_CRYSTAL, "Pay with crystals"}};
    for (const Price& price : prices) {
        engine::GameObject* column =
            group(world, price.name, box, at({0.5f, 0.0f}, {price.x, 30}, {520, 280}));
        image(world, "Icon", column, at({0.5f, 1.0f}, {-150, -40}, {84, 84}), engine::COLOR_WHITE,
              std::string(price.icon))
            ->raycastTarget = false;
        engine::Text* cost =
            text(world, "Cost", column, at({0.5f, 1.0f}, {50, -37}, {300, 90}), "", 60,
                 engine::TextAnchor::MIDDLE_LEFT, MarketPurchase::unlockedColor);
        // No handler is passed yet, since the listener depends on the currency and is added in the
        // branch below.
        engine::Button* pay = button(world, "Pay", column, at({0.5f, 0.0f}, {0, 20}, {480, 110}),
                                     price.label, nullptr, 42);
        // The name doubles as the key that picks the currency: anything other than "Gold" is wired
        // as crystals, so a renamed or added row needs this test changed too. The string_view
        // makes it a comparison of characters; two plain char pointers would compare addresses.
        if (std::string_view(price.name) == "Gold") {
            dialog->objectCostInGold = cost;
            dialog->goldButton = pay;
            pay->onClick.addListener([dialog] { dialog->buyWithGold(); });
        } else {
            dialog->objectCostInCrystal = cost;
            dialog->crystalButton = pay;
            pay->onClick.addListener([dialog] { dialog->buyWithCrystal(); });
        }
    }
    button(
        world, "Cancel", box, at({1.0f, 1.0f}, {-30, -30}, {220, 90}), "Cancel",
        [dialog] { dialog->cancelPurchase(); }, 40);
    // Hidden only after the wiring is done; items reach the dialog through their marketPurchase
    // pointer.
    root->setActive(false);
    return dialog;
}

}  // namespace

// Siblings draw in the order they are created, so the backdrop has to come first and the dialog
// after the tab. The returned controller is on the canvas's own object, which it also holds as the
// market.
MarketController* buildMarket(engine::World& world, engine::GameObject* menuScene) {
    engine::Canvas* marketCanvas = canvas(world, "Market", menuScene, MARKET_SORTING_ORDER);
    // The canvas exists before its resolution is replaced, hence the refresh before anything is
    // laid out on it.
    marketCanvas->referenceResolution = MARKET_RESOLUTION;
    marketCanvas->refresh();
    engine::GameObject* market = &marketCanvas->gameObject();
    auto* controller = market->addComponent<MarketController>();
    controller->market = market;
    controller->activeButtonSprite = art::MARKET_TAB_ACTIVE;
    controller->passiveButtonSprite = art::MARKET_TAB_PASSIVE;

    image(world, "Background", market, fill(), {0.55f, 0.55f, 0.6f, 1.0f},
          std::string(art::SPACE_BACKDROP));
    text(world, "Title", market, at({0.0f, 1.0f}, {TAB_COLUMN_LEFT, -95}, {420, 110}), "Market", 84,
         engine::TextAnchor::MIDDLE_CENTER, ACCENT_COLOR);
    buildTopBar(world, market, MARKET_SCALE);

    // Put together by hand from an image and a Button, because the controller needs the image
    // itself as weaponsButton, next to the two sprite names for its active and passive looks. It
    // starts with the passive one.
    engine::Image* tabButton =
        image(world, "WeaponsButton", market, at({0.0f, 1.0f}, {TAB_COLUMN_LEFT, -230}, {420, 140}),
              engine::COLOR_WHITE, std::string(art::MARKET_TAB_PASSIVE));
    tabButton->gameObject().addComponent<engine::Button>()->onClick.addListener(
        [controller] { controller->weaponsButtonClicked(); });
    text(world, "Label", &tabButton->gameObject(), fill(), "Weapons", 48);
    controller->weaponsButton = tabButton;
    button(
        world, "Back", market, at({0.0f, 0.0f}, {TAB_COLUMN_LEFT, 60}, {420, 120}), "Back",
        [controller] { controller->closeMarket(); }, 48);

    engine::GameObject* tab = group(world, "WeaponsTab", market, fill());
    controller->weaponsTab = tab;
    // Three items give 1350, the same as VISIBLE_WIDTH, so the strip just fills its view. A fourth
    // would make it 1800, 450 more than can be seen at once.
    const float stripWidth = ITEM_WIDTH * static_cast<float>(MARKET_ITEMS.size());
    // Anchors and pivot all sit at the left middle, so the strip's x is its left edge and reads
    // STRIP_LEFT at rest. The tab fills the market, which makes that x a canvas position.
    engine::GameObject* strip = group(
        world, "Items", tab,
        {{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {STRIP_LEFT, -40.0f}, {stripWidth, 700.0f}});
    auto* slider = strip->addComponent<ItemPanelController>();
    slider->dragAreaMinX = DRAG_AREA_MIN_X;
    slider->dragThreshold = DRAG_THRESHOLD;
    slider->itemWidth = ITEM_WIDTH;
    slider->visibleWidth = VISIBLE_WIDTH;

    // A later sibling of the tab: the dialog draws over the items and catches every pointer.
    MarketPurchase* dialog = buildPurchaseDialog(world, market);
    // The items are created after the dialog but inside the strip, which belongs to the earlier
    // tab, so they still draw beneath it.
    for (size_t i = 0; i < MARKET_ITEMS.size(); ++i) {
        buildItem(world, strip, static_cast<int>(i), MARKET_ITEMS[i], dialog);
    }
    market->setActive(false);
    return controller;
}

}  // namespace content
