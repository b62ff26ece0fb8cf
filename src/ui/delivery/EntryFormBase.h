#pragma once

#include "FormBase.h"

class LookupHint;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The window in which one document is viewed, added or changed: a title, a client area the
// descendant fills, and a bottom bar with the way the window opens next time ("下次启动方式"),
// "保存后不关闭继续添加新记录" and the commands 保存, 保存/审核, 保存/审核/打印 and 取消.
//
// The base runs the modes (view 1, add 2, edit 4; anything else is refused), loads the document
// or a preview of the next number once the window shows, runs the commands (save, audit, print,
// then stay for the next document or close), owns the two lookup hints and sees every key first:
// Up and Down move through a visible hint, Enter takes its row, and otherwise Enter moves to the
// next control, except where a control uses Enter itself (property "handlesEnter"); Ctrl+Tab
// leaves a grid, whose Tab moves from cell to cell. A line edit
// with the property "selectAllOnFocus" selects its text when entered.
//
// Enter never takes a hint's row found for another text than the field holds: typed faster than
// the hint's pause, it searches the field's text at once and takes the first row of that.
// A document whose typed contents changed since it was loaded, numbered or saved is closed only
// after the question "单据尚未保存，确定要放弃所做的修改吗？", however the window closes (Esc,
// 取消, its close button, its tab's, the program's).
class EntryFormBase : public FormBase {
    Q_OBJECT

public:
    explicit EntryFormBase(QWidget *parent = nullptr);
    ~EntryFormBase() override;

    // The handle the commands of this window carry: its opener's when it acts for one (opened
    // from a list), its own otherwise.
    qintptr senderHandle() const { return openerHandle() ? openerHandle() : handle(); }
    bool isViewing() const { return displayMode() == DisplayMode::View; }
    bool isAdding() const { return displayMode() == DisplayMode::Add; }

    void initialize() override;
    void executeCommand(Command *command) override;
    // Asks before typed work would be lost; true when the window may close.
    bool mayClose() override;
    // Whether the contents differ from what was last loaded, numbered or saved.
    bool hasUnsavedChanges() const;

public slots:
    void reject() override;

    LookupHint *partnerHint() const { return m_partnerHint; }
    LookupHint *productHint() const { return m_productHint; }

protected:
    // The descendant's part --------------------------------------------------------------------
    // Controls, column sets and stored settings, before the mode is applied.
    virtual void setUpControls() = 0;
    // Fills the controls with the stored document recordKey(); false closes the window.
    virtual bool loadDocument() = 0;
    // Checks and stores the document; a new one's key goes into recordKey().
    virtual bool saveDocument() = 0;
    virtual bool auditDocument(QString &error) = 0;
    // Prints the stored document; true when it was printed (in view mode the window then closes).
    virtual bool printDocument() = 0;
    // Empties the window for the next document after a save.
    virtual void clearForNextDocument() = 0;
    virtual void makeReadOnly() = 0;
    virtual QLineEdit *numberEdit() const = 0;
    // The view whose numbering rule numbers the documents.
    virtual QString numberView() const = 0;
    // Where a hint with rows goes, in this window's coordinates; an empty rectangle hides it.
    virtual QRect hintGeometry(LookupHint *hint) const = 0;
    // Enter (or Ctrl+Enter) in `focus` while no hint is shown; true when the descendant used it.
    virtual bool enterPressed(QWidget *focus, bool withControl) = 0;
    // Enter on a shown hint: takes its current row.
    virtual void takeHint(LookupHint *hint) = 0;
    // The text the field a hint serves holds now (an open cell editor's, not yet written back).
    virtual QString hintText(LookupHint *hint) const = 0;
    // Everything the operator may type, as one text: what the close question compares.
    virtual QString typedContents() const = 0;
    // What the descendant writes back when the window closes.
    virtual void saveSettings() {}

    // For the descendant ------------------------------------------------------------------------
    QWidget *clientArea() const { return m_client; }
    // The bottom bar, where the descendant may add its own controls left of the commands.
    QHBoxLayout *bottomBar() const { return m_bottomBar; }
    // Puts the commands after `last` in the Tab order.
    void chainCommandsAfter(QWidget *last);
    // Makes the two hints, each keeping its columns under its own settings name.
    void createHints(const QString &partnerSettingsName, const QString &productSettingsName);
    // Searches `text` for `owner` in `hint` after the typing pause, when hints are on and the
    // document may be changed.
    void requestHint(LookupHint *hint, QWidget *owner, const QString &text);

    void formShown() override;
    void formClosing() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The contents as they are now count as saved: no question when the window closes.
    void markUnchanged();

private:
    void applyMode();
    void loadOrNumber();
    void save();
    void saveAndAudit();
    void saveAuditAndPrint();
    bool saveAndMark();
    void continueOrClose();
    bool showNextNumber();
    void closeLater();
    void showHint(LookupHint *hint);
    bool keyPressed(QKeyEvent *event);
    LookupHint *settledHint();
    bool leaveGrid(bool forward);
    QWidget *keyFocus() const;

    QLabel *m_title;
    QWidget *m_client;
    QHBoxLayout *m_bottomBar;
    QRadioButton *m_tabChoice;
    QRadioButton *m_dialogChoice;
    QCheckBox *m_afterSaveAdd;
    QPushButton *m_saveButton;
    QPushButton *m_saveAuditButton;
    QPushButton *m_printButton;
    QPushButton *m_cancelButton;
    LookupHint *m_partnerHint = nullptr;
    LookupHint *m_productHint = nullptr;
    QString m_baseCaption;
    // What the contents were when last loaded, numbered or saved; compared only once loaded.
    QString m_unchangedContents;
    bool m_contentsKnown = false;
    bool m_discardConfirmed = false;
};
