#include "FormBase.h"

#include "FormHost.h"
#include "GlobalInfo.h"
#include "IniFile.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>

namespace {

const QString WidthKey = QStringLiteral("FormWidth");
const QString HeightKey = QStringLiteral("FormHeight");

// A stored size is used only when it could be a window on this screen: an edited or damaged INI
// file must not make a window vanish or grow past the desktop.
int plausibleLength(int stored, int current, int limit) {
    return stored > 0 && stored <= limit ? stored : current;
}

} // namespace

FormBase::FormBase(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("基础窗口"));
    resize(683, 471);
}

FormBase::~FormBase() = default;

void FormBase::initialize() {}

void FormBase::executeCommand(Command *) {}

void FormBase::formActivated() {
    if (!m_shownModally && !m_tabName.isEmpty())
        if (FormHost *formHost = host())
            formHost->activateTab(m_tabName);
}

int FormBase::showModalForm() {
    m_shownModally = true;
    m_shown = false;
    m_closed = false;
    initialize();
    return exec();
}

QMdiSubWindow *FormBase::showAsMdiChild(QMdiArea *area) {
    m_shownModally = false;
    initialize();
    QMdiSubWindow *frame = area->addSubWindow(this);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // No toolkit logo in the menu bar while the child is maximised.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    frame->setWindowIcon(QIcon(blank));
    frame->setWindowTitle(windowTitle());
    frame->showMaximized();
    return frame;
}

qintptr FormBase::handle() const {
    return reinterpret_cast<qintptr>(this);
}

QMdiSubWindow *FormBase::mdiSubWindow() const {
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

bool FormBase::isSizeable() const {
    return minimumSize() != maximumSize();
}

FormHost *FormBase::host() const {
    // A child window's top-level window is the main window.
    return mdiSubWindow() ? dynamic_cast<FormHost *>(window()) : nullptr;
}

void FormBase::formShown() {
    if (!m_shownModally) {
        FormHost *formHost = host();
        if (!formHost)
            return;
        m_tabName = u'_' + m_settingsName + QString::number(handle());
        formHost->addTab(m_tabName, windowTitle());
        if (QMdiSubWindow *frame = mdiSubWindow(); frame && !frame->isMaximized()) {
            frame->move(0, 0);
            frame->resize(formHost->childAreaSize());
        }
        return;
    }
    if (!isSizeable() || m_iniFile.isEmpty())
        return;
    const IniFile ini(m_iniFile);
    const QSize limit = screen() ? screen()->availableVirtualSize() : QSize(10000, 10000);
    const int w = plausibleLength(ini.readInteger(m_settingsName, WidthKey, width()), width(), limit.width());
    const int h =
        plausibleLength(ini.readInteger(m_settingsName, HeightKey, height()), height(), limit.height());
    resize(w, h);
}

void FormBase::formClosing() {
    if (!m_shownModally && !m_tabName.isEmpty())
        if (FormHost *formHost = host())
            formHost->removeTab(m_tabName);
    if (m_iniFile.isEmpty())
        return;
    const QMdiSubWindow *frame = mdiSubWindow();
    const bool maximized = frame ? frame->isMaximized() : isMaximized();
    if (maximized)
        return;
    IniFile ini(m_iniFile);
    ini.writeInteger(m_settingsName, WidthKey, width());
    ini.writeInteger(m_settingsName, HeightKey, height());
    logIfUnsaved(ini.save(), m_iniFile);
}

void FormBase::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Once per life: a child window that is minimised and restored is shown again.
    if (m_shown)
        return;
    m_shown = true;
    formShown();
}

void FormBase::closeEvent(QCloseEvent *event) {
    if (m_shownModally) {
        // Rejects, which ends in done().
        QDialog::closeEvent(event);
        return;
    }
    if (!m_closed) {
        m_closed = true;
        formClosing();
    }
    event->accept();
}

void FormBase::keyPressEvent(QKeyEvent *event) {
    // Escape cancels a dialog; a working window in the main window stays open (Escape in its
    // search box must not close the list).
    if (event->key() == Qt::Key_Escape && !m_shownModally) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FormBase::done(int result) {
    if (!m_shownModally) {
        if (QMdiSubWindow *frame = mdiSubWindow()) {
            setResult(result);
            frame->close();
            return;
        }
    }
    if (m_shownModally && !m_closed) {
        m_closed = true;
        formClosing();
    }
    QDialog::done(result);
}
