#include "PagingBar.h"

#include "DialogService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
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
    m_status->setTextFormat(Qt::RichText);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setAutoFillBackground(true);
    QPalette statusPalette = m_status->palette();
    statusPalette.setColor(QPalette::Window, statusPalette.color(QPalette::Base));
    m_status->setPalette(statusPalette);
    m_status->setMinimumWidth(m_status->fontMetrics().horizontalAdvance(
                                  QStringLiteral("共00000条. 000条/页.共0000页第0000页.当前页：000条")) +
                              16);
    m_sortButton = button(this, "btnSort", QStringLiteral("单列排序"));
    m_sortButton->setToolTip(QStringLiteral("排序方式设置"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(4);
    for (QPushButton *b : {prior, next, first, last, goTo, pageSize})
        layout->addWidget(b);
    layout->addWidget(m_status, 1);
    layout->addWidget(m_sortButton);

    connect(prior, &QPushButton::clicked, this, [this] { move(Paging::Move::Previous); });
    connect(next, &QPushButton::clicked, this, [this] { move(Paging::Move::Next); });
    connect(first, &QPushButton::clicked, this, [this] { move(Paging::Move::First); });
    connect(last, &QPushButton::clicked, this, [this] { move(Paging::Move::Last); });
    connect(goTo, &QPushButton::clicked, this, &PagingBar::goToPage);
    connect(pageSize, &QPushButton::clicked, this, &PagingBar::askPageSize);
    connect(m_sortButton, &QPushButton::clicked, this, &PagingBar::sortSettingsRequested);
    showPaging(m_paging, 0);
}

void PagingBar::showPaging(const Paging &paging, int rowsOnPage) {
    m_paging = paging;
    m_status->setText(paging.statusHtml(rowsOnPage));
}

QString PagingBar::statusText() const {
    QString text = m_status->text();
    return text.remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>"));
}

void PagingBar::setSortCaption(const QString &caption) {
    m_sortButton->setText(caption);
}

void PagingBar::move(Paging::Move move) {
    QString refusal;
    const std::optional<qint64> page = m_paging.target(move, &refusal);
    if (!page) {
        showInfo(refusal);
        return;
    }
    emit pageRequested(*page);
}

void PagingBar::goToPage() {
    if (m_paging.hasSinglePage()) {
        showInfo(Paging::singlePageMessage());
        return;
    }
    QString input;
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
    QString input = QString::number(m_paging.pageSize());
    if (!inputBox(Paging::pageSizePrompt(), input))
        return;
    QString refusal;
    const std::optional<int> size = Paging::pageSizeFromInput(input, &refusal);
    if (!size) {
        showInfo(refusal);
        return;
    }
    emit pageSizeRequested(*size);
}
