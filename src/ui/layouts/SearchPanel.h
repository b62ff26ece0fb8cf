#pragma once

#include "ColumnSet.h"
#include "SearchCondition.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

// The search box of the lists: the column chooser "cbb1" (captions of every column that is
// not always hidden), the operator chooser "cbb2" (by the column's kind), the value box "Edt1"
// or the date picker "dtp1" in its place, "查找" and, for the lists that show a search result
// apart, "关闭查找".
//
//     panel->setColumns(cols);
//     panel->selectCaption(ini.readString(section, "Cbb1Text"));
//     connect(panel, &SearchPanel::searchRequested, this, [this] {
//         const SearchCondition c = m_searchPanel->condition();
//         if (!c.isValid()) { showInfo(c.refusal()); return; }
//         ... " where " + c.sql() ...
//     });
//
// Enter in the value box searches as "查找" does.
class SearchPanel final : public QWidget {
    Q_OBJECT

public:
    explicit SearchPanel(QWidget *parent = nullptr);

    // Offers the set's columns; the chosen caption stays when the set still has it.
    void setColumns(const ColumnSet &cols);
    // Chooses the column of this caption, or the first column when there is none such.
    void selectCaption(const QString &caption);
    QString currentCaption() const;

    // The condition for what is entered now. A number is written back into the value box
    // without its surrounding blanks.
    SearchCondition condition();
    // Searches the column of `fieldName` through an SQL expression instead of the bare field: a
    // time stamp shown as text is searched as "cast(shsj as varchar(24))".
    void setSearchExpression(const QString &fieldName, const QString &expression);

    void setCloseButtonVisible(bool visible);
    bool isCloseButtonVisible() const;
    // The value box, or the date picker when the column takes a date.
    QWidget *valueEditor() const;

signals:
    void searchRequested();
    void closeRequested();

private:
    void columnChosen(int index);

    QList<ColumnInfo> m_offered;
    QHash<QString, QString> m_expressions; // by lower-case field name
    QComboBox *m_columnBox;
    QComboBox *m_operatorBox;
    QLineEdit *m_valueEdit;
    QDateTimeEdit *m_datePicker;
    QPushButton *m_findButton;
    QPushButton *m_closeButton;
};
