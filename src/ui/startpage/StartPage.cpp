/*
 * Registers a factory so the form registry can create GraphicMenu by name.
 */
#include "StartPage.h"

#include "FormRegistry.h"
#include "GraphicMenu.h"

void registerStartPage() {
    FormRegistry::add(QStringLiteral("GraphicMenu"), [](QWidget *parent) { return new GraphicMenu(parent); });
}
