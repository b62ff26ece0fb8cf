#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDm1;

// The login to the chosen account set: an operator name (the list of operators, the last one
// who logged in here preselected) and a password. CanLogin tells the opener the outcome;
// CurUser then holds the operator.
class TFrmDenLu final : public QDialog {
    Q_OBJECT

public:
    explicit TFrmDenLu(TDm1 &dm, QWidget *parent = nullptr);

    bool CanLogin = false;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillUserNames();
    void btn1Click();

    TDm1 &m_dm;
    bool m_filled = false;
    QWidget *pnl1;
    QLabel *lbl1;
    QComboBox *cbb1;
    QLineEdit *edt2;
    QPushButton *btn1;
    QPushButton *btn2;
};
