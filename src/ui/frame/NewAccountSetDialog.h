#pragma once

#include "AccountSets.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The details of a new account set: its name, its folder under data/ and a remark. 确定 trims
// every text and checks them; the dialog is accepted only when they may be used.
class NewAccountSetDialog final : public QDialog {
    Q_OBJECT

public:
    explicit NewAccountSetDialog(QWidget *parent = nullptr);

    // The texts as checked (the folder in lower case).
    NewAccountSet details() const { return m_details; }

private:
    void save();

    NewAccountSet m_details;
    QLineEdit *m_nameEdit;
    QLineEdit *m_folderEdit;
    QLineEdit *m_remarkEdit;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
