#pragma once

#include "FormBase.h"

class DataModule;
class QListWidget;
class QPushButton;

// "打印模板管理": every template type with its templates, to add (also the shipped defaults,
// to bring a deleted one back), rename, delete, design without data and save a template to a
// file. A working window of the main window; it needs permission 39.
class TemplateManager final : public FormBase {
    Q_OBJECT

public:
    explicit TemplateManager(DataModule &dm, QWidget *parent = nullptr);

    void initialize() override;

    QString currentType() const;
    QString currentTemplate() const;
    void selectType(const QString &code);
    // The commands of the buttons.
    void addTemplate();
    void renameTemplate();
    void deleteTemplate();
    void designTemplate();
    void saveTemplateAs();

protected:
    void formShown() override;

private:
    void listTemplates();
    bool requireTemplate() const;

    DataModule &m_dm;
    QListWidget *m_types;
    QListWidget *m_templates;
    QPushButton *m_addButton;
    QPushButton *m_renameButton;
    QPushButton *m_deleteButton;
    QPushButton *m_designButton;
    QPushButton *m_saveAsButton;
};
