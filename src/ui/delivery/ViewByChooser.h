#pragma once

#include "FormBase.h"
#include "ViewBy.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "查看方式选择": narrows a list to one customer or handler ("名称", picked from the partner or
// employee list) or to a category of them ("分类", picked from the category chooser, with or
// without its sub-categories). The opener fills it with its current choice and takes the new one
// back when the operator confirms:
//
//     ViewByChooser chooser(ViewByChooser::customers(), this);
//     chooser.setChoice(m_filter.customer);
//     if (chooser.showModalForm() == QDialog::Accepted) next.customer = chooser.choice();
//
// The lists and the category chooser open through the form registry.
class ViewByChooser final : public FormBase {
    Q_OBJECT

public:
    // Where names and categories come from.
    struct Source {
        QString listClass;     // registered list to pick a name from
        QString nameField;     // field of the picked row that becomes the name
        QString categoryTable; // category table of the category chooser
    };
    static Source customers();
    static Source handlers();

    explicit ViewByChooser(const Source &source, QWidget *parent = nullptr);

    void setChoice(const ViewBy &choice);
    // The choice as shown (enabled once confirmed).
    ViewBy choice() const;

private:
    void pickName();
    void pickCategory();
    void confirm();
    void showChoice();

    Source m_source;
    ViewBy m_choice;
    QRadioButton *m_nameRadio;
    QRadioButton *m_categoryRadio;
    QLineEdit *m_nameEdit;
    QLineEdit *m_pathEdit;
    QCheckBox *m_subcategoriesCheck;
    QPushButton *m_nameButton;
    QPushButton *m_categoryButton;
};
