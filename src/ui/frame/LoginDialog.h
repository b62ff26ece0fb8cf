#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class DataModule;

// The login to the chosen account set: an operator name (the list of operators, the last one
// who logged in here preselected) and a password. loggedIn() tells the opener the outcome;
// currentOperator() then holds the operator.
class LoginDialog final : public QDialog {
    Q_OBJECT

public:
    explicit LoginDialog(DataModule &dm, QWidget *parent = nullptr);

    bool loggedIn() const { return m_loggedIn; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillOperatorNames();
    void logIn();

    DataModule &m_dm;
    bool m_filled = false;
    bool m_loggedIn = false;
    QComboBox *m_nameBox;
    QLineEdit *m_passwordEdit;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
