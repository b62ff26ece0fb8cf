/*
 * Registers the two reconciliation windows with the form registry by name, each factory building a
 * ReconciliationWindow of its kind on the given parent.
 */
#include "StatisticsForms.h"

#include "FormRegistry.h"
#include "ReconciliationWindow.h"

void registerStatisticsForms() {
    FormRegistry::add(QStringLiteral("LineReconciliation"), [](QWidget *parent) {
        return new ReconciliationWindow(ReconciliationKind::Lines, parent);
    });
    FormRegistry::add(QStringLiteral("NoteReconciliation"), [](QWidget *parent) {
        return new ReconciliationWindow(ReconciliationKind::Notes, parent);
    });
}
