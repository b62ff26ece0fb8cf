#pragma once

#include "BatchSettlement.h"
#include "FormBase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "批量结账": asks which notes to settle - by document numbers, or by customer, handler and a
// period of business dates - checks the input, confirms, and hands the settlement to the caller,
// which runs it:
//
//     BatchSettlementDialog dialog(this);
//     if (dialog.showModalForm() == QDialog::Accepted) dialog.settlement().run(dm, handle(), error);
//
// The period starts as "上月" on the program's clock.
class BatchSettlementDialog final : public FormBase {
    Q_OBJECT

public:
    explicit BatchSettlementDialog(QWidget *parent = nullptr);

    void initialize() override;
    // What the operator confirmed.
    BatchSettlement settlement() const;

protected:
    void formShown() override;

private:
    void modeChosen();
    void applyPeriod();
    void nameTicked(QCheckBox *check, QLineEdit *edit, QPushButton *button);
    void pick(const QString &listClass, const QString &field, QLineEdit *edit);
    void confirm();

    QRadioButton *m_numbersRadio;
    QRadioButton *m_conditionsRadio;
    QLineEdit *m_numbersEdit;
    QCheckBox *m_customerCheck;
    QLineEdit *m_customerEdit;
    QPushButton *m_customerButton;
    QCheckBox *m_handlerCheck;
    QLineEdit *m_handlerEdit;
    QPushButton *m_handlerButton;
    QComboBox *m_periodBox;
    QDateEdit *m_fromEdit;
    QDateEdit *m_toEdit;
};
