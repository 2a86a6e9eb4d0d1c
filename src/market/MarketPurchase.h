#pragma once
// The purchase dialog of the market: the weapon's picture, name and description with its price
// in gold and in crystals, and a button to pay with each. A payment takes the price off the
// profile's wallet and tells the item, which adds the weapon and saves the profile; once that
// save has succeeded the dialog plays its sound and closes by itself when the sound ends.
//
// One payment per opening: from the payment until the dialog is opened again both buttons do
// nothing, so a second click while the sound plays cannot pay twice.

#include <functional>
#include <string>

#include "engine/World.h"
#include "engine/ui/Color.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace engine

class MarketPurchase : public engine::ComponentT<MarketPurchase> {
  public:
    // Told when a purchase is paid: adds what was bought and saves the profile; answers
    // whether the save succeeded.
    using delegateMethod = std::function<bool()>;

    static constexpr engine::Color lockedColor{1.0f, 0.0f, 0.0f, 1.0f};    // cannot pay it
    static constexpr engine::Color unlockedColor{1.0f, 1.0f, 1.0f, 1.0f};  // can pay it

    // What the player is told when a purchase is paid but the profile cannot be written.
    static constexpr const char* SAVE_FAILED_MESSAGE =
        "Your purchase could not be saved yet. It stays yours and is saved again with your next "
        "game.";

    // --- Scene references ---
    engine::Image* objectImage = nullptr;
    engine::Text* objectName = nullptr;
    engine::Text* objectDescription = nullptr;
    engine::Text* objectCostInGold = nullptr;
    engine::Text* objectCostInCrystal = nullptr;
    engine::Button* goldButton = nullptr;
    engine::Button* crystalButton = nullptr;

    // --- The open purchase ---
    delegateMethod purchaseDoneMethod;     // none until a purchase starts
    engine::AudioSource* sound = nullptr;  // the dialog's own source, found at creation
    int onPurchaseItemGoldCost = 0;
    int onPurchaseItemCrystalCost = 0;

    void awake() override;  // finds the sound, at the profile's effect volume

    // --- Operations ---
    // Opens the dialog on the screen stack (going back cancels it) and fills it: picture,
    // texts, both prices grouped in thousands, and each price white with its button enabled
    // when the wallet holds it, else red and disabled; gold and crystals are judged apart.
    void startPurchase(const std::string& objectTexture, const std::string& name,
                       const std::string& description, int costInGold, int costInCrystal,
                       delegateMethod onPurchaseDone);
    // Pays with gold (crystals) when the wallet holds the price and this opening has not paid
    // yet; otherwise nothing happens.
    void buyWithGold();
    void buyWithCrystal();
    void cancelPurchase();  // hides the dialog
    // Whether this opening has paid; the dialog is closing.
    bool isPaid() const { return paid; }

  private:
    void pay(int& wallet, int price);
    // After a payment: the item adds the weapon and saves; then the sound plays and the dialog
    // closes when it ends, or, when the save failed, the player is told and the dialog closes.
    engine::Routine activateObject();

    bool paid = false;
};
