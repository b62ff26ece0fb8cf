/*
 * Creates a save and cancel pair as children of parent and connects cancel to reject on dialog.
 * The two can differ: SystemSettingsDialog places the buttons on its banner. The save button's
 * click is left for each dialog to connect.
 */
#include "SettingsParts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

SaveCancelButtons makeSaveCancelButtons(QDialog *dialog, QWidget *parent, const QString &saveText) {
    SaveCancelButtons buttons{new QPushButton(saveText, parent),
                              new QPushButton(QStringLiteral("取消"), parent)};
    buttons.save->setObjectName(QStringLiteral("btnSave"));
    // As the default button, save is pressed by Enter. Cancel has auto-default off so that it
    // never takes that role when it has focus.
    buttons.save->setDefault(true);
    buttons.cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons.cancel->setAutoDefault(false);
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

void addAtRightEnd(QBoxLayout *layout, const SaveCancelButtons &buttons) {
    layout->addStretch();
    layout->addWidget(buttons.save);
    layout->addWidget(buttons.cancel);
}
