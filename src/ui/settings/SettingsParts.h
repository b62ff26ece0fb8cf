#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

// The pieces the settings dialogs share.

// The buttons a settings dialog ends with: the save button ("保存" unless told otherwise) is the
// default button, "取消" rejects the dialog. Named btnSave and btnCancel.
struct SaveCancelButtons {
    QPushButton *save;
    QPushButton *cancel;
};
SaveCancelButtons makeSaveCancelButtons(QDialog *dialog, QWidget *parent,
                                        const QString &saveText = QStringLiteral("保存"));
// Puts the pair at the right end of `layout`.
void addAtRightEnd(QBoxLayout *layout, const SaveCancelButtons &buttons);
