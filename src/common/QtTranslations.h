#pragma once

#include <QString>

class QCoreApplication;

// Qt's own texts in Chinese: the buttons of standard dialogs, the file and print dialogs, the
// context menu of a text field. Loads Qt's Simplified-Chinese catalogue ("qtbase_zh_CN", from
// the system's Qt translations) into `app`; installed before the first window is made, so that
// every window speaks one language. False when the catalogue is missing: Qt's texts stay English.
bool installQtTranslations(QCoreApplication &app);

// Where installQtTranslations looks for the catalogue.
QString qtTranslationsFolder();
