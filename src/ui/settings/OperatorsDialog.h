#pragma once

#include "ColumnSet.h"
#include "DataTable.h"
#include "FormBase.h"
#include "OperatorAdministration.h"

class DataModule;
class ListGrid;

// "操作员管理": the operators of the account set. Employees become operators through the
// employee list in selection mode; removing one only clears its login flag. Passwords of other
// operators are typed twice, masked; one's own needs the old password first. "设置权限" opens
// the permission dialog of the operator selected.
//
// The list follows commands 1139 (an operator added) and 1141 (removed), from whichever window.
class OperatorsDialog final : public FormBase {
    Q_OBJECT

public:
    explicit OperatorsDialog(DataModule &dm, QWidget *parent = nullptr);

    void initialize() override;
    void executeCommand(Command *command) override;

    // The names the list shows, top to bottom.
    QStringList names() const;
    QString currentName() const;
    void selectName(const QString &name);

protected:
    void formShown() override;

private:
    bool load();
    void addOperator();
    void removeOperator();
    void editPermissions();
    void changePassword();
    void changeOthersPassword(const QString &name);
    void changeOwnPassword();
    int rowOf(const QString &name) const;

    DataModule &m_dm;
    OperatorAdministration m_operators;
    ColumnSet m_columns;
    DataTable m_table;
    ListGrid *m_grid;
};
