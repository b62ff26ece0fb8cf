#pragma once

#include "StringUtils.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <utility>

class DataTable;

// The ordinals of these enumerations are stored in layout files: never reorder them.

// Data type of a column: decides display format, search operators and check boxes.
enum class ColumnType : std::uint8_t { Integer, Text, Decimal, Date, DateTime, Boolean };
// Visibility in data grids; the operator may only switch between the first two.
enum class ColumnVisibility : std::uint8_t { Shown, Hidden, AlwaysShown, AlwaysHidden };
// Presence in entry grids; the operator may only switch between the first two.
enum class EntryMode : std::uint8_t { Filled, NotFilled, AlwaysFilled, NeverFilled };
// Single- or multi-column sorting. An edited layout file may hold any other number: it is kept,
// lists then treat the set as multi-column for ORDER BY and refuse title clicks with a message.
enum class SortType : int { SingleColumn, MultiColumn };
// Column alignment: left, right, centre.
enum class ColumnAlignment : std::uint8_t { Left, Right, Center };

// One column of a list: which database field it shows, under which caption, how.
struct ColumnInfo {
    QString fieldName; // database field name, the key of the column (no case)
    QString caption;   // caption, unique within a set (no case)
    qint32 order = 0;  // order number
    qint32 width = 0;  // width in pixels
    ColumnAlignment alignment = ColumnAlignment::Left;
    ColumnType type = ColumnType::Integer;
    ColumnVisibility visibility = ColumnVisibility::Shown;
    EntryMode entryMode = EntryMode::Filled;
    qint32 decimals = 0;   // decimal places; -1 for no decimal format
    bool readOnly = false; // read-only in entry grids

    friend bool operator==(const ColumnInfo &, const ColumnInfo &) = default;
};

using ColumnInfos = QList<ColumnInfo>;

// What a grid tells about one of its columns, in the grid's current (possibly dragged) order:
// data grids name the field, entry grids only carry the title.
struct GridColumnState {
    QString fieldName;
    QString title;
    int width = 0;
};

// The column set behind one grid: its columns, frozen-column count and sort state, the layout
// file that keeps the operator's choices, and the sorting rules every sortable list applies.
class ColumnSet final {
public:
    ColumnInfos columns;
    QStringList sortFields;     // multi-column sort: fields in priority order
    QStringList sortDirections; // "asc" or "desc" per entry of sortFields
    QString sortField;          // single-column sort
    QString sortDirection;
    SortType sortType = SortType::SingleColumn;

    int frozenColumnCount() const { return m_frozenColumnCount; }
    void setFrozenColumnCount(int count) { m_frozenColumnCount = count; }
    int columnCount() const { return int(columns.size()); }

    // Overlays a layout file; a missing file leaves the set as it is. Bad values are corrected,
    // never trusted: see the .cpp for the rules.
    void loadLayout(const QString &fileName);
    // Writes the layout file whole, replacing the old one; false when it cannot be written.
    bool saveLayout(const QString &fileName);
    // The exact bytes saveLayout writes (sortDirections is first fitted to sortFields).
    QByteArray layoutFileText();
    // Reorders columns by ascending order (not stable).
    void sortByOrder();

    // First column with this field name / caption, ignoring case; -1 when there is none.
    int indexOfField(const QString &fieldName) const;
    int indexOfCaption(const QString &caption) const;

    // "select " and every field name (hidden ones too) joined by ",".
    QString selectClause() const;
    // "fieldName=caption" for every column that is not always hidden: report data sources offer
    // their fields under these aliases, so templates name fields by caption.
    QStringList fieldAliases() const;
    // Sets the display formats of the table's fields that are columns of this set.
    void applyDisplayFormats(DataTable &table) const;
    // The decimal places of `other`'s columns for the same fields (new settings); the rest of
    // the layout stays.
    void takeDecimalsFrom(const ColumnSet &other);

    // Takes order numbers and widths back from a data grid (matched by field name) or an entry
    // grid (matched by title, the row-number column included); columns the grid does not show
    // keep their values.
    void takeOrderAndWidthsFromDataGrid(const QList<GridColumnState> &gridColumns);
    void takeOrderAndWidthsFromEntryGrid(const QList<GridColumnState> &gridColumns);
    // The header of an entry grid: the row-number column, then every column that is filled in.
    // Never fewer than two entries; a second entry without a column has an empty title.
    QList<GridColumnState> entryGridColumns() const;

    // " order by ..." for the current sort state.
    QString orderByClause() const;
    // The fields of that clause with their directions, in priority order.
    QList<std::pair<QString, QString>> sortTerms() const;
    // A click on the title of the column with this field name. True when the list must be
    // queried again; an unknown sort type shows the program-error message first.
    bool titleClick(const QString &fieldName);
    // "↑", "↓" or "" for the title of the column with this field name.
    QString sortArrow(const QString &fieldName) const;
    static QString withoutSortArrows(const QString &title);
    // Caption of a list's sort-settings button: "多列排序" or "单列排序".
    QString sortButtonCaption() const;

    static QString unknownSortTypeMessage();

private:
    void cleanSortState();

    int m_frozenColumnCount = 0;
};
