#pragma once
// The desktop settings in play: read from their file at start, changed from the options' second
// page, saved at once and applied at once. The interface scale is applied here, to every root
// canvas; the window, the frame rate and the controls belong to the frontend, which listens.
// Rebinding waits for the next key or gamepad button pressed and refuses one that another
// action of the same context uses.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/World.h"
#include "platform/settings/DesktopSettings.h"

class DesktopSettingsController : public engine::ComponentT<DesktopSettingsController> {
  public:
    using Settings = platform::settings::Settings;
    using Action = platform::settings::Action;
    using Listener = std::function<void(const Settings&)>;

    static inline DesktopSettingsController* Instance = nullptr;

    // --- Fields ---
    std::filesystem::path file;  // where changes are saved; empty: kept in memory only
    engine::Vector2 referenceResolution{1280.0f, 720.0f};  // the canvases' size at 100 %

    // --- Hooks ---
    void awake() override { Instance = this; }
    void update() override;  // a rebinding in progress takes the input pressed this frame
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

    // --- Reading and changing ---
    // Reads `from` (problems are logged, their defaults used), remembers it and applies all.
    void load(const std::filesystem::path& from);
    const Settings& settings() const { return settings_; }
    // Changes, saves and applies.
    void change(const std::function<void(Settings&)>& edit);
    // Called with the settings after each change, and at once when set.
    void setListener(Listener listener);

    // --- Rebinding ---
    // The next key (or gamepad button) pressed is bound to `action`.
    void beginRebinding(Action action, bool gamepad);
    bool rebinding() const { return rebinding_.has_value(); }
    void cancelRebinding() { rebinding_.reset(); }
    void resetBindings();
    // The last refusal ("W is already Move up"), empty after a good change.
    const std::string& message() const { return message_; }

    // --- Applying ---
    void applyInterfaceScale();
    // The window lost the focus: a running game pauses when the settings ask for it.
    void onFocusLost();

  private:
    void applied();

    Settings settings_;
    Listener listener_;
    struct Rebinding {
        Action action;
        bool gamepad;
    };
    std::optional<Rebinding> rebinding_;
    bool rebindingArmed_ = false;  // the press that began it is not taken as the new input
    std::string message_;
};
