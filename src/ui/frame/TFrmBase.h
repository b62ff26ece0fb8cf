#pragma once

#include "TCommandReceiver.h"

#include <QDialog>
#include <QString>

class FormHost;
class QMdiArea;
class QMdiSubWindow;

// The base of every working window. A window runs either as a child inside the main window
// (lists, statistics: with a tab in the main window's tab bar) or as a modal dialog (record
// forms, choosers, settings), and keeps its size and list layouts under its settings name.
//
// From construction to destruction it receives every command the data module dispatches
// (ExecuteCmd), whether it is visible, modal or in the background, so that it can merge the
// change into what it shows.
//
// Opening, as the opener does it:
//
//     auto *w = new TFrmSonHuoDanGuanLi(mainWindow);   // as a child of the main window
//     w->ShowAsMdiChild(mdiArea);                      // ChuShiZhi, then shown maximised
//
//     TFrmXiTonSeZhi dialog(this);                     // as a modal dialog
//     dialog.ShowModalForm();                          // ChuShiZhi, then exec()
//
// Derived windows override ChuShiZhi (set sName, fIniFile, fConfigPath, prepare controls) and
// ExecuteCmd, and FormShow / FormClose where they add behaviour, calling the base first.
class TFrmBase : public QDialog, public TCommandReceiver {
    Q_OBJECT

public:
    explicit TFrmBase(QWidget *parent = nullptr);
    ~TFrmBase() override;

    QString sName;        // settings name: INI section of its size, part of its layout file names
    QString TabSheetName; // its tab in the main window while it is a child window there
    bool fIsShowModal = false;
    QString fIniFile;    // INI file that keeps its size; empty: the size is not kept
    QString fConfigPath; // folder of its layout files

    virtual void FormActivate();
    virtual void ChuShiZhi();
    void ExecuteCmd(TCommandInfo *Cmd) override;

    // fIsShowModal true, ChuShiZhi, then shown modally; the dialog's result.
    int ShowModalForm();
    // fIsShowModal false, ChuShiZhi, then shown maximised as a child window of `area`, which
    // frees it when it closes.
    QMdiSubWindow *ShowAsMdiChild(QMdiArea *area);

    // A number that tells this window apart from every other open one; part of its tab name and
    // of the commands it issues.
    qintptr Handle() const;
    // The frame around it while it is a child window, else null.
    QMdiSubWindow *MdiSubWindow() const;
    // Whether the operator may resize it (a dialog with a fixed border may not).
    bool IsSizeable() const;

protected:
    virtual void FormShow();
    virtual void FormClose();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A child window that accepts or rejects (Escape, a button) closes as a whole.
    void done(int result) override;

    FormHost *Host() const;

private:
    bool m_shown = false;
    bool m_closed = false;
};
