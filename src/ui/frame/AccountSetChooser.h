#pragma once

#include "ColumnSet.h"
#include "DataTable.h"
#include "FormBase.h"

class ListGrid;
class QPushButton;
class QTimer;
class DataModule;

// The account-set chooser shown at start-up: the list of account sets, entering one, and the
// administrator's commands (create, delete, change the administrator password). Opening it
// also removes the folders under data/ that no list entry names any more.
class AccountSetChooser final : public FormBase {
    Q_OBJECT

public:
    explicit AccountSetChooser(DataModule &dm, QWidget *parent = nullptr);
    ~AccountSetChooser() override;

    void initialize() override;

    // An account set was entered: currentAccountSet() holds it.
    bool entered() const { return m_entered; }

    // The account sets as listed, sorted as the layout says.
    const DataTable &list() const { return m_list; }
    int currentRow() const;

protected:
    void formShown() override;
    void formClosing() override;

private:
    bool fillList();
    void sortList();
    QString layoutFile() const;
    QString currentValue(const QString &field) const;

    void enterCurrent();
    void createAccountSet();
    void deleteCurrent();
    void changeAdministratorPassword();
    void titleClick(const QString &fieldName);

    DataModule &m_dm;
    ColumnSet m_columns; // the list's column layout
    bool m_entered = false;
    DataTable m_list;
    ListGrid *m_grid;
    QPushButton *m_enterButton;
    QPushButton *m_createButton;
    QPushButton *m_deleteButton;
    QPushButton *m_passwordButton;
    QPushButton *m_closeButton;
    QTimer *m_closeTimer;
};
