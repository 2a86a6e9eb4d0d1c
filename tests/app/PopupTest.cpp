// The popup service: the modal panel's callback, each fade's own callback, the fade's frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PopupMessageManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/GameWorld.h"

using testing_support::GameWorld;

namespace {

// Checks that the modal panel and the fading text, both run by one popup manager, keep their
// callbacks apart. A show call sets the text and the callback; clicking a button answers the
// panel, while the fade advances as the world runs frames. The helpers read visibility and opacity
// from the live scene objects, and local counters captured by the callbacks record which of them
// ran.
class Popups : public ::testing::Test {
protected:
    GameWorld g;
    // Bound to the manager inside g, so g has to be declared first.
    PopupMessageManager& popups = *g.game.popups;
    bool panelShown() const { return popups.popupMessagePanelCanvas->activeInHierarchy(); }
    bool fadeShown() const { return popups.popupTextMessageCanvas->activeInHierarchy(); }
    float alpha() const { return popups.popupMessageText->color.a; }
};

}  // namespace

TEST_F(Popups, NoClosesWithoutTheCallbackAndALaterYesRunsOnlyTheNewOne) {
    int first = 0, second = 0;
    popups.showConfirmationMessage("Sure?", [&] { ++first; });
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(popups.message->text, "Sure?");
    EXPECT_TRUE(popups.yesNoCanvas->enabled());
    EXPECT_FALSE(popups.okCanvas->enabled());
    g.click("Popups/PopupMessageManager/PopupMessagePanel/Box/YesNo/No");
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(first, 0);

    popups.showConfirmationMessage("Really?", [&] { ++second; });
    g.click("Popups/PopupMessageManager/PopupMessagePanel/Box/YesNo/Yes");
    // Still 0 after a Yes: the question dismissed with No left no callback behind for the next
    // answer.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(panelShown());
}

TEST_F(Popups, InformationWithoutACallbackJustCloses) {
    int calls = 0;
    // Left unanswered on purpose, so its callback is still pending when the information message
    // takes over the panel.
    popups.showConfirmationMessage("Old", [&] { ++calls; });
    popups.showInformationMessage("Note");
    EXPECT_FALSE(popups.yesNoCanvas->enabled());
    EXPECT_TRUE(popups.okCanvas->enabled());
    EXPECT_EQ(popups.message->text, "Note");
    g.click("Popups/PopupMessageManager/PopupMessagePanel/Box/Ok/OK");
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(calls, 0) << "the show replaced the old callback with none";
}

TEST_F(Popups, AFadeWithHoldZeroTakesAboutFortyFramesAndCallsBackOnceHidden) {
    int calls = 0;
    bool hiddenAtCall = false;
    popups.showPopupTextMessage("Wave 1", 0.0f, [&] {
        ++calls;
        // Read inside the callback to prove the order: the text is hidden first, then the callback
        // runs.
        hiddenAtCall = !fadeShown();
    });
    EXPECT_TRUE(fadeShown());
    EXPECT_EQ(popups.popupMessageText->text, "Wave 1");
    // The first sample is taken before any frame, so alphas[n] is the opacity after n frames. The
    // hiding frame is not sampled, which leaves indices 0 to 40.
    std::vector<float> alphas{alpha()};
    int frames = 0;
    while (fadeShown() && frames < 200) {
        g.frames(1);
        ++frames;
        if (fadeShown()) alphas.push_back(alpha());
    }
    EXPECT_EQ(frames, 41) << "20 frames in, one for the hold, 20 out";
    ASSERT_GE(alphas.size(), 41u);
    EXPECT_FLOAT_EQ(alphas[0], 0.0f);
    // Opacity moves by 0.05 a frame, so frame 19 has 19 x 0.05 = 0.95. Frame 20 is the hold, frame
    // 21 jumps to 1.0, and 19 steps down leave 0.05 at frame 40; frame 41 hides the text.
    EXPECT_NEAR(alphas[19], 0.95f, 1e-5f);
    EXPECT_NEAR(alphas[20], 0.95f, 1e-5f) << "the frame of the hold";
    EXPECT_FLOAT_EQ(alphas[21], 1.0f) << "the fade out starts at full opacity";
    EXPECT_NEAR(alphas[40], 0.05f, 1e-5f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(hiddenAtCall);
    g.frames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(Popups, AFadeHoldsWhileTimeIsFrozenAndHoldsForItsSpeed) {
    popups.showPopupTextMessage("Hold", 1.0f);
    g.world.setTimeScale(0.0);
    g.frames(120);
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "frozen time: the fade does not advance";
    g.world.setTimeScale(1.0);
    // Fading in takes 20 frames, so this ends 30 frames into the hold and the next 25 end 55 into
    // it, still at 0.95. The last 40 bring the total to 115, enough for the rest of the hold and
    // the 20 frames out.
    g.frames(20 + 30);
    EXPECT_TRUE(fadeShown());
    EXPECT_FLOAT_EQ(alpha(), 0.95f) << "fully in, holding";
    g.frames(25);
    EXPECT_TRUE(fadeShown()) << "the hold lasts a second";
    EXPECT_FLOAT_EQ(alpha(), 0.95f);
    g.frames(40);
    EXPECT_FALSE(fadeShown());
}

TEST_F(Popups, AFadeAndAModalPopupEachRunOnlyTheirOwnCallback) {
    const std::string yes = "Popups/PopupMessageManager/PopupMessagePanel/Box/YesNo/Yes";
    const std::string no = "Popups/PopupMessageManager/PopupMessagePanel/Box/YesNo/No";
    const auto fadeToItsEnd = [&] {
        for (int frame = 0; frame < 200 && fadeShown(); ++frame)
            g.frames(1);
    };
    struct Case {
        const char* what;
        bool fadeFirst;
        bool fadeHasCallback;
        bool answerYes;
        int fadeCalls, confirmCalls;
    };
    const Case cases[] = {
        {"a confirmation answered No during a fade", true, true, false, 1, 0},
        {"a confirmation answered Yes during a fade", true, true, true, 1, 1},
        {"a fade during a confirmation answered Yes", false, true, true, 1, 1},
        {"a fade without callback during a confirmation", false, false, true, 0, 1},
        {"a fade during a confirmation answered No", false, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int fadeCalls = 0, confirmCalls = 0;
        const auto fade = [&] {
            if (c.fadeHasCallback) {
                popups.showPopupTextMessage("Ready...", [&] { ++fadeCalls; });
            } else {
                popups.showPopupTextMessage("Ready...");
            }
        };
        const auto confirm = [&] {
            popups.showConfirmationMessage("Sure?", [&] { ++confirmCalls; });
        };
        if (c.fadeFirst) {
            fade();
            // Five frames are well inside the 20-frame fade in, so the confirmation and its
            // answer, five frames later, both overlap the fade.
            g.frames(5);
            confirm();
        } else {
            confirm();
            g.frames(5);
            fade();
        }
        g.frames(5);
        g.click(c.answerYes ? yes : no);
        // The cases share one world and the callbacks refer to this pass's counters, so the fade
        // has to end before the next pass begins.
        fadeToItsEnd();
        EXPECT_FALSE(fadeShown());
        EXPECT_EQ(fadeCalls, c.fadeCalls);
        EXPECT_EQ(confirmCalls, c.confirmCalls);
    }
}
