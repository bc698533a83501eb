// The clear check, what follows a cleared stage, and the ending.
#include <cmath>

#include "files/Folders.h"
#include "files/Number.h"
#include "game/Game.h"

namespace vantrel2 {
namespace {

// A sum written back as decimal text: a whole number without a decimal point.
std::string NumberText(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    std::string s = std::to_string(value);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

}  // namespace

void Game::ClearChecker() {
    if (form1.board.CountCounted() == 0) StageClear();
}

void Game::ReportLoadFailure(const std::string& file, const std::string& reason) {
    platform_.MessageBox("「" + file + "」を読めません。\n" + reason, text::kMainCaption);
}

std::string Game::SeriesFile() const { return JoinPath(form1.HomeDir, text::kStageFile); }

// After a failed load the player goes back to the built-in series at the held stage number,
// or to stage 1 when that cannot be loaded either.
void Game::ReturnToSeries() {
    if (FileOpen()) return;
    form1.StageLabel.assign(1, '1');  // (a plain = "1" trips a false GCC 12 warning)
    if (Status first = FileOpen(); !first) ReportLoadFailure(SeriesFile(), first.error());
}

bool Game::OpenSeriesStage() {
    Status loaded = FileOpen();
    if (loaded) return true;
    ReportLoadFailure(SeriesFile(), loaded.error());
    ReturnToSeries();
    return false;
}

void Game::StageClear() {
    form1.Shape1DrawMode = 2;
    form1.Label3 = text::kStageClear;
    form1.Label3Top = 2200;
    if (form1.StageLabel == text::kLastStage) {
        Ending();
        return;
    }
    if (form1.Label2 == text::kModeSeries) {
        platform_.MessageBox(text::kClearMessage, text::kClearTitle);
        auto shown = ParseNumber(form1.StageLabel);
        form1.StageLabel = NumberText((shown ? *shown : 0) + 1);
        const bool loaded = OpenSeriesStage();
        GameStart();
        // Only a stage that could be played counts as reached, so the next start finds it.
        auto reached = ParseInt16(form1.StageLabel);
        if (loaded && reached && *reached > form1.HighestStage) form1.HighestStage = *reached;
        return;
    }
    const std::string prefix = text::kChainPrefix;
    if (form1.StageMessage.compare(0, prefix.size(), prefix) == 0) {
        form1.StageMessage = form1.StageMessage.substr(prefix.size());
        platform_.MessageBox(text::kClearMessage, text::kClearTitle);
        const std::string FileNaming = form1.StageMessage;  // UserfileOpen replaces the message
        if (FileNaming.empty()) {
            ReportLoadFailure(userStageFile_, "CONNECT: の後に次のファイルの名前がありません");
            ReturnToSeries();
        } else {
            const std::string next = ResolveAgainst(userStageFolder_, FileNaming);
            if (Status loaded = UserfileOpen(next); !loaded) {
                ReportLoadFailure(next, loaded.error());
                ReturnToSeries();
            }
        }
    } else {
        platform_.MessageBox(form1.StageMessage, text::kClearTitle);
        OpenSeriesStage();
    }
    GameStart();
}

void Game::Ending() {
    form1.Label3 = text::kCongratulations;
    platform_.MessageBox(text::kEndingMessage, text::kClearTitle);
    form3 = Form3State{};
    Form3_Load();
    platform_.OpenEndingWindow();
    platform_.CloseMainWindow();  // its shut-down (Form_Unload) runs as it closes
    if (form2) CloseOptions();
}

void Game::Form3_Load() {
    if (form3) form3->FadeLevel = 0;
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
