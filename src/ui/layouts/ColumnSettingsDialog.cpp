/*
 * Edits a ColumnSet through a four-column table (number, caption, alignment, visibility or entry
 * mode), with one row per column that may be arranged. m_sorted is a copy of the set sorted by
 * order, and the table is filled from it. The buttons only move rows and cycle the cell texts, so
 * the table text is the working state. save matches rows back to m_sorted by caption, rebuilds the
 * columns in table order with their edited alignment and mode, appends the columns that were not
 * listed, and writes them into m_columns before accepting. Display mode also offers the count of
 * locked left columns.
 */
#include "ColumnSettingsDialog.h"

#include "DialogParts.h"
#include "DialogService.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The position of each text is the enum value: fillRows looks up int(enum), and save turns the
// index of an alignment text back with ColumnAlignment.
const QStringList AlignmentTexts = {QStringLiteral("左对齐"), QStringLiteral("右对齐"),
                                    QStringLiteral("中间对齐")};
// The first two entries of this list and the next are the pair the operator may toggle; the other
// two are fixed states that toggleMode refuses.
const QStringList VisibilityTexts = {QStringLiteral("显示"), QStringLiteral("隐藏"), QStringLiteral("必显"),
                                     QStringLiteral("必隐")};
const QStringList EntryTexts = {QStringLiteral("填写"), QStringLiteral("不填"), QStringLiteral("必填"),
                                QStringLiteral("必不填")};
// Upper bound of the locked-column spin box; a larger stored count is clamped to it when the
// dialog opens.
constexpr int MaxLockedColumns = 4;

QString noRowMessage() {
    return QStringLiteral("没有选择的列！");
}

QPushButton *button(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // No auto-default, so a focused button does not become the dialog's default for Enter.
    b->setAutoDefault(false);
    return b;
}

} // namespace

ColumnSettingsDialog::ColumnSettingsDialog(ColumnSet &columns, Mode mode, QWidget *parent)
    : QDialog(parent), m_columns(columns), m_sorted(columns), m_mode(mode) {
    setObjectName(QStringLiteral("FrmColInfoSet"));
    setWindowTitle(QStringLiteral("列设置"));
    // Sorted by order, so the table rows and the indices used in save follow display order.
    m_sorted.sortByOrder();
    const bool display = mode == Mode::Display;

    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("StrGrd1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("列名"),
                                       QStringLiteral("对齐方式"),
                                       display ? QStringLiteral("是否显示") : QStringLiteral("是否填写")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {40, 130, 80, 80};
    // Width is both frames, one scroll bar and 40+130+80+80 = 330 of columns, so the four columns
    // fit without a horizontal scroll bar.
    int gridWidth = 2 * m_grid->frameWidth() + m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < 4; ++c) {
        m_grid->setColumnWidth(c, widths[c]);
        gridWidth += widths[c];
    }
    m_grid->setMinimumSize(gridWidth, 360);

    auto *upButton = button(this, "btnUp", QStringLiteral("向上移动"));
    auto *downButton = button(this, "btnDown", QStringLiteral("向下移动"));
    auto *alignButton = button(this, "btnAlign", QStringLiteral("切换对齐方式"));
    auto *modeButton =
        button(this, "btnShow", display ? QStringLiteral("切换是否显示") : QStringLiteral("切换是否填写"));
    auto *saveButton = button(this, "btnSave", QStringLiteral("保存当前设置"));
    auto *cancelButton = button(this, "btnCancel", QStringLiteral("取消不作保存"));
    auto *lockedLabel = new QLabel(QStringLiteral("左侧锁定列"), this);
    lockedLabel->setObjectName(QStringLiteral("lblLocked"));
    m_lockedSpin = new QSpinBox(this);
    m_lockedSpin->setObjectName(QStringLiteral("SpinLocked"));
    m_lockedSpin->setRange(0, MaxLockedColumns);
    // The stored count is clamped to 0..4 for display; save writes it back only in display mode.
    m_lockedSpin->setValue(qBound(0, columns.frozenColumnCount(), MaxLockedColumns));
    lockedLabel->setBuddy(m_lockedSpin);
    lockedLabel->setVisible(display);
    m_lockedSpin->setVisible(display);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {upButton, downButton, alignButton, modeButton})
        buttons->addWidget(b);
    buttons->addSpacing(12);
    buttons->addWidget(lockedLabel);
    buttons->addWidget(m_lockedSpin);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);

    auto *body = new QGridLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->addWidget(m_grid, 0, 0);
    body->addLayout(buttons, 0, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeCaptionBanner(this, "pnlTitle", "lblTitle", QStringLiteral("列显示设置"), 16));
    layout->addLayout(body);
    // The size comes from the layout, so the dialog cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(upButton, &QPushButton::clicked, this, [this] { moveCurrentRow(-1); });
    connect(downButton, &QPushButton::clicked, this, [this] { moveCurrentRow(1); });
    connect(alignButton, &QPushButton::clicked, this, &ColumnSettingsDialog::toggleAlignment);
    connect(modeButton, &QPushButton::clicked, this, &ColumnSettingsDialog::toggleMode);
    connect(saveButton, &QPushButton::clicked, this, &ColumnSettingsDialog::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(m_grid, upButton);
    // The first row is selected so the buttons act on something at once.
    fillRows();
    if (m_grid->rowCount() > 0)
        m_grid->selectRow(0);
}

void ColumnSettingsDialog::fillRows() {
    for (const ColumnInfo &col : std::as_const(m_sorted.columns)) {
        // Display mode leaves out always-hidden columns and entry mode leaves out never-filled
        // ones; save appends them again after the listed columns.
        if (m_mode == Mode::Display ? col.visibility == ColumnVisibility::AlwaysHidden
                                    : col.entryMode == EntryMode::NeverFilled)
            continue;
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        // value() gives an empty text for an enum value past the end of the list.
        const QString modeText = m_mode == Mode::Display ? VisibilityTexts.value(int(col.visibility))
                                                         : EntryTexts.value(int(col.entryMode));
        const QStringList cells{QString::number(row + 1), col.caption,
                                AlignmentTexts.value(int(col.alignment)), modeText};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Captions are left-aligned; numbers, alignment and mode texts are centred.
            item->setTextAlignment(c == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            m_grid->setItem(row, c, item);
        }
    }
}

// Each table row as its cells joined by '|', e.g. "1|caption|左对齐|显示".
QStringList ColumnSettingsDialog::rows() const {
    QStringList lines;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m_grid->columnCount(); ++c)
            cells << m_grid->item(r, c)->text();
        lines << cells.join(u'|');
    }
    return lines;
}

int ColumnSettingsDialog::currentRow() const {
    // With single selection, the first range's top row is the selected row; -1 when nothing is
    // selected.
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void ColumnSettingsDialog::moveCurrentRow(int step) {
    const int row = currentRow();
    const int other = row + step;
    // Does nothing with no selection, or when the step would go past the first or last row.
    if (row < 0 || other < 0 || other >= m_grid->rowCount())
        return;
    // The whole row changes places; the numbers in the first column stay where they are.
    for (int c = 1; c < m_grid->columnCount(); ++c) {
        // takeItem leaves the cell empty, so both items are taken out before either is put back.
        QTableWidgetItem *a = m_grid->takeItem(row, c);
        QTableWidgetItem *b = m_grid->takeItem(other, c);
        m_grid->setItem(row, c, b);
        m_grid->setItem(other, c, a);
    }
    // The selection follows the moved row, so repeated clicks keep moving the same column.
    m_grid->selectRow(other);
}

void ColumnSettingsDialog::toggleAlignment() {
    const int row = currentRow();
    if (row < 0) {
        showInfo(noRowMessage());
        return;
    }
    QTableWidgetItem *item = m_grid->item(row, 2);
    // Cycles left, right, centre and back to left; a text not in the list (index -1) becomes the
    // first, as (-1 + 1) % 3 = 0.
    item->setText(AlignmentTexts.value((AlignmentTexts.indexOf(item->text()) + 1) % AlignmentTexts.size()));
}

void ColumnSettingsDialog::toggleMode() {
    const int row = currentRow();
    if (row < 0) {
        showInfo(noRowMessage());
        return;
    }
    QTableWidgetItem *item = m_grid->item(row, 3);
    const QStringList &texts = m_mode == Mode::Display ? VisibilityTexts : EntryTexts;
    const int value = texts.indexOf(item->text());
    // Indices 2 and 3 are the fixed states and are not changed.
    if (value > 1) {
        showInfo(m_mode == Mode::Display ? QStringLiteral("该列为“必显”或者“必隐”列不能更改显示方式！")
                                         : QStringLiteral("该列为“必填”或者“必不填”列不能更改显示方式！"));
        return;
    }
    // 1 - value swaps the pair: 0 becomes 1 and 1 becomes 0.
    item->setText(texts.value(1 - value));
}

void ColumnSettingsDialog::save() {
    ColumnInfos arranged;
    QList<int> listed;
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        // Rows are matched by caption; a row whose caption is not found, or already matched, is
        // skipped, and its column is appended unchanged at the end.
        const int c = m_sorted.indexOfCaption(m_grid->item(r, 1)->text());
        if (c < 0 || listed.contains(c))
            continue;
        listed << c;
        ColumnInfo col = m_sorted.columns[c];
        // An alignment text not in the list falls back to index 0.
        col.alignment = ColumnAlignment(qMax(0, AlignmentTexts.indexOf(m_grid->item(r, 2)->text())));
        const QString modeText = m_grid->item(r, 3)->text();
        if (m_mode == Mode::Display) {
            // Only the two states the operator may toggle are rewritten from the text; fixed
            // states keep their value.
            if (col.visibility == ColumnVisibility::Shown || col.visibility == ColumnVisibility::Hidden)
                col.visibility =
                    modeText == VisibilityTexts[0] ? ColumnVisibility::Shown : ColumnVisibility::Hidden;
        } else if (col.entryMode == EntryMode::Filled || col.entryMode == EntryMode::NotFilled) {
            col.entryMode = modeText == EntryTexts[0] ? EntryMode::Filled : EntryMode::NotFilled;
        }
        arranged << col;
    }
    // Columns not in the table follow the listed ones in their sorted order, so none is lost.
    for (int c = 0; c < m_sorted.columns.size(); ++c)
        if (!listed.contains(c))
            arranged << m_sorted.columns[c];
    // Only the column list and, in display mode, the locked count are written; the rest of the set
    // is left as it was.
    m_columns.columns = arranged;
    if (m_mode == Mode::Display)
        m_columns.setFrozenColumnCount(m_lockedSpin->value());
    accept();
}
