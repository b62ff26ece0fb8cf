/*
 * Builds the list grid: a QTableView over a DataTableModel, with a second table view laid over its
 * left edge to show frozen columns and a footer widget laid over its bottom for totals. Column
 * layout comes from a ColumnSet through setColumnSet. Around each model reset the on-screen column
 * order is remembered and replayed, and the frozen view's hidden columns and order are rebuilt
 * from the main header. The two views share one model and one selection model, and their vertical
 * scroll bars are tied together. Footer cells are kept by lower-cased field name and turned into
 * text per column whenever rows or data change.
 */
#include "ListGrid.h"

#include "DataTable.h"
#include "DataTableModel.h"
#include "DialogService.h"
#include "GridFooter.h"
#include "GridItemDelegate.h"
#include "XlsxExport.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace {

// Center maps to horizontal centring only; vertical centring is added later by the model.
Qt::Alignment toQt(ColumnAlignment alignment) {
    switch (alignment) {
    case ColumnAlignment::Left:
        return Qt::AlignLeft;
    case ColumnAlignment::Right:
        return Qt::AlignRight;
    case ColumnAlignment::Center:
        break;
    }
    return Qt::AlignHCenter;
}

Money toMoney(const QVariant &value) {
    // Null and invalid values count as zero.
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
        // Integer types are converted exactly.
        return Money::fromInteger(value.toLongLong());
    case QMetaType::Double:
        // Doubles go through text with Money::Scale places: with a scale of 2, for example, 3.5 is
        // formatted as "3.50" before parsing.
        return Money::fromString(QString::number(value.toDouble(), 'f', Money::Scale));
    default:
        // Any other type, strings included, is parsed from its text.
        return Money::fromString(value.toString());
    }
}

} // namespace

ListGrid::ListGrid(QWidget *parent)
    : QTableView(parent), m_model(new DataTableModel(this)), m_frozenView(new QTableView(this)),
      m_footer(new GridFooter(horizontalHeader(), this)) {
    setModel(m_model);
    setUpView(this);
    horizontalHeader()->setSectionsMovable(true);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setMinimumWidth(24);

    m_frozenView->setObjectName(QStringLiteral("LumGridFrozenView"));
    m_frozenView->setModel(m_model);
    // Sharing the selection model keeps the current row and the selection identical in both views;
    // it has to follow setModel, which replaces a view's selection model.
    m_frozenView->setSelectionModel(selectionModel());
    setUpView(m_frozenView);
    m_frozenView->verticalHeader()->hide();
    m_frozenView->horizontalHeader()->setSectionsMovable(false);
    m_frozenView->setFocusPolicy(Qt::NoFocus);
    m_frozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenView->setFrameShape(QFrame::NoFrame);
    // The frozen view sits above the viewport and covers the left columns that it duplicates.
    viewport()->stackUnder(m_frozenView);
    // It is shown only once there are frozen columns (updateFrozenGeometry).
    m_frozenView->hide();
    m_footer->hide();

    QHeaderView *header = horizontalHeader();
    QHeaderView *frozenHeader = m_frozenView->horizontalHeader();
    // Both headers report logical sections of the same model, so one handler serves them; it emits
    // the field name, not the column number.
    const auto titleClick = [this](int logical) {
        if (logical >= 0 && logical < m_model->columnCount())
            emit titleClicked(m_model->column(logical).fieldName);
    };
    connect(header, &QHeaderView::sectionClicked, this, titleClick);
    connect(frozenHeader, &QHeaderView::sectionClicked, this, titleClick);
    connect(header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Skipped while layouts are being applied, for sections past the model's columns and for
        // hidden sections, so a hidden column's 0 is never stored as its width.
        if (m_restoringState || logical >= m_model->columnCount() ||
            horizontalHeader()->isSectionHidden(logical))
            return;
        // The width is written back into the model's column, so columnStates reports it when the
        // layout is saved.
        m_model->setColumnWidth(logical, size);
        if (m_frozenColumns.contains(logical)) {
            m_frozenView->setColumnWidth(logical, size);
            updateFrozenGeometry();
        }
        m_footer->update();
    });
    connect(frozenHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Resizing on the frozen header is forwarded to the main view, whose handler above then
        // updates the model, footer and frozen geometry; the width check stops the echo from
        // coming back.
        if (!m_restoringState && m_frozenColumns.contains(logical) && columnWidth(logical) != size)
            setColumnWidth(logical, size);
    });
    connect(header, &QHeaderView::sectionMoved, this, [this] {
        // A dragged column can change which columns come first on screen, and so which ones are
        // frozen.
        if (!m_restoringState)
            updateFrozenColumns();
        m_footer->update();
    });
    // The footer reads scroll offsets at paint time, so a repaint is enough.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));

    // The frozen view scrolls up and down with the grid, over the same range.
    QScrollBar *vbar = verticalScrollBar();
    QScrollBar *frozenVbar = m_frozenView->verticalScrollBar();
    connect(vbar, &QScrollBar::valueChanged, frozenVbar, &QScrollBar::setValue);
    connect(frozenVbar, &QScrollBar::valueChanged, vbar, &QScrollBar::setValue);
    connect(vbar, &QScrollBar::rangeChanged, frozenVbar, &QScrollBar::setRange);
    // The frozen view computes its own range from its own viewport; any range that differs from
    // the main bar's is overwritten, so the frozen bar uses the main bar's range, including the
    // footer's extra scroll.
    connect(frozenVbar, &QScrollBar::rangeChanged, this, [vbar, frozenVbar](int min, int max) {
        if (min != vbar->minimum() || max != vbar->maximum())
            frozenVbar->setRange(vbar->minimum(), vbar->maximum());
    });

    // Saving the visual order before a reset and replaying it after keeps columns where the
    // operator dragged them across refreshes and table swaps.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &ListGrid::rememberColumnState);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnState();
        updateFooter();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &ListGrid::updateFooter);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ListGrid::updateFooter);
    // Any data change may alter a sum, so the footer is recomputed on inserts, removals and edits.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &ListGrid::updateFooter);

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                emit currentRowChanged(current.isValid() ? current.row() : -1);
            });
    // A double click activates the row it lands on; Enter is taken in keyPressEvent.
    const auto activate = [this](const QModelIndex &index) {
        if (index.isValid())
            emit rowActivated(index.row());
    };
    connect(this, &QAbstractItemView::doubleClicked, this, activate);
    connect(m_frozenView, &QAbstractItemView::doubleClicked, this, activate);
    // The frozen view never takes focus; a press there hands focus to the grid, so keys such as
    // Enter act on it.
    connect(m_frozenView, &QAbstractItemView::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
}

ListGrid::~ListGrid() = default;

void ListGrid::keyPressEvent(QKeyEvent *event) {
    // The view would pass Enter on after activating the row, and a dialog's default button would
    // then act on the same key: one Enter, one action. Without a current row the key goes on.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        if (currentIndex().isValid()) {
            emit rowActivated(currentIndex().row());
            event->accept();
            return;
        }
        // Ignored so that a parent, such as a dialog with a default button, receives the key.
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListGrid::setUpView(QTableView *view) {
    // Applied to both views so the frozen columns look and behave like the scrolled ones.
    view->setItemDelegate(new GridItemDelegate(view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    QPalette pal = view->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, QColor(249, 249, 249));
    view->setPalette(pal);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setCornerButtonEnabled(false);
    view->setTabKeyNavigation(false);
    QHeaderView *header = view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(4);
    header->setTextElideMode(Qt::ElideRight);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is font height plus 8, the same formula as the footer's row height, so the footer
    // is exactly one row tall.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
}

void ListGrid::setTable(DataTable *table) {
    m_model->setTable(table);
}

DataTable *ListGrid::table() const {
    return m_model->table();
}

void ListGrid::setColumnSet(const ColumnSet &cols) {
    QList<GridColumn> columns;
    columns.reserve(cols.columns.size());
    for (const ColumnInfo &col : cols.columns) {
        GridColumn g;
        g.fieldName = col.fieldName;
        g.title = col.caption;
        // Negative widths become 0.
        g.width = qMax(col.width, 0);
        g.alignment = toQt(col.alignment);
        // Only Shown and AlwaysShown are visible; columns of other visibilities still exist in the
        // model but are hidden.
        g.visible =
            col.visibility == ColumnVisibility::Shown || col.visibility == ColumnVisibility::AlwaysShown;
        g.checkBox = col.type == ColumnType::Boolean;
        // Only decimal columns get places; a negative count becomes 0, so -1 keeps meaning "not a
        // number".
        if (col.type == ColumnType::Decimal)
            g.decimals = qMax(col.decimals, 0);
        columns << g;
    }
    // A negative frozen count means no frozen columns.
    m_frozenCount = qMax(cols.frozenColumnCount(), 0);
    // A new set of columns starts in array order, not in the order of the old columns.
    m_savedVisualOrder.clear();
    // The flag stops rememberColumnState from recording the old order during this reset;
    // applyColumnState, which runs on modelReset inside setColumns, then lays the columns out in
    // array order.
    m_restoringState = true;
    m_model->setColumns(columns);
    m_restoringState = false;
}

void ListGrid::rememberColumnState() {
    if (m_restoringState)
        return;
    // Records logical indexes in visual order: entry k is the column shown k-th.
    m_savedVisualOrder.clear();
    const QHeaderView *header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual)
        m_savedVisualOrder << header->logicalIndex(visual);
}

void ListGrid::applyColumnState() {
    const bool wasRestoring = m_restoringState;
    m_restoringState = true;
    QHeaderView *header = horizontalHeader();
    const int count = m_model->columnCount();
    for (int c = 0; c < count; ++c) {
        const GridColumn &col = m_model->column(c);
        // Each section is shown first so the resize applies, then hidden again if the column says
        // so.
        header->showSection(c);
        header->resizeSection(c, col.width);
        header->setSectionHidden(c, !col.visible);
    }
    // The saved order is used only when the column count is unchanged; otherwise columns fall back
    // to model order. For example, saved [2,0,1] with 3 columns puts column 2 first, then 0, then
    // 1.
    const bool keepOrder = m_savedVisualOrder.size() == count;
    for (int visual = 0; visual < count; ++visual) {
        const int logical = keepOrder ? m_savedVisualOrder[visual] : visual;
        // moveSection takes visual positions; positions before visual are already final, so each
        // move only pulls a section leftwards into place.
        if (header->visualIndex(logical) != visual)
            header->moveSection(header->visualIndex(logical), visual);
    }
    // The previous flag is restored rather than cleared, so a call nested inside setColumnSet
    // stays in restoring mode.
    m_restoringState = wasRestoring;
    updateFrozenColumns();
}

void ListGrid::updateFrozenColumns() {
    const QHeaderView *header = horizontalHeader();
    m_frozenColumns.clear();
    // The frozen columns are the first m_frozenCount visible columns on screen; with a count of 2
    // and visual order [3 hidden, 0, 5], columns 0 and 5 are frozen.
    for (int visual = 0; visual < header->count() && m_frozenColumns.size() < m_frozenCount; ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            m_frozenColumns << logical;
    }
    const bool wasRestoring = m_restoringState;
    m_restoringState = true;
    QHeaderView *frozenHeader = m_frozenView->horizontalHeader();
    // In the frozen view every non-frozen column is hidden, and each frozen one copies the main
    // view's width.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const bool frozen = m_frozenColumns.contains(c);
        m_frozenView->setColumnHidden(c, !frozen);
        if (frozen)
            m_frozenView->setColumnWidth(c, columnWidth(c));
    }
    // The frozen header mirrors the main header's full order, so its visible sections appear left
    // to right as on the grid.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (frozenHeader->visualIndex(logical) != visual)
            frozenHeader->moveSection(frozenHeader->visualIndex(logical), visual);
    }
    m_restoringState = wasRestoring;
    m_footer->setFrozenColumns(m_frozenColumns);
    updateFrozenGeometry();
}

void ListGrid::setFrozenColumnCount(int count) {
    m_frozenCount = qMax(count, 0);
    updateFrozenColumns();
}

void ListGrid::updateFrozenGeometry() {
    // With nothing frozen the overlay is hidden; with frozen columns it is placed and shown again
    // after every geometry change.
    if (m_frozenColumns.isEmpty()) {
        m_frozenView->hide();
        return;
    }
    int width = 0;
    for (int logical : std::as_const(m_frozenColumns))
        width += columnWidth(logical);
    // A hidden main header gives a hidden frozen header of height 0, so the rows of both views
    // still line up.
    const int headerHeight = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    m_frozenView->horizontalHeader()->setFixedHeight(headerHeight);
    m_frozenView->horizontalHeader()->setVisible(horizontalHeader()->isVisible());
    m_frozenView->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    // The overlay starts at the viewport's left edge and reaches up over the header, so both
    // headers line up; it is never wider than the viewport.
    m_frozenView->setGeometry(viewport()->x(), viewport()->y() - headerHeight,
                              qMin(width, viewport()->width()), headerHeight + viewport()->height());
    m_frozenView->show();
    // The footer is raised again so it stays on top of the frozen view where the two overlap at
    // the bottom.
    if (m_footer->isVisible())
        m_footer->raise();
}

int ListGrid::footerHeight() const {
    return m_footerVisible ? m_footer->rowHeight() : 0;
}

void ListGrid::updateFooterGeometry() {
    if (!m_footerVisible) {
        m_footer->hide();
        return;
    }
    const QRect vp = viewport()->geometry();
    const int height = m_footer->rowHeight();
    // The margin is the vertical header's width (viewport x less the frame), so footer cells line
    // up with the data columns.
    m_footer->setLeftMargin(vp.x() - frameWidth());
    // The footer overlaps the bottom of the viewport rather than taking space of its own;
    // updateGeometries makes up for the rows it covers.
    m_footer->setGeometry(frameWidth(), vp.bottom() + 1 - height, vp.right() + 1 - frameWidth(), height);
    m_footer->show();
    m_footer->raise();
}

void ListGrid::updateGeometries() {
    // The base class sets the scroll range first, and the footer adjustment below overwrites it.
    QTableView::updateGeometries();
    if (m_footerVisible) {
        // The footer covers the bottom of the rows: scroll that much further.
        const int covered = footerHeight();
        QScrollBar *bar = verticalScrollBar();
        // With 40 rows of 25 pixels, a 500-pixel viewport and a 25-pixel footer, the range is
        // 0..525 instead of 0..500, so the last row can scroll up above the footer.
        bar->setRange(0, qMax(0, verticalHeader()->length() + covered - viewport()->height()));
        // A page scrolls only the uncovered height.
        bar->setPageStep(qMax(1, viewport()->height() - covered));
    }
    updateFrozenGeometry();
    updateFooterGeometry();
}

void ListGrid::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
    updateFooterGeometry();
}

void ListGrid::scrollTo(const QModelIndex &index, ScrollHint hint) {
    if (!index.isValid())
        return;
    // The frozen test and the horizontal position are taken before the base scrollTo, which may
    // scroll sideways towards the column's copy under the overlay.
    const bool frozen = m_frozenColumns.contains(index.column());
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (frozen) {
        // A frozen column is always in sight: only scroll up or down for it.
        horizontalScrollBar()->setValue(sideways);
    } else if (!m_frozenColumns.isEmpty()) {
        int frozenWidth = 0;
        for (int logical : std::as_const(m_frozenColumns))
            frozenWidth += columnWidth(logical);
        // A scrolled column that lands under the frozen block is pulled right by the overlap: with
        // a frozen width of 150 and left at 100, the view scrolls back by 50.
        const int left = columnViewportPosition(index.column());
        if (left < frozenWidth)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (frozenWidth - left));
    }
    const int covered = footerHeight();
    if (covered > 0) {
        // A row ending under the footer is scrolled up by the amount that is covered.
        const int bottom = rowViewportPosition(index.row()) + rowHeight(index.row());
        const int limit = viewport()->height() - covered;
        if (bottom > limit)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + bottom - limit);
    }
}

QList<GridColumnState> ListGrid::columnStates() const {
    QList<GridColumnState> states;
    const QHeaderView *header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // Columns come in visual order, with widths from the model; the field name goes with each
        // column so the column set can match it.
        const GridColumn &col = m_model->column(logical);
        // A hidden column keeps the width it had when shown.
        states.append({col.fieldName, ColumnSet::withoutSortArrows(col.title), col.width});
    }
    return states;
}

void ListGrid::showSortArrows(const ColumnSet &cols) {
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const GridColumn &col = m_model->column(c);
        // Existing arrows are stripped before the current one is appended, so repeated calls never
        // pile arrows up.
        m_model->setColumnTitle(c, ColumnSet::withoutSortArrows(col.title) + cols.sortArrow(col.fieldName));
    }
}

QString ListGrid::columnTitle(const QString &fieldName) const {
    const int c = m_model->columnOfField(fieldName);
    return c < 0 ? QString() : m_model->column(c).title;
}

void ListGrid::clearFooter() {
    m_footerCells.clear();
    updateFooter();
}

void ListGrid::setFooterSum(const QString &fieldName) {
    const int c = m_model->columnOfField(fieldName);
    FooterCell cell;
    cell.kind = FooterCell::Sum;
    // A sum takes its column's alignment, or right alignment when no grid column shows the field.
    cell.alignment = c < 0 ? Qt::AlignRight : m_model->column(c).alignment;
    // Keys are lower-cased so look-ups match field names without case, like columnOfField.
    m_footerCells.insert(fieldName.toLower(), cell);
    updateFooter();
}

void ListGrid::setFooterText(const QString &fieldName, const QString &text, Qt::Alignment alignment) {
    FooterCell cell;
    cell.text = text;
    cell.alignment = alignment;
    m_footerCells.insert(fieldName.toLower(), cell);
    updateFooter();
}

void ListGrid::setFooterVisible(bool visible) {
    if (m_footerVisible == visible)
        return;
    m_footerVisible = visible;
    updateGeometries();
    updateFooter();
}

void ListGrid::setTotalsRow(const QStringList &sumFields, const QString &text) {
    m_footerCells.clear();
    // Fields with no grid column get no sum.
    for (const QString &field : sumFields)
        if (m_model->columnOfField(field) >= 0)
            setFooterSum(field);
    const QHeaderView *header = horizontalHeader();
    // The label goes into the first visible on-screen column that is not summed, then the loop
    // stops; if every visible column is summed, there is no label.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const QString field = m_model->column(logical).fieldName;
        if (sumFields.contains(field, Qt::CaseInsensitive))
            continue;
        setFooterText(field, text, Qt::AlignCenter);
        break;
    }
    setFooterVisible(true);
}

Money ListGrid::columnSum(const QString &fieldName) const {
    Money sum;
    const DataTable *t = m_model->table();
    // Sums every row of the table straight from its values, not from the formatted cells.
    const int tc = t ? t->indexOf(fieldName) : -1;
    if (tc < 0)
        return sum;
    for (int r = 0; r < t->rowCount(); ++r)
        sum += toMoney(t->value(r, tc));
    return sum;
}

QString ListGrid::footerCellText(int column, const FooterCell &cell) const {
    if (cell.kind == FooterCell::Text)
        return cell.text;
    // A sum for a field with no grid column has no column format and shows nothing.
    if (column < 0)
        return {};
    const Money sum = columnSum(m_model->column(column).fieldName);
    const DisplayFormat format = m_model->columnFormat(column);
    // A table without rows may come without formats: the column's own places then, "0.00" and
    // not "0".
    if (format.decimals() < 0 && m_model->column(column).decimals >= 0)
        return sum.toString(m_model->column(column).decimals);
    return format.apply(QVariant::fromValue(sum));
}

QString ListGrid::footerText(const QString &fieldName) const {
    const auto it = m_footerCells.constFind(fieldName.toLower());
    if (it == m_footerCells.cend())
        return {};
    // The grid column is looked up again, so sums follow current formats; for a field without a
    // grid column a Sum cell gives empty text.
    return footerCellText(m_model->columnOfField(fieldName), *it);
}

void ListGrid::updateFooter() {
    if (!m_footerVisible)
        return;
    QHash<int, GridFooter::Cell> cells;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Every grid column showing a footer field gets the cell, hidden ones included; the footer
        // skips hidden sections when painting.
        const auto it = m_footerCells.constFind(m_model->column(c).fieldName.toLower());
        if (it != m_footerCells.cend())
            cells.insert(c, {footerCellText(c, *it), it->alignment});
    }
    m_footer->setCells(cells);
}

int ListGrid::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ListGrid::setCurrentRow(int row) {
    // An out-of-range row, or a grid with no columns, clears the selection and the current index
    // instead; setCurrentRow(-1) leaves no current row.
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0) {
        selectionModel()->clear();
        return;
    }
    int column = 0;
    const QModelIndex current = currentIndex();
    // The current column is kept when changing rows, unless it is hidden; then the column at the
    // header's left edge is used, or column 0 if there is none.
    if (current.isValid() && !isColumnHidden(current.column()))
        column = current.column();
    else
        column = horizontalHeader()->logicalIndexAt(0) >= 0 ? horizontalHeader()->logicalIndexAt(0) : 0;
    const QModelIndex index = m_model->index(row, column);
    // Selects the whole row and makes it current, which fires currentRowChanged through the shared
    // selection model.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

bool ListGrid::exportToXlsx(const QString &path, QString *errorMessage) const {
    XlsxExport sheet;
    QList<int> columns;
    const QHeaderView *header = horizontalHeader();
    // Export follows the screen: visible columns only, in visual order, with titles stripped of
    // sort arrows.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        columns << logical;
        const GridColumn &col = m_model->column(logical);
        sheet.addColumn(ColumnSet::withoutSortArrows(col.title), col.width, m_model->columnFormat(logical));
    }
    for (int r = 0; r < m_model->rowCount(); ++r) {
        QVariantList values;
        values.reserve(columns.size());
        for (int logical : std::as_const(columns))
            values << m_model->cellValue(r, logical);
        sheet.addRow(values);
    }
    if (m_footerVisible && !m_footerCells.isEmpty()) {
        QVariantList footer;
        // Sums are written as freshly computed Money values, text cells as their text, and other
        // columns are left empty.
        for (int logical : std::as_const(columns)) {
            const QString field = m_model->column(logical).fieldName;
            const auto it = m_footerCells.constFind(field.toLower());
            if (it == m_footerCells.cend())
                footer << QVariant();
            else if (it->kind == FooterCell::Sum)
                footer << QVariant::fromValue(columnSum(field));
            else
                footer << it->text;
        }
        sheet.setFooter(footer);
    }
    return sheet.save(path, errorMessage);
}

bool ListGrid::saveAsExcel(const QString &suggestedPath) {
    // An empty grid shows a message and writes nothing.
    if (m_model->rowCount() == 0) {
        showInfo(QStringLiteral("当前没有可供操作的记录！"));
        return false;
    }
    QString path = dialogService()->saveFileName(QStringLiteral("保存Excel文件"),
                                                 QStringLiteral("Excel文件(*.xlsx)"), suggestedPath);
    // An empty path ends the save without any message.
    if (path.isEmpty())
        return false;
    // Whatever extension was typed, the file is a workbook and is named so.
    const QFileInfo chosen(path);
    // "report.txt" becomes "report.xlsx" and "report" becomes "report.xlsx"; completeBaseName
    // keeps inner dots, so "a.b.csv" becomes "a.b.xlsx".
    if (chosen.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        path = chosen.dir().filePath(
            (chosen.suffix().isEmpty() ? chosen.fileName() : chosen.completeBaseName()) +
            QStringLiteral(".xlsx"));
    // Overwriting is confirmed only after the name is final, so the check is made on the file that
    // will really be written.
    if (QFileInfo::exists(path) && !askYesNo(QStringLiteral("目标文件已存在，确认覆盖目标文件吗？")))
        return false;
    QString error;
    if (!exportToXlsx(path, &error)) {
        // The export's error text is shown as it stands.
        showInfo(error);
        return false;
    }
    return true;
}
