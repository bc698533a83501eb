// The settings file and the background picture.
#include "files/Folders.h"
#include "files/ItemReader.h"
#include "files/ItemWriter.h"
#include "files/SafeFile.h"
#include "files/SettingsFile.h"
#include "game/Game.h"
#include "game/Pictures.h"

namespace vantrel2 {
namespace {

// Why a picture does not become the background, as the player reads it.
std::string CannotShow(const std::string& shownPath, const std::string& why) {
    return Fill(text::kCannotBeBackground, shownPath, why);
}

}  // namespace

void Game::InitialFileLoading() {
    // Every failure ends the read quietly: the stage number shows what was read so far.
    auto finish = [this] { form1.StageLabel = std::to_string(form1.HighestStage); };
    form1.CurrentDir = form1.HomeDir;
    const std::string path = JoinPath(form1.HomeDir, kSettingsFileName);
    // A write cut short by the end of an earlier run leaves its temporary file behind.
    RemoveStaleTemporaries(path);
    auto opened = ItemReader::Open(path);
    if (!opened) return finish();
    ItemReader& reader = opened.value();
    auto first = reader.Next();
    if (!first) return finish();
    auto stage = UndisguiseStage(first.value());
    if (!stage) return finish();
    // An edited file may name any stage; the series has 30, so start-up always finds a record.
    form1.HighestStage = *stage < 1               ? 1
                         : *stage > kSeriesLength ? static_cast<std::int16_t>(kSeriesLength)
                                                  : *stage;
    auto second = reader.Next();
    if (!second) return finish();
    if (!second->empty()) {
        // A relative path is read from the home folder, and kept as it stands.
        const std::string picture = ResolveAgainst(form1.HomeDir, second.value());
        if (auto refused = platform_.ShowBackground(picture)) {
            // A picture that is gone is forgotten. One that is there but refused keeps its
            // place in the settings, so nothing the player chose is lost, and they hear why.
            auto opened = OpenRegularFile(picture);
            if (!opened && opened.error() == kMissingFile) return finish();
            form1.BackgroundPath = second.value();
            finish();
            platform_.MessageBox(CannotShow(platform_.ShownPath(picture), *refused) +
                                     Fill(text::kPictureNameKept, kSettingsFileName),
                                 text::kMainCaption);
            return;
        }
        form1.BackgroundPath = second.value();
    }
    finish();
}

void Game::InitialFileSaving() {
    form1.CurrentDir = form1.HomeDir;
    SaveSettings();
}

void Game::SaveSettings() {
    // The write goes through a temporary file, so a failure leaves the old file whole. The
    // player hears of it once a run, not at every stage cleared after it.
    Status saved = WriteSettings(form1.HomeDir, form1.HighestStage, form1.BackgroundPath, writer_);
    if (saved || saveFailureTold_) return;
    saveFailureTold_ = true;
    const std::string path = JoinPath(form1.HomeDir, kSettingsFileName);
    std::string said = Fill(text::kCannotSaveProgress, path, saved.error());
    // What an earlier run saved is still there, unless no settings file was ever there.
    if (OpenRegularFile(path)) said += text::kEarlierSaveKept;
    platform_.MessageBox(said, text::kMainCaption);
}

void Game::BackgroundCommand() {
    auto path = PickFile(PictureFilter());
    if (!path) return;  // cancelled: nothing changes
    // The path is kept in the settings file, in Shift JIS: one that would not come back as
    // itself would lose the picture at the next start.
    if (auto line = ItemLine(*path); !line) {
        platform_.MessageBox(
            CannotShow(platform_.ShownPath(*path), Fill(text::kNameNotSavable, line.error())),
            text::kMainCaption);
        return;
    }
    if (auto failed = platform_.ShowBackground(*path)) {
        platform_.MessageBox(CannotShow(platform_.ShownPath(*path), *failed), text::kMainCaption);
        return;
    }
    form1.BackgroundPath = *path;
}

}  // namespace vantrel2
