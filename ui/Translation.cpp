/*
 * Maps the game's language to a Qt locale and, for Japanese, loads Qt's own translation file for
 * that locale into the application.
 */
#include "ui/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "game/Language.h"

namespace vantrel2::ui {

QLocale GameLocale() {
    return CurrentLanguage() == Language::English ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                  : QLocale(QLocale::Japanese, QLocale::Japan);
}

void InstallQtTranslation() {
    // Static because installTranslator keeps only a pointer: the translator must outlive this
    // call.
    static QTranslator qtTexts;
    if (CurrentLanguage() == Language::English) return;
    if (qtTexts.load(GameLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
}

}  // namespace vantrel2::ui
