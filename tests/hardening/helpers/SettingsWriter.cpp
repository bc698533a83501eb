// A game's settings write, over and over, for the test that kills it at random moments: it
// saves the same stage with one background and then the other through the game's own writer,
// and says "ready" on its standard output once the first save is on the disk. It writes as a
// player does: run by root, it lacks the power to write past a file's mode, so a read-only
// folder takes no new file from it.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "files/SettingsFile.h"
#include "support/Permissions.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s FOLDER STAGE BACKGROUND-A BACKGROUND-B\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const auto stage = static_cast<std::int16_t>(std::stoi(argv[2]));
    const std::string backgrounds[2] = {argv[3], argv[4]};
    vantrel2::testing::PermissionsApply asAPlayer;
    for (unsigned long i = 0;; ++i) {
        if (!vantrel2::WriteSettings(folder, stage, backgrounds[i % 2])) return 1;
        if (i == 0 && ::write(STDOUT_FILENO, "ready\n", 6) != 6) return 1;
    }
}
