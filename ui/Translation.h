// Qt's own texts (the file dialog's, the standard buttons') in the language the player chose.
#pragma once

#include <QLocale>

namespace vantrel2::ui {

// The locale of the game's language: how the file dialog writes sizes, and whose Qt texts load.
QLocale GameLocale();

// Loads Qt's translation of its own texts for the game's language; English needs none, since
// Qt's texts are English.
void InstallQtTranslation();

}  // namespace vantrel2::ui
