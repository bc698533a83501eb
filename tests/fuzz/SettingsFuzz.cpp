// Fuzz target: the settings file. A game starts in a folder whose Vantrel2.ini holds the bytes
// beside a whole stage file: start-up always succeeds at a stage of the series, and the stage
// written at shut-down reads back as the same stage at the next start.
#include <cstdint>
#include <string>
#include <vector>

#include "files/Folders.h"
#include "files/ItemReader.h"
#include "files/SettingsFile.h"
#include "files/StageFile.h"
#include "game/Game.h"
#include "game/ScriptedPlatform.h"
#include "support/StageText.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace vantrel2;

namespace {

// Pictures are judged by name only, so no path a file names is ever opened here.
class NamedPictures : public testing::ScriptedPlatform {
  public:
    std::optional<std::string> ShowBackground(const std::string& path) override {
        log.push_back("ShowBackground " + path);
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".bmp") != 0)
            return std::string("not a picture");
        background = path;
        return std::nullopt;
    }
};

std::string SeriesFile() {
    std::vector<testing::RecordText> records;
    for (int n = 1; n <= kSeriesLength; ++n)
        records.push_back(testing::PairRecord("stage " + std::to_string(n)));
    return testing::StageFileText(records);
}

const std::string& Home() {
    static const std::string home = [] {
        const std::string folder = fuzz::Folder();
        fuzz::WriteInput(text::kStageFile, SeriesFile());
        return folder;
    }();
    return home;
}

struct Started {
    std::int16_t HighestStage;
    std::string StageLabel, BackgroundPath;
};

Started StartAndClose() {
    NamedPictures platform;
    Game game(platform, Home());
    platform.game = &game;
    FUZZ_CHECK(game.Form_Load());  // the stage file is whole: start-up never fails
    FUZZ_CHECK(platform.messages.empty());
    Started s{game.form1.HighestStage, game.form1.StageLabel, game.form1.BackgroundPath};
    FUZZ_CHECK(s.HighestStage >= 1 && s.HighestStage <= kSeriesLength);
    FUZZ_CHECK(s.StageLabel == std::to_string(s.HighestStage));
    FUZZ_CHECK(fuzz::ValidKinds(game.form1.board.cells));
    FUZZ_CHECK(s.BackgroundPath.empty() ||
               platform.background == ResolveAgainst(Home(), s.BackgroundPath));
    game.Form_Unload();
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Home();
    fuzz::WriteInput(kSettingsFileName, data, size);
    const Started first = StartAndClose();
    // What shut-down wrote starts the next run at the same stage.
    const Started second = StartAndClose();
    FUZZ_CHECK(second.HighestStage == first.HighestStage);

    // The reading steps directly: the first item's stage, whatever the text.
    ItemReader reader =
        ItemReader::FromBytes(std::string(reinterpret_cast<const char*>(data), size));
    if (auto item = reader.Next(); item) {
        if (auto stage = UndisguiseStage(item.value());
            stage && *stage >= 1 && *stage <= kSeriesLength)
            FUZZ_CHECK(UndisguiseStage(std::to_string(DisguiseStage(*stage))) == stage);
    }
    return 0;
}
