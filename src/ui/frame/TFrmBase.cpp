/*
 * Runs a working window either as a child inside a QMdiArea, with a tab announced to the FormHost
 * main window, or as a modal dialog through exec(). The first showEvent calls FormShow. For a
 * child it adds the tab and fits the frame to the child area; for a resizable modal dialog it
 * restores a stored size from fIniFile. FormClose runs at most once per showing, guarded by
 * m_closed. It removes the tab and stores the size unless the window is maximised. A child reaches
 * it through closeEvent, a modal dialog through done(). ShowModalForm clears both flags, so the
 * same object can be shown modally again.
 */
#include "TFrmBase.h"

#include "FormHost.h"
#include "IniFile.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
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
    // E.g. a stored 0 or 12000 against a limit of 1920 keeps the current width, while a stored 900
    // is used.
    return stored > 0 && stored <= limit ? stored : current;
}

} // namespace

TFrmBase::TFrmBase(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("基础窗口"));
    // The size used whenever fIniFile holds no size for this window.
    resize(683, 471);
}

TFrmBase::~TFrmBase() = default;

void TFrmBase::ChuShiZhi() {}

void TFrmBase::ExecuteCmd(TCommandInfo *) {}

void TFrmBase::FormActivate() {
    if (!fIsShowModal && !TabSheetName.isEmpty())
        if (FormHost *host = Host())
            host->TsActive(TabSheetName);
}

int TFrmBase::ShowModalForm() {
    // ChuShiZhi runs before exec, so sName and fIniFile are set by the time showEvent reaches
    // FormShow.
    fIsShowModal = true;
    m_shown = false;
    m_closed = false;
    ChuShiZhi();
    return exec();
}

QMdiSubWindow *TFrmBase::ShowAsMdiChild(QMdiArea *area) {
    fIsShowModal = false;
    ChuShiZhi();
    QMdiSubWindow *frame = area->addSubWindow(this);
    // The frame frees itself on close, and this window with it as its widget.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // No toolkit logo in the menu bar while the child is maximised.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    frame->setWindowIcon(QIcon(blank));
    frame->setWindowTitle(windowTitle());
    frame->showMaximized();
    return frame;
}

qintptr TFrmBase::Handle() const {
    // The object's address as a number: distinct among live windows, but it may repeat after a
    // window is freed.
    return reinterpret_cast<qintptr>(this);
}

QMdiSubWindow *TFrmBase::MdiSubWindow() const {
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

bool TFrmBase::IsSizeable() const {
    // A dialog with a fixed size has equal minimum and maximum sizes.
    return minimumSize() != maximumSize();
}

FormHost *TFrmBase::Host() const {
    // A child window's top-level window is the main window.
    return MdiSubWindow() ? dynamic_cast<FormHost *>(window()) : nullptr;
}

void TFrmBase::FormShow() {
    if (!fIsShowModal) {
        FormHost *host = Host();
        if (!host)
            return;
        // E.g. sName "List" at handle 4096 gives "_List4096", so two windows of the same kind get
        // separate tabs.
        TabSheetName = u'_' + sName + QString::number(Handle());
        host->tsAdd(TabSheetName, windowTitle());
        // A frame that is not maximised is laid over the whole child area from its top-left
        // corner.
        if (QMdiSubWindow *frame = MdiSubWindow(); frame && !frame->isMaximized()) {
            frame->move(0, 0);
            frame->resize(host->childAreaSize());
        }
        return;
    }
    if (!IsSizeable() || fIniFile.isEmpty())
        return;
    const IniFile ini(fIniFile);
    // Without a screen, the 10000 limit still rejects absurd stored sizes.
    const QSize limit = screen() ? screen()->availableVirtualSize() : QSize(10000, 10000);
    const int w = plausibleLength(ini.readInteger(sName, WidthKey, width()), width(), limit.width());
    const int h = plausibleLength(ini.readInteger(sName, HeightKey, height()), height(), limit.height());
    resize(w, h);
}

void TFrmBase::FormClose() {
    if (!fIsShowModal && !TabSheetName.isEmpty())
        if (FormHost *host = Host())
            host->TsFree(TabSheetName);
    if (fIniFile.isEmpty())
        return;
    const QMdiSubWindow *frame = MdiSubWindow();
    const bool maximized = frame ? frame->isMaximized() : isMaximized();
    // A maximised size is not stored, so the next normal opening keeps the last normal size.
    if (maximized)
        return;
    IniFile ini(fIniFile);
    ini.writeInteger(sName, WidthKey, width());
    ini.writeInteger(sName, HeightKey, height());
    ini.save();
}

void TFrmBase::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Once per life: a child window that is minimised and restored is shown again.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TFrmBase::closeEvent(QCloseEvent *event) {
    if (fIsShowModal) {
        // Rejects, which ends in done().
        QDialog::closeEvent(event);
        return;
    }
    // Repeated close events on a child call FormClose only once.
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    event->accept();
}

void TFrmBase::done(int result) {
    if (!fIsShowModal) {
        if (QMdiSubWindow *frame = MdiSubWindow()) {
            // For a child, the result is kept and the frame is closed instead of letting
            // QDialog::done hide the widget inside a frame that stays open.
            setResult(result);
            frame->close();
            return;
        }
    }
    if (fIsShowModal && !m_closed) {
        m_closed = true;
        FormClose();
    }
    QDialog::done(result);
}
