#pragma once

#include "FormHost.h"

#include <QMainWindow>
#include <QTimer>
#include <QUrl>

#include <functional>

class AutoBackupScheduler;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolButton;
class DataModule;
class FormBase;
class FormTabBar;

// The main window: the menus, the tab bar with one tab per child window, the area the child
// windows live in, a message panel for long steps and the status bar. It runs the start-up
// (account set, login, settings) on its first timer tick and asks before the program closes.
//
// Every menu item tests the operator's permission before it acts. Working windows are made by
// FormRegistry by class name; an item whose window is not registered says so in an information
// box. The rule dialog "NumberingRuleDialog" is opened with the dynamic properties "HeadingText"
// ("送货单编号规则设置") and "RuleKey" ("shdzbst") set before its initialize.
class MainWindow final : public QMainWindow, public FormHost {
    Q_OBJECT

public:
    // Skip leaves the start-up to the caller (tests that set up the account set themselves).
    enum class StartUp { Run, Skip };

    explicit MainWindow(DataModule &dm, StartUp startUp = StartUp::Run, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Tab bar and child windows ---------------------------------------------------------------

    void addTab(const QString &tabName, const QString &caption) override;
    void activateTab(const QString &tabName) override;
    void removeTab(const QString &tabName) override;
    void setTabClosable(const QString &tabName, bool closable) override;
    QSize childAreaSize() const override;
    bool isClosing() const override { return m_closing; }

    // Opens the registered window `className` as a child window after testing permission
    // `permission` on currentOperator(); null when refused or not registered (the operator was told).
    FormBase *createMdiChild(const QString &className, quint8 permission,
                             const std::function<void(FormBase *)> &prepare = {}) override;
    // Closes every child window.
    void closeChild();

    FormTabBar *tabBar() const { return m_tabBar; }
    QMdiArea *mdiArea() const { return m_mdiArea; }

    // Start-up and settings -------------------------------------------------------------------

    // The start-up sequence: program folder, account set, login, settings, status bar. Ends the
    // program (without the close question) when the operator cancels or the settings fail.
    void runStartUp();
    // Loads the system settings behind the message panel. False when that failed.
    bool loadSystemSettings();
    // The status bar: account set, operator and edition.
    void updateStatusBar();

    // The message panel over the middle of the window, for steps that take a while.
    void showMessagePanel(const QString &text);
    void hideMessagePanel();

    // Shows the window in front of the others, and on top of it the dialog the operator is in:
    // what a second start of the program asks for.
    void bringToFront();

    // Shows the window where and as large as it was when it last closed (kept in the program-wide
    // INI file); maximised the first time, or when the place it had is no longer on a screen.
    void showAtLastPlace();

    // How a web address is opened (the default browser); tests replace it.
    std::function<bool(const QUrl &)> openUrl;
    // Makes the demonstration account set in the folder it is given, at the first start of a
    // program folder (DemoAccountSet::isDue); false with the reason when it could not. Empty: no
    // demonstration is made (tests that bring their own account sets).
    std::function<bool(const QString &folder, QString *error)> makeDemoAccountSet;

signals:
    // The start-up has ended: true when the program is ready for work, false when it closes.
    void startUpFinished(bool ready);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createMenus();
    QAction *addCommand(QMenu *menu, const char *objectName, const QString &text,
                        std::function<void()> handler);
    QAction *addSeparator(QMenu *menu, const char *objectName);
    // A modal window of the registry after the permission test (0: none).
    void openModal(const QString &className, const QString &itemText, quint8 permission,
                   const std::function<void(FormBase *)> &prepare = {});
    void openChild(const QString &className, const QString &itemText, quint8 permission);
    bool allowed(quint8 permission, bool modal) const;
    void endWithoutQuestion();
    void savePlace() const;
    void placeMessagePanel();

    void tabChanged(int index);
    void tabCloseClicked(QToolButton *button);
    void subWindowActivated(QMdiSubWindow *window);
    FormBase *childByTab(const QString &tabName) const;

    void backupClick();
    void restoreClick();
    void clearAllDataClick();
    void startAutoBackups();
    void updateClick();

    DataModule &m_dm;
    FormTabBar *m_tabBar;
    QMdiArea *m_mdiArea;
    QLabel *m_messagePanel;
    QLabel *m_statePanels[3];
    // The automatic backups of the open account set, and their progress in the status bar.
    AutoBackupScheduler *m_autoBackup;
    QLabel *m_autoBackupPanel;
    QTimer m_startUpTimer;
    bool m_startUpPending;
    bool m_shown = false;
    bool m_closing = false;
};
