#pragma once

#include "FormBase.h"
#include "OperatorAdministration.h"

#include <QMap>

class DataModule;
class QCheckBox;

// "操作员权限设置": the permissions of one operator, one check box per permission number in
// groups by subject. Saving writes all 44 characters of the permission string; the end markers
// and the unused numbers are written as "0". The logged-in operator cannot take away its own
// "操作员管理".
class PermissionsDialog final : public FormBase {
    Q_OBJECT

public:
    PermissionsDialog(DataModule &dm, const QString &operatorName, QWidget *parent = nullptr);

    // The check box of permission `number`; null for a number without one.
    QCheckBox *box(int number) const { return m_boxes.value(number); }
    // The permission string the boxes make.
    QString permissions() const;

protected:
    void formShown() override;

private:
    bool load();
    void save();

    DataModule &m_dm;
    OperatorAdministration m_operators;
    QString m_operatorName;
    QMap<int, QCheckBox *> m_boxes;
};
