#pragma once

#include "CommandReceiver.h"

#include <QDialog>
#include <QString>
#include <QVariantMap>

class FormHost;
class QMdiArea;
class QMdiSubWindow;

// The base of every working window. A window runs either as a child inside the main window
// (lists, statistics: with a tab in the main window's tab bar) or as a modal dialog (record
// forms, choosers, settings), and keeps its size and list layouts under its settings name.
//
// From construction to destruction it receives every command the data module dispatches
// (executeCommand), whether it is visible, modal or in the background, so that it can merge the
// change into what it shows.
//
// Opening, as the opener does it:
//
//     auto *w = new DeliveryNoteList(mainWindow);      // as a child of the main window
//     w->showAsMdiChild(mdiArea);                      // initialize, then shown maximised
//
//     SystemSettingsDialog dialog(this);               // as a modal dialog
//     dialog.showModalForm();                          // initialize, then exec()
//
// Derived windows override initialize (set settingsName, iniFile, layoutFolder, prepare controls) and
// executeCommand, and formShown / formClosing where they add behaviour, calling the base first.
class FormBase : public QDialog, public CommandReceiver {
    Q_OBJECT

public:
    explicit FormBase(QWidget *parent = nullptr);
    ~FormBase() override;

    // Settings name: INI section of its size, part of its layout file names.
    const QString &settingsName() const { return m_settingsName; }
    void setSettingsName(const QString &name) { m_settingsName = name; }
    // Its tab in the main window while it is a child window there.
    const QString &tabName() const { return m_tabName; }
    bool isShownModally() const { return m_shownModally; }
    void setShownModally(bool modal) { m_shownModally = modal; }
    // INI file that keeps its size; empty: the size is not kept.
    const QString &iniFile() const { return m_iniFile; }
    void setIniFile(const QString &file) { m_iniFile = file; }
    // Folder of its layout files.
    const QString &layoutFolder() const { return m_layoutFolder; }
    void setLayoutFolder(const QString &folder) { m_layoutFolder = folder; }

    virtual void formActivated();
    virtual void initialize();
    // Whether the window may close now; one holding unsaved work asks its operator first. The
    // main window asks every child before the program ends.
    virtual bool mayClose() { return true; }
    void executeCommand(Command *command) override;

    // Marks itself modal, initializes, then runs as a modal dialog; the dialog's result.
    int showModalForm();
    // Marks itself a child, initializes, then shows maximised as a child window of `area`, which
    // frees it when it closes.
    QMdiSubWindow *showAsMdiChild(QMdiArea *area);

    // A number that tells this window apart from every other open one; part of its tab name and
    // of the commands it issues.
    qintptr handle() const;

    // What the opener tells a window before it initializes ----------------------------------
    // The window that opened this one (its handle), so that the commands this one issues can say
    // on whose behalf; 0 when opened from a menu.
    qintptr openerHandle() const { return m_openerHandle; }
    void setOpenerHandle(qintptr handle) { m_openerHandle = handle; }
    // How a record or document window shows its record: view, add, copy-add or edit.
    enum class DisplayMode { View = 1, Add = 2, CopyAdd = 3, Edit = 4 };
    DisplayMode displayMode() const { return m_displayMode; }
    void setDisplayMode(DisplayMode mode) { m_displayMode = mode; }
    // The key of the record or document shown (ygzl.id, shdzb.lsh, ...); empty when adding.
    const QString &recordKey() const { return m_recordKey; }
    void setRecordKey(const QString &key) { m_recordKey = key; }
    // A list opened modally to choose a record: it shows its "选择" button, and a double click or
    // Enter on a row chooses it.
    bool isSelectionMode() const { return m_selectionMode; }
    void setSelectionMode(bool on) { m_selectionMode = on; }
    // The chosen record of a list in selection mode, by lower-case field name; empty when none
    // was chosen.
    const QVariantMap &selectedRecord() const { return m_selectedRecord; }
    // The frame around it while it is a child window, else null.
    QMdiSubWindow *mdiSubWindow() const;
    // Whether the operator may resize it (a dialog with a fixed border may not).
    bool isSizeable() const;
    // The main window while this one runs as its child; null while modal.
    FormHost *host() const;

protected:
    virtual void formShown();
    virtual void formClosing();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A child window that accepts or rejects (Escape, a button) closes as a whole.
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

    // A list in selection mode hands the chosen record to its opener this way, then accepts.
    void setSelectedRecord(const QVariantMap &record) { m_selectedRecord = record; }

    QString m_settingsName;
    QString m_tabName;
    bool m_shownModally = false;
    QString m_iniFile;
    QString m_layoutFolder;

private:
    qintptr m_openerHandle = 0;
    DisplayMode m_displayMode = DisplayMode::View;
    QString m_recordKey;
    bool m_selectionMode = false;
    QVariantMap m_selectedRecord;
    bool m_shown = false;
    bool m_closed = false;
};
