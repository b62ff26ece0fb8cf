/*
 * Builds the paging bar's buttons and its rich-text status line, and turns button clicks into
 * pageRequested and pageSizeRequested. The bar keeps a copy of the last Paging handed to
 * showPaging or showCounting. move, goToPage and askPageSize check each request against that copy
 * through Paging's target, pageFromInput and pageSizeFromInput. When a check fails, the refusal
 * text is shown and no signal is emitted. showCounting disables the five buttons that move between
 * pages until the next showPaging enables them again; the page size and sort buttons stay usable
 * throughout.
 */
#include "PagingBar.h"

#include "DialogService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// Tool buttons: as narrow as their captions, so that the bar and its status line fit beside the
// category tree at the window's smallest width.
QToolButton *button(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Without focus the buttons stay out of the Tab order, and a click leaves keyboard focus where
    // it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

PagingBar::PagingBar(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlPaging"));
    auto *prior = button(this, "btnPrior", QStringLiteral("上一页"));
    auto *next = button(this, "btnNext", QStringLiteral("下一页"));
    auto *first = button(this, "btnFirst", QStringLiteral("到首页"));
    auto *last = button(this, "btnLast", QStringLiteral("到尾页"));
    auto *goTo = button(this, "btnGoTo", QStringLiteral("到指定页"));
    auto *pageSize = button(this, "btnPageSize", QStringLiteral("修改每页记录数"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("REdt1"));
    // Rich text because statusHtml returns markup with the numbers in bold; statusText strips
    // those tags again.
    m_status->setTextFormat(Qt::RichText);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setAutoFillBackground(true);
    // Filling the label with the palette's Base colour makes the status line look like an input
    // box rather than part of the toolbar.
    QPalette statusPalette = m_status->palette();
    statusPalette.setColor(QPalette::Window, statusPalette.color(QPalette::Base));
    m_status->setPalette(statusPalette);
    m_status->setMargin(2);
    m_sortButton = button(this, "btnSort", QStringLiteral("单列排序"));
    m_sortButton->setToolTip(QStringLiteral("排序方式设置"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(4);
    for (QToolButton *b : {prior, next, first, last, goTo, pageSize})
        layout->addWidget(b);
    // The page size button is left out of this list, so showCounting leaves it enabled while the
    // rows are being counted.
    m_moveButtons = {prior, next, first, last, goTo};
    layout->addWidget(m_status, 1);
    layout->addWidget(m_sortButton);

    connect(prior, &QToolButton::clicked, this, [this] { move(Paging::Move::Previous); });
    connect(next, &QToolButton::clicked, this, [this] { move(Paging::Move::Next); });
    connect(first, &QToolButton::clicked, this, [this] { move(Paging::Move::First); });
    connect(last, &QToolButton::clicked, this, [this] { move(Paging::Move::Last); });
    connect(goTo, &QToolButton::clicked, this, &PagingBar::goToPage);
    connect(pageSize, &QToolButton::clicked, this, &PagingBar::askPageSize);
    // A default-constructed Paging with zero rows gives the status line its text before the list's
    // first load.
    showPaging(m_paging, 0);
}

void PagingBar::showPaging(const Paging &paging, int rowsOnPage) {
    m_paging = paging;
    m_status->setText(paging.statusHtml(rowsOnPage));
    for (QToolButton *b : std::as_const(m_moveButtons))
        b->setEnabled(true);
}

void PagingBar::showCounting(const Paging &paging, int rowsOnPage) {
    m_paging = paging;
    m_status->setText(paging.statusHtml(rowsOnPage, false));
    for (QToolButton *b : std::as_const(m_moveButtons))
        b->setEnabled(false);
}

QString PagingBar::statusText() const {
    QString text = m_status->text();
    // Only <b> and </b> are removed; any other markup that statusHtml produced stays in the
    // returned text.
    return text.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
}

void PagingBar::move(Paging::Move move) {
    QString refusal;
    // target gives the page to load, or nullopt with the reason written into refusal when that
    // move is not possible.
    const std::optional<qint64> page = m_paging.target(move, &refusal);
    if (!page) {
        showInfo(refusal);
        return;
    }
    emit pageRequested(*page);
}

void PagingBar::goToPage() {
    // With a single page the operator is told so and is never asked for a number.
    if (m_paging.hasSinglePage()) {
        showInfo(Paging::singlePageMessage());
        return;
    }
    QString input;
    // A cancelled input box ends the request without a message.
    if (!inputBox(Paging::goToPrompt(), input))
        return;
    QString refusal;
    const std::optional<qint64> page = m_paging.pageFromInput(input, &refusal);
    if (!page) {
        showInfo(refusal);
        return;
    }
    emit pageRequested(*page);
}

void PagingBar::askPageSize() {
    // The input box opens filled with the current page size.
    QString input = QString::number(m_paging.pageSize());
    if (!inputBox(Paging::pageSizePrompt(), input))
        return;
    QString refusal;
    // Unlike the page checks, the size check is static and does not depend on the current paging.
    const std::optional<int> size = Paging::pageSizeFromInput(input, &refusal);
    if (!size) {
        showInfo(refusal);
        return;
    }
    emit pageSizeRequested(*size);
}
