/*
 * Lets the operator switch a ColumnSet between single-column and multi-column sorting and, for
 * multi-column, build the ordered list of sort columns with a direction each. The constructor
 * fills the caption list from every column not always hidden and the sort table from the set's
 * sortFields and sortDirections. It then checks the radio that matches the set's sortType. Each
 * table row holds a caption in column 0 and a combo box with 升 or 降 in column 1; add, remove and
 * the arrows edit only that table. Only save writes into the referenced ColumnSet, turning
 * captions into field names and 升/降 into asc/desc; cancel leaves the set untouched.
 */
#include "SortSettingsDialog.h"

#include "DialogParts.h"
#include "DialogService.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The direction texts shown in the table; save maps Ascending to "asc" and any other text to
// "desc".
const QString Ascending = QStringLiteral("升");
const QString Descending = QStringLiteral("降");

QPushButton *button(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Explanatory lines under each radio: wrapped, indented by 20 and drawn in maroon.
QLabel *note(QWidget *parent, const char *name, const QString &text) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: maroon;"));
    label->setIndent(20);
    return label;
}

} // namespace

SortSettingsDialog::SortSettingsDialog(ColumnSet &columns, QWidget *parent)
    : QDialog(parent), m_columns(columns) {
    setObjectName(QStringLiteral("FrmPaiXuSeZhi"));
    setWindowTitle(QStringLiteral("排序设置"));

    m_singleRadio = new QRadioButton(QStringLiteral("单列排序"), this);
    m_singleRadio->setObjectName(QStringLiteral("rbSingle"));
    m_multiRadio = new QRadioButton(QStringLiteral("多列排序"), this);
    m_multiRadio->setObjectName(QStringLiteral("rbMulti"));

    m_multiPanel = new QWidget(this);
    m_multiPanel->setObjectName(QStringLiteral("pnlMulti"));
    m_captions = new QListWidget(m_multiPanel);
    m_captions->setObjectName(QStringLiteral("lstColumns"));
    // Captions of always-hidden columns are not offered, as in the search box's column chooser.
    for (const ColumnInfo &col : columns.columns)
        if (col.visibility != ColumnVisibility::AlwaysHidden)
            m_captions->addItem(col.caption);
    // Row 0 is current from the start, so addColumn has an item as soon as the list has any
    // caption.
    m_captions->setCurrentRow(0);
    m_captions->setFixedWidth(170);

    m_sortList = new QTableWidget(0, 2, m_multiPanel);
    m_sortList->setObjectName(QStringLiteral("vleSort"));
    m_sortList->setHorizontalHeaderLabels({QStringLiteral("列名"), QStringLiteral("排序方式")});
    m_sortList->verticalHeader()->hide();
    m_sortList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_sortList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_sortList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sortList->setColumnWidth(0, 150);
    m_sortList->horizontalHeader()->setStretchLastSection(true);
    // Width: 150 for the caption column and 100 for the stretched direction column, plus both
    // frame edges and a scroll bar's width, so neither column is cut when the vertical scroll bar
    // appears.
    m_sortList->setFixedWidth(150 + 100 + 2 * m_sortList->frameWidth() +
                              m_sortList->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    auto *addButton = button(m_multiPanel, "btnAdd", QStringLiteral(">>"));
    auto *removeButton = button(m_multiPanel, "btnRemove", QStringLiteral("<<"));
    auto *upButton = button(m_multiPanel, "btnUp", QStringLiteral("↑"));
    auto *downButton = button(m_multiPanel, "btnDown", QStringLiteral("↓"));
    for (QPushButton *b : {addButton, removeButton, upButton, downButton})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("<<<<")) + 16);
    upButton->setToolTip(QStringLiteral("上移"));
    downButton->setToolTip(QStringLiteral("下移"));

    auto *moveButtons = new QVBoxLayout;
    moveButtons->addStretch(1);
    moveButtons->addWidget(addButton);
    moveButtons->addWidget(removeButton);
    moveButtons->addStretch(1);
    auto *orderButtons = new QVBoxLayout;
    orderButtons->addStretch(1);
    orderButtons->addWidget(upButton);
    orderButtons->addWidget(downButton);
    orderButtons->addStretch(1);
    auto *panelLayout = new QHBoxLayout(m_multiPanel);
    panelLayout->setContentsMargins(20, 4, 0, 0);
    panelLayout->addWidget(m_captions);
    panelLayout->addLayout(moveButtons);
    panelLayout->addWidget(m_sortList);
    panelLayout->addLayout(orderButtons);
    m_multiPanel->setFixedHeight(265);

    auto *saveButton = button(this, "btnSave", QStringLiteral("保存"));
    auto *cancelButton = button(this, "btnCancel", QStringLiteral("取消"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(saveButton);
    bottom->addWidget(cancelButton);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 10);
    body->addWidget(m_singleRadio);
    body->addWidget(
        note(this, "lblSingleNote",
             QStringLiteral("选择此排序方式时，只需要在列标题上点击，就会根据所点击的列进行排序。")));
    body->addSpacing(6);
    body->addWidget(m_multiRadio);
    body->addWidget(
        note(this, "lblMultiNote",
             QStringLiteral("此排序方式会根据排序列的先后顺序各自排序，点击标题栏仅对参与排序的列有效。")));
    body->addWidget(m_multiPanel);
    body->addSpacing(6);
    body->addLayout(bottom);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeCaptionBanner(this, "pnlTitle", "lblTitle", QStringLiteral("排序设置"), 16));
    layout->addLayout(body);
    // With a fixed-size constraint the dialog always takes its layout's size, so hiding the
    // multi-column panel shrinks it to the radios, notes and buttons.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A stored field found in the set shows by its caption, otherwise by the field name itself. A
    // missing direction is an empty string and, not matching "asc" in any case, shows as 降. For
    // example, two sortFields with sortDirections ["ASC"] give 升 in the first row and 降 in the
    // second.
    for (int i = 0; i < columns.sortFields.size(); ++i) {
        const int c = columns.indexOfField(columns.sortFields[i]);
        const QString direction = columns.sortDirections.value(i);
        appendRow(c >= 0 ? columns.columns[c].caption : columns.sortFields[i],
                  direction.compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0 ? Ascending : Descending);
    }
    if (m_sortList->rowCount() > 0)
        m_sortList->selectRow(0);

    (columns.sortType == SortType::MultiColumn ? m_multiRadio : m_singleRadio)->setChecked(true);
    // The radio was checked before this connection, so applyMode is called explicitly at the end.
    // Only the single radio is connected; because the two radios are exclusive, its toggled fires
    // whichever one the operator picks.
    connect(m_singleRadio, &QRadioButton::toggled, this, &SortSettingsDialog::applyMode);
    connect(addButton, &QPushButton::clicked, this, &SortSettingsDialog::addColumn);
    connect(m_captions, &QListWidget::itemDoubleClicked, this, &SortSettingsDialog::addColumn);
    connect(removeButton, &QPushButton::clicked, this, &SortSettingsDialog::removeRow);
    connect(upButton, &QPushButton::clicked, this, [this] { moveRow(-1); });
    connect(downButton, &QPushButton::clicked, this, [this] { moveRow(1); });
    connect(saveButton, &QPushButton::clicked, this, &SortSettingsDialog::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    applyMode();
}

int SortSettingsDialog::exec() {
    // A sortType other than the two offered is refused with a message before the dialog opens, and
    // exec returns Rejected.
    if (m_columns.sortType != SortType::SingleColumn && m_columns.sortType != SortType::MultiColumn) {
        showInfo(QStringLiteral("传入类型错误！"));
        return Rejected;
    }
    return QDialog::exec();
}

void SortSettingsDialog::applyMode() {
    const bool multi = m_multiRadio->isChecked();
    // Single-column sorting needs no list: the dialog folds it away.
    m_multiPanel->setVisible(multi);
    m_multiPanel->setEnabled(multi);
    // Resizing and recentring happen only once the dialog is showing. For example, a parent window
    // frame at top 100 and height 600 with the dialog 300 high puts the dialog's top at 100 + (600
    // − 300) / 2 = 250; x is unchanged.
    if (isVisible() && parentWidget()) {
        adjustSize();
        const QRect frame = parentWidget()->window()->frameGeometry();
        move(x(), frame.top() + (frame.height() - height()) / 2);
    }
}

void SortSettingsDialog::appendRow(const QString &caption, const QString &direction) {
    const int row = m_sortList->rowCount();
    m_sortList->insertRow(row);
    m_sortList->setItem(row, 0, new QTableWidgetItem(caption));
    // Each row gets its own combo box, owned by the table. rows, moveRow and save read it back
    // with a static_cast, so column 1 of every row holds one.
    auto *pick = new QComboBox(m_sortList);
    pick->addItems({Ascending, Descending});
    pick->setCurrentText(direction);
    m_sortList->setCellWidget(row, 1, pick);
}

// Lists each row as caption, a "|" and its direction text, in table order.
QStringList SortSettingsDialog::rows() const {
    QStringList lines;
    for (int r = 0; r < m_sortList->rowCount(); ++r)
        lines << m_sortList->item(r, 0)->text() + u'|' +
                     static_cast<QComboBox *>(m_sortList->cellWidget(r, 1))->currentText();
    return lines;
}

void SortSettingsDialog::addColumn() {
    const QListWidgetItem *item = m_captions->currentItem();
    // With no current caption, add does nothing.
    if (!item)
        return;
    // Duplicates are refused by comparing caption text. A new row starts as 降 and becomes the
    // selected row.
    for (int r = 0; r < m_sortList->rowCount(); ++r)
        if (m_sortList->item(r, 0)->text() == item->text()) {
            showInfo(QStringLiteral("此列已在排序列中，不可重复添加！"));
            return;
        }
    appendRow(item->text(), Descending);
    m_sortList->selectRow(m_sortList->rowCount() - 1);
}

void SortSettingsDialog::removeRow() {
    const int row = m_sortList->currentRow();
    if (m_sortList->rowCount() == 0)
        return;
    // With no row current, the last row is removed instead.
    m_sortList->removeRow(row < 0 ? m_sortList->rowCount() - 1 : row);
}

void SortSettingsDialog::moveRow(int step) {
    const int row = m_sortList->currentRow();
    const int other = row + step;
    // Moves past either end do nothing; for example, ↑ on row 0 gives other −1.
    if (row < 0 || other < 0 || other >= m_sortList->rowCount())
        return;
    auto *a = static_cast<QComboBox *>(m_sortList->cellWidget(row, 1));
    auto *b = static_cast<QComboBox *>(m_sortList->cellWidget(other, 1));
    const QString caption = m_sortList->item(row, 0)->text();
    const QString direction = a->currentText();
    // The two rows swap their caption texts and combo choices in place rather than moving items,
    // and the selection follows the moved entry.
    m_sortList->item(row, 0)->setText(m_sortList->item(other, 0)->text());
    a->setCurrentText(b->currentText());
    m_sortList->item(other, 0)->setText(caption);
    b->setCurrentText(direction);
    m_sortList->selectRow(other);
}

void SortSettingsDialog::save() {
    QStringList fields;
    QStringList directions;
    // An empty list is refused as its one empty row would be.
    const int rows = qMax(m_sortList->rowCount(), 1);
    for (int r = 0; r < rows; ++r) {
        const QTableWidgetItem *item = m_sortList->item(r, 0);
        // Captions are turned back into fields with indexOfCaption. The first row that finds none
        // stops the save and names that row counting from 1.
        const int c = item ? m_columns.indexOfCaption(item->text()) : -1;
        if (c < 0) {
            showInfo(QStringLiteral("第") + QString::number(r + 1) + QStringLiteral("行的列不存在！"));
            return;
        }
        fields << m_columns.columns[c].fieldName;
        directions << (static_cast<QComboBox *>(m_sortList->cellWidget(r, 1))->currentText() == Ascending
                           ? QStringLiteral("asc")
                           : QStringLiteral("desc"));
    }
    // Fields, directions and type are written only after every row has passed, so a refused save
    // leaves the ColumnSet as it was. The table is read and checked in either sorting mode.
    m_columns.sortFields = fields;
    m_columns.sortDirections = directions;
    m_columns.sortType = m_singleRadio->isChecked() ? SortType::SingleColumn : SortType::MultiColumn;
    accept();
}
