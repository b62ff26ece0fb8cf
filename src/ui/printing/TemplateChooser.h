#pragma once

#include <QDialog>
#include <QString>

class DataModule;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TemplateCommands;

// "请选择打印模板": the printer and the template of one printout type, then print or preview.
// It also adds, renames and deletes the type's templates. It remembers the printer
// ("Cbb1Text") and the last template per type ("<type>LastTemp") in the account set's INI file,
// section "frmDanJuMuBanXuanZe".
//
//     TemplateChooser chooser(dm, "ShdMb", parent);
//     if (chooser.exec() == QDialog::Accepted)
//         ... chooser.outcome(), chooser.templateName(), chooser.templateFile()
//
// On print or preview the chosen template already sits in the working file and the chosen
// printer is the program's current printer. Preview needs no printer: a machine without one
// still previews and exports.
class TemplateChooser final : public QDialog {
    Q_OBJECT

public:
    enum class Outcome { Cancel, Print, Preview };

    TemplateChooser(DataModule &dm, const QString &templateType, QWidget *parent = nullptr);
    ~TemplateChooser() override;

    Outcome outcome() const { return m_outcome; }
    const QString &templateName() const { return m_name; }
    const QString &templateFile() const { return m_file; }

    static QString section() { return QStringLiteral("frmDanJuMuBanXuanZe"); }
    static QString printerKey() { return QStringLiteral("Cbb1Text"); }
    static QString lastTemplateKey(const QString &type) { return type + QStringLiteral("LastTemp"); }

    // Fills the lists (runs by itself once the window shows).
    void load();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void choose(Outcome outcome);
    void renameCurrent();
    void deleteCurrent();
    void addTemplate();
    QString selectedTemplate() const;
    // "请选择一个模板" in a box of its own caption; false when nothing is selected.
    bool requireSelection() const;

    DataModule &m_dm;
    QString m_type;
    std::unique_ptr<TemplateCommands> m_commands;
    Outcome m_outcome = Outcome::Cancel;
    QString m_name;
    QString m_file;
    bool m_loaded = false;

    QComboBox *m_printers;
    QStackedWidget *m_middle;
    QListWidget *m_templates;
    QLabel *m_loadingPanel;
    QPushButton *m_printButton;
    QPushButton *m_previewButton;
    QPushButton *m_cancelButton;
    QPushButton *m_renameButton;
    QPushButton *m_deleteButton;
    QPushButton *m_addButton;
};
