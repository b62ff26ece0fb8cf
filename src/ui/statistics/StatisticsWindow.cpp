/*
 * Builds the frame the statement windows share and keeps their running state. The constructor lays
 * a toolbar over a splitter whose left side is the condition page and whose right side holds the
 * toggle button, the title row, the result layout and the hidden running bar. beginRunning and
 * endRunning pair up: the first sets the busy cursor once, disables "生成报表" and starts a one-shot
 * timer that shows "取消" only if the run still goes on after a second; the second undoes all of it.
 * Closing the window mid-run calls the cancel callback first, and the destructor restores a cursor
 * still set.
 */
#include "StatisticsWindow.h"

#include "StatisticsConditionPanel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A statement that ends sooner needs no way to stop it.
constexpr int CancelOfferedAfterMs = 1000;

} // namespace

StatisticsWindow::StatisticsWindow(const QString &caption, QWidget *parent) : FormBase(parent) {
    setWindowTitle(caption);
    // Keeps the existing flags and adds the minimize and maximize buttons.
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setMinimumSize(800, 600);

    auto *toolBar = new QFrame(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setFrameShape(QFrame::StyledPanel);
    m_commandBar = new QHBoxLayout(toolBar);
    m_commandBar->setContentsMargins(4, 2, 4, 2);
    // The stretch stays last, so commands added later line up on the left.
    m_commandBar->addStretch(1);

    m_panel = new StatisticsConditionPanel;
    m_conditionPage = new QTabWidget;
    m_conditionPage->setObjectName(QStringLiteral("PgcConditions"));
    m_conditionPage->addTab(m_panel, QStringLiteral("查询条件"));

    m_toggle = new QToolButton;
    m_toggle->setObjectName(QStringLiteral("BtnHideConditions"));
    m_toggle->setText(QStringLiteral("<"));
    m_toggle->setToolTip(QStringLiteral("隐藏查询条件"));
    m_toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Twice the width of ">" plus a margin, so "<" and ">" both fit and the button does not resize
    // when toggled.
    m_toggle->setFixedWidth(m_toggle->fontMetrics().horizontalAdvance(u'>') * 2 + 4);
    connect(m_toggle, &QToolButton::clicked, this, &StatisticsWindow::toggleConditions);

    auto *result = new QWidget;
    result->setObjectName(QStringLiteral("PnlResult"));
    auto *resultColumn = new QVBoxLayout(result);
    resultColumn->setContentsMargins(0, 0, 0, 0);
    m_titleBar = new QHBoxLayout;
    m_title = new QLabel(caption);
    m_title->setObjectName(QStringLiteral("LblTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    // The title grows by 1.3: a 9 point font becomes 11.7 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_title->setFont(bold);
    m_title->setAlignment(Qt::AlignCenter);
    m_titleBar->addWidget(m_title, 1);
    resultColumn->addLayout(m_titleBar);
    m_resultLayout = new QVBoxLayout;
    resultColumn->addLayout(m_resultLayout, 1);

    m_runningBar = new QWidget;
    m_runningBar->setObjectName(QStringLiteral("PnlRunning"));
    auto *running = new QHBoxLayout(m_runningBar);
    running->setContentsMargins(4, 2, 4, 2);
    running->addWidget(new QLabel(QStringLiteral("正在统计，请稍候……")), 1);
    m_cancelButton = new QPushButton(QStringLiteral("取消"));
    m_cancelButton->setObjectName(QStringLiteral("BtnCancel"));
    m_cancelButton->setAutoDefault(false);
    running->addWidget(m_cancelButton);
    // Stays hidden until the cancel delay fires during a run.
    m_runningBar->hide();
    resultColumn->addWidget(m_runningBar);
    // Only while a run is going and a callback was given; endRunning clears both, so a late click
    // does nothing.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        if (m_running && m_cancel)
            m_cancel();
    });
    m_cancelDelay = new QTimer(this);
    m_cancelDelay->setSingleShot(true);
    m_cancelDelay->setInterval(CancelOfferedAfterMs);
    connect(m_cancelDelay, &QTimer::timeout, this, [this] {
        if (m_running)
            m_runningBar->show();
    });

    auto *right = new QWidget;
    auto *rightRow = new QHBoxLayout(right);
    rightRow->setContentsMargins(0, 0, 0, 0);
    rightRow->setSpacing(2);
    rightRow->addWidget(m_toggle);
    rightRow->addWidget(result, 1);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    // Neither side can be dragged to nothing; the condition page is hidden only through the
    // toggle.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_conditionPage);
    m_splitter->addWidget(right);
    // Extra width goes to the result side, not to the conditions.
    m_splitter->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(toolBar);
    layout->addWidget(m_splitter, 1);
}

// The busy cursor is application-wide; restoring it here keeps it from outliving a window
// destroyed mid-run.
StatisticsWindow::~StatisticsWindow() {
    if (m_running)
        QGuiApplication::restoreOverrideCursor();
}

QToolButton *StatisticsWindow::addCommand(const char *objectName, const QString &text,
                                          const std::function<void()> &action) {
    auto *b = new QToolButton(this);
    b->setObjectName(QLatin1String(objectName));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, action);
    // Before the stretch that ends the bar.
    m_commandBar->insertWidget(m_commandBar->count() - 1, b);
    return b;
}

bool StatisticsWindow::areConditionsShown() const {
    // isHidden rather than isVisible, so the answer holds even before the window itself is shown.
    return !m_conditionPage->isHidden();
}

void StatisticsWindow::toggleConditions() {
    // Flips the current state; the button text then points the way the next click moves the page.
    const bool show = m_conditionPage->isHidden();
    m_conditionPage->setVisible(show);
    m_toggle->setText(show ? QStringLiteral("<") : QStringLiteral(">"));
    m_toggle->setToolTip(show ? QStringLiteral("隐藏查询条件") : QStringLiteral("显示查询条件"));
}

// A second call while running replaces the callback and restarts the timer, but pushes the cursor
// only once, so the single restore in endRunning balances it.
void StatisticsWindow::beginRunning(const std::function<void()> &cancel) {
    m_cancel = cancel;
    if (!m_running)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    m_running = true;
    m_panel->produceButton()->setEnabled(false);
    m_cancelDelay->start();
}

void StatisticsWindow::endRunning() {
    // Without this return a second call would restore a cursor that was never set.
    if (!m_running)
        return;
    m_running = false;
    m_cancel = nullptr;
    m_cancelDelay->stop();
    m_runningBar->hide();
    m_panel->produceButton()->setEnabled(true);
    QGuiApplication::restoreOverrideCursor();
}

// The base first, then the dates of the quick period on today's date, then the enabling rules that
// depend on them, then the focus.
void StatisticsWindow::formShown() {
    FormBase::formShown();
    m_panel->applyQuickPeriod();
    m_panel->updateEnabling();
    m_panel->focusFirstField();
}

// The cancel runs while the callback still exists; endRunning then clears it and restores the
// cursor even if the statement never reports.
void StatisticsWindow::formClosing() {
    if (m_running && m_cancel)
        m_cancel();
    endRunning();
    FormBase::formClosing();
}
