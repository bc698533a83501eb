// The clear check, what follows a cleared stage, and the ending.
#include "files/Folders.h"
#include "files/Number.h"
#include "game/Game.h"
#include "game/StageCheck.h"

namespace vantrel2 {

void Game::ClearChecker() {
    if (form1.board.Cleared()) StageClear();
}

void Game::ReportLoadFailure(const std::string& file, const std::string& reason) {
    platform_.MessageBox(LoadFailureText(file, reason), text::kMainCaption);
}

std::string Game::LoadFailureText(const std::string& file, const std::string& reason) const {
    return Fill(text::kCannotLoad, platform_.ShownPath(file), reason);
}

std::string Game::SeriesFile() const { return JoinPath(form1.HomeDir, text::kStageFile); }

bool Game::ReturnToSeries(std::string told) {
    auto tell = [&](const std::string& reason) {
        if (!told.empty()) told += "\n\n";
        told += LoadFailureText(SeriesFile(), reason);
    };
    bool held = true;
    if (Status loaded = FileOpen(); !loaded) {
        held = false;
        tell(loaded.error());
        Status first = Status::Fail("");
        if (form1.StageLabel != "1") {
            form1.StageLabel.assign(1, '1');  // (a plain = "1" trips a false GCC 12 warning)
            first = FileOpen();
            if (!first) tell(first.error());
        }
        if (!first) {
            // Nothing of the series can be read: the board keeps the stage it had, but the
            // window is in the series, where the load command opens user stages again.
            form1.Label2 = text::kModeSeries.get();
            form1.MenuGame3 = text::kLoadCommand.get();
            form1.StageLabelVisible = true;
        }
    }
    if (!told.empty()) platform_.MessageBox(told, text::kMainCaption);
    return held;
}

void Game::StageClear() {
    clearRecord_ =
        PlayRecordText(movesMade_, true, aids_.par(), aids_.analysed(), text::kClearRecord);
    loadsSinceClear_ = 0;
    form1.Shape1DrawMode = layout::kClearLook.drawMode;
    form1.Label3 = layout::kClearLook.caption->get();
    form1.Label3Top = layout::kClearLook.captionTop;
    // Only the last stage of the series leads to the ending; a user stage cleared while the
    // hidden number reads the last one goes on like any other.
    if (form1.Label2 == text::kModeSeries && form1.StageLabel == LastStageText()) {
        Ending();
        return;
    }
    if (form1.Label2 == text::kModeSeries) {
        platform_.MessageBox(text::kClearMessage, text::kClearTitle);
        // The number shown is always whole here: it comes from HighestStage or the stage bar.
        auto shown = ParseWhole(form1.StageLabel);
        form1.StageLabel = std::to_string((shown ? *shown : 0) + 1);
        const bool loaded = ReturnToSeries();
        GameStart();
        // Only a stage that could be played counts as reached, so the next start finds it.
        auto reached = ParseInt16(form1.StageLabel);
        if (loaded && reached && *reached > form1.HighestStage) {
            form1.HighestStage = *reached;
            // Saved at once: a run ended by a signal or a lost display never reaches the close.
            SaveSettings();
        }
        return;
    }
    if (auto chained = ChainedName(form1.StageMessage)) {
        form1.StageMessage = *chained;
        platform_.MessageBox(text::kClearMessage, text::kClearTitle);
        const std::string FileNaming = form1.StageMessage;  // UserfileOpen replaces the message
        if (FileNaming.empty()) {
            ReturnToSeries(LoadFailureText(userStageFile_, text::kChainWithoutName));
        } else {
            const std::string next = ChainTarget(userStageFile_, FileNaming);
            platform_.BeforeChainedStage(FileNaming, next);
            if (Status loaded = UserfileOpen(next); !loaded)
                ReturnToSeries(LoadFailureText(next, loaded.error()));
        }
    } else {
        platform_.MessageBox(form1.StageMessage, text::kClearTitle);
        ReturnToSeries();
    }
    GameStart();
}

void Game::Ending() {
    form1.Label3 = text::kCongratulations.get();
    platform_.MessageBox(text::kEndingMessage, text::kClearTitle);
    form3 = Form3State{};  // as it loads: the curtain down, the credit not yet faded
    platform_.OpenEndingWindow();
    platform_.CloseMainWindow();  // its shut-down (Form_Unload) runs as it closes
    if (form2) CloseOptions();
}

void Game::Form3_Timer1_Timer() {
    if (!form3 || !form3->timerEnabled) return;
    form3->CurtainTop -= 120;
    if (form3->CurtainTop <= -3000) {
        form3->FadeLevel += 5;
        form3->creditGrey = form3->FadeLevel;
        if (form3->FadeLevel > 244) form3->timerEnabled = false;
    }
}

}  // namespace vantrel2
