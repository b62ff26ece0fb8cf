/*
 * Registers the "TemplateManager" form; each time it opens, the factory dereferences
 * DataModule::instance().
 */
#include "PrintingForms.h"

#include "DataModule.h"
#include "FormRegistry.h"
#include "TemplateManager.h"

void registerPrintingForms() {
    FormRegistry::add(QStringLiteral("TemplateManager"),
                      [](QWidget *parent) { return new TemplateManager(*DataModule::instance(), parent); });
}
