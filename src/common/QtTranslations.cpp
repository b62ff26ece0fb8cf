/*
 * Loads Qt's Simplified-Chinese catalogue from Qt's translations path and installs it on the
 * application.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QString qtTranslationsFolder() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool installQtTranslations(QCoreApplication &app) {
    // Owned by the application, which uses it until it ends.
    auto *translator = new QTranslator(&app);
    // The locale, the prefix and the separator together give the file name qtbase_zh_CN.qm.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), qtTranslationsFolder())) {
        qWarning("Qt's Chinese texts (qtbase_zh_CN.qm) are missing in %s",
                 qPrintable(qtTranslationsFolder()));
        // Freed now, rather than left as a child of app until the application ends.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
