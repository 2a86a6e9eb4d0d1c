/*
 * Runs one purchase from opening to closing. startPurchase stores the prices and the delivery
 * callback and fills the dialog; buyWithGold and buyWithCrystal hand the matching wallet field to
 * pay, which takes the price and starts the activateObject routine. That routine calls the
 * callback, then closes the dialog after the sound or with a message. The stored callback and the
 * `paid` flag carry the state between these steps.
 */
#include "market/MarketPurchase.h"

#include "core/PopupService.h"
#include "core/ScreenService.h"
#include "engine/NumberFormat.h"
#include "engine/Wiring.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"

namespace {

// startPurchase dereferences these seven references without testing them again, so a new one used
// there belongs in this list too.
bool dialogWired(const MarketPurchase& p) {
    return engine::wired(p.objectImage, "MarketPurchase.objectImage") &&
           engine::wired(p.objectName, "MarketPurchase.objectName") &&
           engine::wired(p.objectDescription, "MarketPurchase.objectDescription") &&
           engine::wired(p.objectCostInGold, "MarketPurchase.objectCostInGold") &&
           engine::wired(p.objectCostInCrystal, "MarketPurchase.objectCostInCrystal") &&
           engine::wired(p.goldButton, "MarketPurchase.goldButton") &&
           engine::wired(p.crystalButton, "MarketPurchase.crystalButton");
}

// A price, white with its button enabled when the wallet holds it, else red and disabled.
void showPrice(engine::Text& text, engine::Button& button, int price, int wallet) {
    text.text = engine::NumberFormat::current().grouped(price);
    // An exact match is enough: a wallet of 500 pays a price of 500, one of 499 does not.
    const bool affordable = wallet >= price;
    text.color = affordable ? MarketPurchase::unlockedColor : MarketPurchase::lockedColor;
    button.interactable = affordable;
}

}  // namespace

void MarketPurchase::awake() {
    sound = gameObject().getComponent<engine::AudioSource>();
    if (sound != nullptr && progress::GameData::loadedGame != nullptr) {
        sound->setVolume(progress::GameData::loadedGame->sfxVolume);
    }
}

void MarketPurchase::startPurchase(const std::string& objectTexture, const std::string& name,
                                   const std::string& description, int costInGold,
                                   int costInCrystal, delegateMethod onPurchaseDone) {
    // Leaves before anything is shown or stored, so a previous purchase's state stays untouched.
    if (!dialogWired(*this) || progress::GameData::loadedGame == nullptr) return;
    ScreenService::show(&gameObject(), [this] { cancelPurchase(); });
    // The dialog object is reused, so without this reset pay would refuse after the first
    // purchase.
    paid = false;
    purchaseDoneMethod = std::move(onPurchaseDone);
    onPurchaseItemGoldCost = costInGold;
    onPurchaseItemCrystalCost = costInCrystal;
    objectImage->sprite = objectTexture;
    objectName->text = name;
    objectDescription->text = description;
    const progress::GameData& profile = *progress::GameData::loadedGame;
    showPrice(*objectCostInGold, *goldButton, costInGold, profile.numOfGold);
    showPrice(*objectCostInCrystal, *crystalButton, costInCrystal, profile.numOfCrystal);
}

void MarketPurchase::buyWithGold() {
    if (progress::GameData::loadedGame == nullptr) return;
    // The wallet goes by reference, so pay subtracts from the loaded profile itself and not from a
    // copy.
    pay(progress::GameData::loadedGame->numOfGold, onPurchaseItemGoldCost);
}

void MarketPurchase::buyWithCrystal() {
    if (progress::GameData::loadedGame == nullptr) return;
    pay(progress::GameData::loadedGame->numOfCrystal, onPurchaseItemCrystalCost);
}

void MarketPurchase::pay(int& wallet, int price) {
    // Nothing to deliver, a payment already taken, or a price the wallet does not hold (a
    // stale button): the wallet stays as it is.
    if (!purchaseDoneMethod || paid || wallet < price) return;
    // The price comes off before activateObject runs the callback, because that callback saves the
    // profile and the save has to hold the reduced wallet.
    wallet -= price;
    paid = true;
    if (goldButton != nullptr) goldButton->interactable = false;
    if (crystalButton != nullptr) crystalButton->interactable = false;
    startRoutine(activateObject());
}

void MarketPurchase::cancelPurchase() {
    ScreenService::hide(&gameObject());
}

engine::Routine MarketPurchase::activateObject() {
    const bool saved = purchaseDoneMethod();
    // Neither the wallet nor `paid` is put back after a failed save: the purchase stands and only
    // the writing is outstanding.
    if (!saved) {
        cancelPurchase();
        if (PopupService::Instance != nullptr) {
            PopupService::Instance->showInformationMessage(SAVE_FAILED_MESSAGE, nullptr);
        }
        co_return;
    }
    // Stays 0 without a source or a clip, and the dialog then closes without waiting for a sound.
    double length = 0.0;
    if (sound != nullptr) {
        sound->play();
        if (sound->clip() != nullptr) length = sound->clip()->length;
    }
    co_await engine::waitSeconds(length);
    cancelPurchase();
}
