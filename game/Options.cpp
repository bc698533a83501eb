// The options dialog: block speed and stage choice.
#include <algorithm>

#include "files/Number.h"
#include "game/Game.h"

namespace vantrel2 {

std::string SpeedBand(int interval) {
    // More stars mean a shorter interval, that is faster pieces.
    const char* stars = interval <= 26   ? "★★★★★★"
                        : interval <= 43 ? "★★★★★"
                        : interval <= 60 ? "★★★★"
                        : interval <= 77 ? "★★★"
                        : interval <= 94 ? "★★"
                                         : "★";
    return Fill(text::kSpeedValue, stars);
}

namespace {
int Clamp(int v, const ScrollBarState& bar) {
    int lo = std::min(bar.Min, bar.Max), hi = std::max(bar.Min, bar.Max);
    return v < lo ? lo : v > hi ? hi : v;
}
}  // namespace

void Game::OpenOptions(int page) {
    if (form2) return;
    form2 = Form2State{};
    Form2State& d = *form2;
    if (page == 0) {
        d.ChangeBar[0].Value = Clamp(form1.Timer1Interval, d.ChangeBar[0]);
        d.StagePageTop = kParked;
        d.SpeedPageTop = 0;
        d.Caption = text::kSpeedCaption.get();
        d.Label2[0] = SpeedBand(d.ChangeBar[0].Value);
    } else {
        d.StagePageTop = 0;
        d.ChangeBar[1].Max = form1.HighestStage < 1 ? 1 : form1.HighestStage;
        auto stage = ParseWhole(form1.StageLabel);
        d.ChangeBar[1].Value = Clamp(stage ? static_cast<int>(*stage) : 1, d.ChangeBar[1]);
        d.Label2[1] = text::kStageValuePrefix + form1.StageLabel;
        d.Caption = text::kStageCaption.get();
    }
    platform_.OpenOptionsDialog();
    form1.enabled = false;
}

void Game::ChangeBar_Change(int index) {
    if (!form2) return;
    if (index == 0)
        form2->Label2[0] = SpeedBand(form2->ChangeBar[0].Value);
    else
        form2->Label2[1] = text::kStageValuePrefix + std::to_string(form2->ChangeBar[1].Value);
}

void Game::SetChangeBarValue(int index, int value) {
    if (!form2 || index < 0 || index > 1) return;
    ScrollBarState& bar = form2->ChangeBar[index];
    value = Clamp(value, bar);
    if (value == bar.Value) return;
    bar.Value = value;
    ChangeBar_Change(index);
}

void Game::Changes_Click(int index) {
    if (!form2) return;
    if (index == 0) {
        form1.Timer1Interval = form2->ChangeBar[0].Value;
        CloseOptions();
        return;
    }
    form1.StageLabel = std::to_string(form2->ChangeBar[1].Value);
    CloseOptions();
    if (form1.Label2 == text::kModeSeries) {
        // In the series the chosen stage is played at once, so the board shows the stage that
        // the number says.
        ReturnToSeries();
        GameStart();
    } else {
        // A user stage stays on the board; the number waits, hidden, for the return.
        form1.Picture1Enabled = false;
    }
}

void Game::Command1_Click() {
    if (form2) CloseOptions();
}

void Game::Form2_Close() {
    if (form2) CloseOptions();
}

void Game::CloseOptions() {
    Form2_Unload();
    form2.reset();
    platform_.CloseOptionsDialog();
}

void Game::Form2_Unload() {
    if (form1.open) form1.enabled = true;
}

}  // namespace vantrel2
