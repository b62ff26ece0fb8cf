#pragma once

#include "ColumnSet.h"

#include <QDialog>

class QListWidget;
class QRadioButton;
class QTableWidget;
class QWidget;

// "排序设置": single-column sorting (a title click sorts by that column) or multi-column
// sorting by a list of columns with their directions, which the operator arranges here. Works
// on the caller's column set and changes it only on "保存":
//
//     SortSettingsDialog dialog(cols, this);
//     if (dialog.exec() == QDialog::Accepted)
//         reload();
//     sortButton->setText(cols.sortButtonCaption());
//
// A set whose sort type is neither (an edited layout file) is refused with "传入类型错误！"
// when the dialog is run.
class SortSettingsDialog final : public QDialog {
    Q_OBJECT

public:
    explicit SortSettingsDialog(ColumnSet &columns, QWidget *parent = nullptr);

    int exec() override;

    // The sort list as the operator sees it: "caption|升" or "caption|降" per row.
    QStringList rows() const;

private:
    void applyMode();
    void addColumn();
    void removeRow();
    void moveRow(int step);
    void appendRow(const QString &caption, const QString &direction);
    void save();

    ColumnSet &m_columns;
    QRadioButton *m_singleRadio;
    QRadioButton *m_multiRadio;
    QWidget *m_multiPanel;
    QListWidget *m_captions;
    QTableWidget *m_sortList;
};
