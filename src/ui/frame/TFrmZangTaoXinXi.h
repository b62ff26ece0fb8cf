#pragma once

#include "AccountSets.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The details of a new account set: its name, its folder under data/ and a remark. 确定 trims
// every text and checks them; the dialog closes with HadSave only when they may be used.
class TFrmZangTaoXinXi final : public QDialog {
    Q_OBJECT

public:
    explicit TFrmZangTaoXinXi(QWidget *parent = nullptr);

    bool HadSave = false;
    // The texts as checked (the folder in lower case).
    NewAccountSet Details() const { return m_details; }

private:
    void btn1Click();

    NewAccountSet m_details;
    QWidget *pnlPnlCaption;
    QLabel *lblLblCaption;
    QLineEdit *Edtztm;
    QLineEdit *EdtZtwjj;
    QLineEdit *EdtBeiZu;
    QPushButton *btn1;
    QPushButton *btn2;
};
