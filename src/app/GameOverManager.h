#pragma once
// The results panel: score, gold, crystals, time, kills and accuracy of a finished game with
// record marks, the double-gold reward's count-up, and leaving to the main menu or the map.

#include <string>

#include "engine/World.h"

class AdsPanelManager;

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine

class GameOverManager : public engine::ComponentT<GameOverManager> {
  public:
    // --- Scene references ---
    engine::Text* scoreText = nullptr;
    engine::Image* scoreHigh = nullptr;  // new-record mark beside the score
    engine::Text* goldText = nullptr;    // counted up after a double-gold reward
    engine::Text* crystalText = nullptr;
    engine::Text* timeText = nullptr;  // mm:ss
    engine::Image* timeHigh = nullptr;
    engine::Text* numOfKillsText = nullptr;
    engine::Image* killsHigh = nullptr;
    engine::Text* accuracyText = nullptr;        // a percentage with the locale's sign
    engine::AudioSource* rewardAudio = nullptr;  // played at each step of the count-up
    AdsPanelManager* adsPanel = nullptr;         // the rewarded-video offer window

    bool isEpisodePlaying = false;  // the finished game was an episode mission

    void awake() override;     // marks off, reward sound at the profile's effects volume
    void onEnable() override;  // the panel is shown: tells of a save that failed before

    // Shows "Your progress could not be saved: ..." once for a run of failing saves.
    void tellIfSaveFailed();

    // Fills the panel, sets the reward sound to the profile's effect volume and offers to
    // double the gold (when a video is loaded); `deltaTime` is the game's duration in seconds,
    // `accuracy` a fraction.
    void finishGame(int score, float deltaTime, int numOfKills, int numOfCoin, int numOfCrystal,
                    float accuracy);
    void initialize();  // all three marks off
    static std::string getTimeInMinute(int deltaTime);
    // The double-gold reward: the game's gold reaches the profile a second time.
    void handleAfterVideoWatch();
    // Counts goldText up from one value to another (a timed routine).
    engine::Routine increaseTextFieldValue(int fromVal, int toVal);
    void openMainMenu();  // the panel's leave button
    void playAgain();     // the panel's other button: the same mode (or mission) at once

  private:
    void applyEffectVolume();  // rewardAudio at the profile's effect volume
};
