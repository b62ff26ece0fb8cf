/*
 * Registers a factory that builds the update dialog with settings read for the running program.
 */
#include "UpdateForms.h"

#include "FormRegistry.h"
#include "GlobalInfo.h"
#include "UpdateDialog.h"

void registerUpdateForms() {
    FormRegistry::add(QStringLiteral("UpdateDialog"), [](QWidget *parent) {
        return new UpdateDialog(
            UpdateSettings::forRunningProgram(appPaths().iniFile, appPaths().settingsFolder), parent);
    });
}
