/*
 * Registers one factory with FormRegistry that builds a new DeliveryNoteEntry for the given
 * parent.
 */
#include "DeliveryForms.h"

#include "DeliveryNoteEntry.h"
#include "FormRegistry.h"

void registerDeliveryForms() {
    FormRegistry::add(DeliveryNoteEntry::ClassName,
                      [](QWidget *parent) { return new DeliveryNoteEntry(parent); });
}
