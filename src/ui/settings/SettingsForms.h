#pragma once

// Registers the settings windows with the form registry: "SystemSettingsDialog",
// "MiscSettingsDialog", "OperatorsDialog" and "NumberingRuleDialog". They work on the data module
// the program created (DataModule::instance()), which must exist when one of them opens.
void registerSettingsForms();
