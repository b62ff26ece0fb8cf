/*
 * Registers a factory that builds DeliveryNoteList windows under the name "DeliveryNoteList".
 */
#include "DeliveryNoteListForms.h"

#include "DeliveryNoteList.h"
#include "FormRegistry.h"

void registerDeliveryNoteListForms() {
    FormRegistry::add(QStringLiteral("DeliveryNoteList"),
                      [](QWidget *parent) { return new DeliveryNoteList(parent); });
}
