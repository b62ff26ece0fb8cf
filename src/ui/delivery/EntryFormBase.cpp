#include "EntryFormBase.h"

#include "DataModule.h"
#include "DialogParts.h"
#include "DialogService.h"
#include "FormHost.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "LookupHint.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString AfterSaveAddKey = QStringLiteral("chkAfterSaveAdd");
const QString ShowModalKey = QStringLiteral("IsShowModal");

} // namespace

EntryFormBase::EntryFormBase(QWidget *parent) : FormBase(parent) {
    QWidget *banner = makeCaptionBanner(this, "pnlTitle", "lblTitle", QString(), 20);
    m_title = banner->findChild<QLabel *>(QStringLiteral("lblTitle"));

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("pnlClient"));

    auto *nextStart = new QGroupBox(QStringLiteral("下次启动方式"), this);
    m_tabChoice = new QRadioButton(QStringLiteral("标签窗口"), nextStart);
    m_tabChoice->setObjectName(QStringLiteral("rbTabWindow"));
    m_dialogChoice = new QRadioButton(QStringLiteral("对话窗口"), nextStart);
    m_dialogChoice->setObjectName(QStringLiteral("rbDialogWindow"));
    auto *choices = new QHBoxLayout(nextStart);
    choices->setContentsMargins(6, 0, 6, 2);
    choices->addWidget(m_tabChoice);
    choices->addWidget(m_dialogChoice);
    m_afterSaveAdd = new QCheckBox(QStringLiteral("保存后不关闭继续添加新记录"), this);
    m_afterSaveAdd->setObjectName(AfterSaveAddKey);
    // The way of the next start and the check box are set by mouse; Tab goes past them.
    for (QWidget *w : QList<QWidget *>{m_tabChoice, m_dialogChoice, m_afterSaveAdd})
        w->setFocusPolicy(Qt::ClickFocus);

    m_saveButton = new QPushButton(QStringLiteral("保存"), this);
    m_saveButton->setObjectName(QStringLiteral("btnSave"));
    m_saveAuditButton = new QPushButton(QStringLiteral("保存/审核"), this);
    m_saveAuditButton->setObjectName(QStringLiteral("btnSaveAudit"));
    m_printButton = new QPushButton(QStringLiteral("保存/审核/打印"), this);
    m_printButton->setObjectName(QStringLiteral("btnSaveAuditPrint"));
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));

    m_bottomBar = new QHBoxLayout;
    m_bottomBar->addWidget(nextStart);
    m_bottomBar->addWidget(m_afterSaveAdd);
    m_bottomBar->addStretch();
    auto *commands = new QHBoxLayout;
    for (QPushButton *b : {m_saveButton, m_saveAuditButton, m_printButton, m_cancelButton}) {
        b->setMinimumHeight(30);
        commands->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(banner);
    layout->addWidget(m_client, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 0, 6, 0);
    bottom->addLayout(m_bottomBar, 1);
    bottom->addLayout(commands);
    layout->addLayout(bottom);

    connect(m_saveButton, &QPushButton::clicked, this, &EntryFormBase::save);
    connect(m_saveAuditButton, &QPushButton::clicked, this, &EntryFormBase::saveAndAudit);
    connect(m_printButton, &QPushButton::clicked, this, &EntryFormBase::saveAuditAndPrint);
    connect(m_cancelButton, &QPushButton::clicked, this, &EntryFormBase::reject);
    // The next opening's way is written at once.
    connect(m_dialogChoice, &QRadioButton::toggled, this, [this](bool dialog) {
        if (!m_settingsName.isEmpty() && !m_iniFile.isEmpty())
            iniWriteBool(ShowModalKey, m_settingsName, dialog, m_iniFile);
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A hint serves its field only while that field (or its cell editor) has the focus.
        for (LookupHint *hint : {m_partnerHint, m_productHint})
            if (hint && hint->owner() &&
                (!now || (now != hint->owner() && !hint->owner()->isAncestorOf(now))))
                hint->dismiss();
    });
    // The window sees every key before its controls do.
    qApp->installEventFilter(this);
}

EntryFormBase::~EntryFormBase() {
    qApp->removeEventFilter(this);
}

void EntryFormBase::chainCommandsAfter(QWidget *last) {
    QWidget *previous = last;
    for (QWidget *b : {m_saveButton, m_saveAuditButton, m_printButton, m_cancelButton}) {
        setTabOrder(previous, b);
        previous = b;
    }
}

void EntryFormBase::createHints(const QString &partnerSettingsName, const QString &productSettingsName) {
    m_partnerHint = new LookupHint(HintSource::partners(), partnerSettingsName, this);
    m_productHint = new LookupHint(HintSource::products(), productSettingsName, this);
    for (LookupHint *hint : {m_partnerHint, m_productHint}) {
        connect(hint, &LookupHint::rowsFound, this, [this, hint] { showHint(hint); });
        connect(hint, &LookupHint::rowChosen, this, [this, hint] { takeHint(hint); });
    }
}

void EntryFormBase::initialize() {
    m_iniFile = currentAccountSet().iniFile;
    m_layoutFolder = currentAccountSet().path;
}

void EntryFormBase::formShown() {
    FormBase::formShown();
    m_baseCaption = windowTitle();
    (isShownModally() ? m_dialogChoice : m_tabChoice)->setChecked(true);
    setUpControls();
    m_afterSaveAdd->setChecked(iniReadBool(AfterSaveAddKey, m_settingsName, m_iniFile, true));
    const int mode = int(displayMode());
    if (mode != int(DisplayMode::View) && mode != int(DisplayMode::Add) && mode != int(DisplayMode::Edit)) {
        showInfo(QStringLiteral("载入参数选项错误！"));
        closeLater();
        return;
    }
    applyMode();
    for (LookupHint *hint : {m_partnerHint, m_productHint})
        if (hint)
            hint->setUp(m_layoutFolder);
    m_title->setText(windowTitle());
    QTimer::singleShot(0, this, &EntryFormBase::loadOrNumber);
}

void EntryFormBase::applyMode() {
    switch (displayMode()) {
    case DisplayMode::Add:
        setWindowTitle(m_baseCaption + QStringLiteral(" @ 添加"));
        break;
    case DisplayMode::View:
        setWindowTitle(m_baseCaption + QStringLiteral(" @ 查看"));
        m_saveButton->hide();
        m_saveAuditButton->hide();
        m_afterSaveAdd->hide();
        m_printButton->setText(QStringLiteral("打印"));
        makeReadOnly();
        break;
    default:
        setWindowTitle(m_baseCaption + QStringLiteral(" @ 修改"));
        m_afterSaveAdd->hide();
        break;
    }
    if (QMdiSubWindow *frame = mdiSubWindow())
        frame->setWindowTitle(windowTitle());
}

void EntryFormBase::loadOrNumber() {
    if (isAdding()) {
        if (!showNextNumber())
            return;
    } else if (!loadDocument()) {
        closeLater();
        return;
    }
    numberEdit()->setReadOnly(true);
    markUnchanged();
}

void EntryFormBase::markUnchanged() {
    m_unchangedContents = typedContents();
    m_contentsKnown = true;
    m_discardConfirmed = false;
}

bool EntryFormBase::hasUnsavedChanges() const {
    return m_contentsKnown && !isViewing() && typedContents() != m_unchangedContents;
}

bool EntryFormBase::mayClose() {
    if (m_discardConfirmed || !hasUnsavedChanges())
        return true;
    if (FormHost *frame = host(); frame && frame->isClosing())
        return true;
    // The operator sees which document the question is about.
    if (!isShownModally() && !tabName().isEmpty())
        formActivated();
    m_discardConfirmed = askYesNo(QStringLiteral("单据尚未保存，确定要放弃所做的修改吗？"), true);
    return m_discardConfirmed;
}

void EntryFormBase::reject() {
    // Esc, 取消 and the close button of a dialog all end here.
    if (mayClose())
        FormBase::reject();
}

void EntryFormBase::closeEvent(QCloseEvent *event) {
    // A tab of the main window closes by its frame (its tab's button, the program's end); a
    // dialog's close button rejects, which asks.
    if (!isShownModally() && !mayClose()) {
        event->ignore();
        return;
    }
    FormBase::closeEvent(event);
}

bool EntryFormBase::showNextNumber() {
    DataModule *dm = DataModule::instance();
    const QString number = dm ? dm->previewNextNumber(numberView()) : QString();
    numberEdit()->setText(number);
    if (number.isEmpty()) {
        showInfo(QStringLiteral("取得新单据编号失败！"));
        closeLater();
        return false;
    }
    return true;
}

void EntryFormBase::closeLater() {
    QMetaObject::invokeMethod(this, &EntryFormBase::reject, Qt::QueuedConnection);
}

bool EntryFormBase::saveAndMark() {
    if (!saveDocument())
        return false;
    markUnchanged();
    return true;
}

void EntryFormBase::save() {
    if (saveAndMark())
        continueOrClose();
}

void EntryFormBase::saveAndAudit() {
    if (!saveAndMark())
        return;
    QString error;
    if (!auditDocument(error))
        showInfo(QStringLiteral(
                     "单据已保存成功，但审核时失败！如需审核请到单据管理窗口找到本单据进行审核。错误：") +
                 error);
    continueOrClose();
}

void EntryFormBase::saveAuditAndPrint() {
    if (isViewing()) {
        if (printDocument())
            accept();
        return;
    }
    if (!saveAndMark())
        return;
    QString error;
    if (auditDocument(error))
        printDocument();
    else
        showInfo(QStringLiteral(
                     "单据已保存成功，但审核时失败！如需审核请到单据管理窗口找到本单据进行审核。错误：") +
                 error);
    continueOrClose();
}

void EntryFormBase::continueOrClose() {
    if (isAdding() && m_afterSaveAdd->isChecked()) {
        clearForNextDocument();
        setRecordKey(QString());
        markUnchanged(); // nothing typed yet, whether the next number comes or not
        showNextNumber();
        return;
    }
    accept();
}

void EntryFormBase::formClosing() {
    saveSettings();
    if (!m_iniFile.isEmpty()) {
        IniFile ini(m_iniFile);
        ini.writeBool(m_settingsName, AfterSaveAddKey, m_afterSaveAdd->isChecked());
        ini.writeBool(m_settingsName, ShowModalKey, m_dialogChoice->isChecked());
        logIfUnsaved(ini.save(), m_iniFile);
    }
    for (LookupHint *hint : {m_partnerHint, m_productHint})
        if (hint)
            hint->saveLayout();
    FormBase::formClosing();
}

void EntryFormBase::executeCommand(Command *command) {
    // Master data changed somewhere: a hint must not answer from rows it read before.
    const QString table = command->param1.toString().toLower();
    if (table == u"wldwzl" && m_partnerHint)
        m_partnerHint->forgetResults();
    if (table == u"spzl" && m_productHint)
        m_productHint->forgetResults();
}

void EntryFormBase::requestHint(LookupHint *hint, QWidget *owner, const QString &text) {
    if (!hint || isViewing() || !systemSettings().lookupHintsEnabled)
        return;
    hint->setOwner(owner);
    hint->requestSearch(text);
}

void EntryFormBase::showHint(LookupHint *hint) {
    const QRect placement = hintGeometry(hint);
    QWidget *owner = hint->owner();
    QWidget *focus = keyFocus();
    if (placement.isEmpty() || !owner || !focus || (focus != owner && !owner->isAncestorOf(focus))) {
        hint->dismiss();
        return;
    }
    for (LookupHint *other : {m_partnerHint, m_productHint})
        if (other && other != hint)
            other->dismiss();
    hint->setGeometry(placement);
    hint->show();
    hint->raise();
}

bool EntryFormBase::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if ((w == this || isAncestorOf(w)) && keyPressed(static_cast<QKeyEvent *>(event)))
            return true;
    } else if (event->type() == QEvent::FocusIn && watched->property("selectAllOnFocus").toBool()) {
        // After the edit's own focus handling, which may place the cursor.
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    }
    return FormBase::eventFilter(watched, event);
}

// The widget that the keys typed now go to. With no active window the display still sends the
// keys to this one (a display without a window manager, or a chooser closed without handing the
// activation back), and the window hands them to its own focus widget.
QWidget *EntryFormBase::keyFocus() const {
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus : window()->focusWidget();
}

// Ctrl+Tab out of a grid, whose Tab moves from cell to cell. Handled here, before the controls
// and before the main window's child area, which would take Ctrl+Tab to switch its windows.
bool EntryFormBase::leaveGrid(bool forward) {
    QWidget *focus = keyFocus();
    QAbstractItemView *grid = nullptr;
    for (QWidget *w = focus; w && w != this && !grid; w = w->parentWidget())
        grid = qobject_cast<QAbstractItemView *>(w);
    if (!grid || !isAncestorOf(grid))
        return false;
    grid->setFocus(Qt::TabFocusReason); // an open cell editor writes back as it loses the focus
    focusNextPrevChild(forward);
    return true;
}

// The hint whose row Enter takes: one that is shown, or waiting for the typing pause, with rows
// found for the text its field holds now. Typed faster than the pause, the field's text is
// searched at once (a few milliseconds), so that Enter never takes a row of an older text.
LookupHint *EntryFormBase::settledHint() {
    for (LookupHint *hint : {m_partnerHint, m_productHint}) {
        if (!hint || (!hint->isVisible() && !hint->isSearchPending()))
            continue;
        const QString text = hintText(hint).trimmed();
        if (hint->isSearchPending() || hint->rowsText() != text)
            hint->searchNow(text); // shows the hint, or hides it when nothing matches
        return hint->isVisible() ? hint : nullptr;
    }
    return nullptr;
}

// The window's own key handling, before the control's; true when the key was used.
bool EntryFormBase::keyPressed(QKeyEvent *event) {
    LookupHint *shown = nullptr;
    for (LookupHint *hint : {m_partnerHint, m_productHint})
        if (hint && hint->isVisible() && !shown)
            shown = hint;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!shown || modifiers != Qt::NoModifier)
            return false;
        event->key() == Qt::Key_Up ? shown->previous() : shown->next();
        return true;
    case Qt::Key_Escape:
        if (!shown)
            return false;
        shown->dismiss();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return (modifiers & Qt::ControlModifier) &&
               leaveGrid(event->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        break;
    default:
        return false;
    }
    const bool withControl = modifiers & Qt::ControlModifier;
    if (!withControl && (shown = settledHint()) != nullptr) {
        takeHint(shown);
        return true;
    }
    // A search still waiting for the pause would open a hint for a field the operator has left.
    for (LookupHint *hint : {m_partnerHint, m_productHint})
        if (hint)
            hint->dismiss();
    QWidget *focus = keyFocus();
    if (!focus || focus->window() != window())
        return false;
    if (enterPressed(focus, withControl))
        return true;
    if (withControl || qobject_cast<QAbstractButton *>(focus))
        return false;
    for (QWidget *w = focus; w && w != this; w = w->parentWidget())
        if (w->property("handlesEnter").toBool())
            return false;
    // Posted, so the key is done with before the focus moves.
    QMetaObject::invokeMethod(
        this, [this] { focusNextChild(); }, Qt::QueuedConnection);
    return true;
}
