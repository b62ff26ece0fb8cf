/*
 * Maps each settings form name to a factory that builds the dialog with the given parent. The
 * factories read DataModule::instance() each time they run, not when they are registered.
 */
#include "SettingsForms.h"

#include "DataModule.h"
#include "FormRegistry.h"
#include "MiscSettingsDialog.h"
#include "NumberingRuleDialog.h"
#include "OperatorsDialog.h"
#include "SystemSettingsDialog.h"

void registerSettingsForms() {
    FormRegistry::add(QStringLiteral("SystemSettingsDialog"), [](QWidget *parent) {
        return new SystemSettingsDialog(*DataModule::instance(), parent);
    });
    FormRegistry::add(QStringLiteral("MiscSettingsDialog"),
                      [](QWidget *parent) { return new MiscSettingsDialog(parent); });
    FormRegistry::add(QStringLiteral("OperatorsDialog"),
                      [](QWidget *parent) { return new OperatorsDialog(*DataModule::instance(), parent); });
    FormRegistry::add(QStringLiteral("NumberingRuleDialog"), [](QWidget *parent) {
        return new NumberingRuleDialog(*DataModule::instance(), parent);
    });
}
