#pragma once

// Registers the printing windows the main window opens by name: "TemplateManager". They work on
// the data module the program created (DataModule::instance()), which must exist when one opens.
void registerPrintingForms();
