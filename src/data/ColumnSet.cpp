/*
 * Saves the operator's column layout to an INI-style file, loads it back, and builds SQL
 * fragments, grid headers and sort state from a ColumnSet. loadLayout lays the file's values over
 * the columns, sorts the columns by order number, reads the sort section and then runs
 * cleanSortState. After that, orderByClause, sortTerms and sortArrow only see known fields and
 * "asc"/"desc" directions. saveLayout writes the text that layoutFileText builds. The grid methods
 * take back widths and positions after the operator drags columns, and titleClick changes the sort
 * state that the next ORDER BY reads.
 */
#include "ColumnSet.h"

#include "DataTable.h"
#include "DialogService.h"
#include "IniFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// Holds the frozen-column count and both sort states; each column has its own section, named by
// its field name.
const QString SortSection = QStringLiteral("ColSortConfig");
const QString Asc = QStringLiteral("asc");
const QString Desc = QStringLiteral("desc");
const QChar UpArrow = QChar(0x2191);
const QChar DownArrow = QChar(0x2193);

// Ignores case, so "ASC" read from a file passes and is kept as it was written.
bool isDirection(const QString &value) {
    return value.compare(Asc, Qt::CaseInsensitive) == 0 || value.compare(Desc, Qt::CaseInsensitive) == 0;
}

bool isAscending(const QString &value) {
    return value.compare(Asc, Qt::CaseInsensitive) == 0;
}

// Anything that is not ascending turns into "asc": "desc" gives "asc" and so does "" or a garbled
// value.
QString toggled(const QString &direction) {
    return isAscending(direction) ? Desc : Asc;
}

// A comma-separated list: a value equal to the current list's own text keeps the list as it is
// (the same rule as iniReadList, on the already opened file).
QStringList readList(const IniFile &ini, const QString &key, const QStringList &current) {
    const QString currentText = current.join(u',');
    // The current text is also the default, so a missing key gives back the same list.
    const QString value = ini.readString(SortSection, key, currentText).trimmed();
    return value == currentText ? current : splitString(value, QStringLiteral(","));
}

// Hoare-style quicksort on order numbers over low..high inclusive; equal numbers may swap, which
// is why sortByOrder is not stable. Example: orders 3,1,2 take the middle pivot 1; i stops at 0
// and j at 1, and the swap gives 1,3,2; the recursion on 3,2 then gives 1,2,3.
void quickSortByOrder(ColumnInfos &cols, int low, int high) {
    int i = low;
    int j = high;
    const qint32 pivot = cols[(low + high) / 2].order;
    do {
        // The pivot value stops both scans, which keeps i and j inside the range.
        while (cols[i].order < pivot)
            ++i;
        while (cols[j].order > pivot)
            --j;
        if (i <= j) {
            std::swap(cols[i], cols[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (low < j)
        quickSortByOrder(cols, low, j);
    if (i < high)
        quickSortByOrder(cols, i, high);
}

} // namespace

void ColumnSet::loadLayout(const QString &fileName) {
    if (!QFileInfo(fileName).isFile()) {
        // No layout yet: keep the defaults, but a set that names no sort (the statistics sets)
        // must still produce a valid ORDER BY.
        cleanSortState();
        return;
    }
    const IniFile ini(fileName);

    for (ColumnInfo &col : columns) {
        const QString &section = col.fieldName;
        // A negative width or an alignment outside the three known ones cannot come from the
        // program: keep the default rather than draw a broken column.
        const int width = ini.readInteger(section, QStringLiteral("fLk"), col.width);
        if (width >= 0)
            col.width = width;
        const int alignment = ini.readInteger(section, QStringLiteral("fDqfs"), int(col.alignment));
        if (alignment >= int(ColumnAlignment::Left) && alignment <= int(ColumnAlignment::Center))
            col.alignment = ColumnAlignment(alignment);
        // Taken as read; ties between order numbers end up in no fixed order after sortByOrder.
        col.order = ini.readInteger(section, QStringLiteral("xh"), col.order);
        // Only the two free modes may be chosen by a file; anything but "shown" means hidden,
        // anything but "not filled in" means filled in.
        if (col.visibility == ColumnVisibility::Shown || col.visibility == ColumnVisibility::Hidden) {
            // Any stored mode other than Shown's number, e.g. 2 or 7, becomes Hidden, so a file
            // can never make a free column AlwaysShown or AlwaysHidden.
            const int mode = ini.readInteger(section, QStringLiteral("fXianShiFangShi"), int(col.visibility));
            col.visibility =
                mode == int(ColumnVisibility::Shown) ? ColumnVisibility::Shown : ColumnVisibility::Hidden;
        }
        // AlwaysFilled and NeverFilled columns are never read from the file.
        if (col.entryMode == EntryMode::Filled || col.entryMode == EntryMode::NotFilled) {
            const int mode = ini.readInteger(section, QStringLiteral("fTianXieFangShi"), int(col.entryMode));
            col.entryMode = mode == int(EntryMode::NotFilled) ? EntryMode::NotFilled : EntryMode::Filled;
        }
    }

    // Puts the column list into the saved order just read.
    sortByOrder();

    // A negative count or one above the column count resets to 0, nothing frozen; a count equal to
    // the column count is kept.
    int locked = ini.readInteger(SortSection, QStringLiteral("LockedColCount"), 0);
    if (locked > columnCount() || locked < 0)
        locked = 0;
    m_frozenColumnCount = locked;

    // The two lists are read separately; cleanSortState pairs them by index and fills the gaps.
    sortFields = readList(ini, QStringLiteral("SortFields"), sortFields);
    sortDirections = readList(ini, QStringLiteral("SortValues"), sortDirections);
    const QString firstField = columns.isEmpty() ? QString() : columns.first().fieldName;
    // With no LastSortField the first column is used, descending; an empty set gives an empty
    // field.
    sortField = ini.readString(SortSection, QStringLiteral("LastSortField"), firstField).trimmed();
    sortDirection = ini.readString(SortSection, QStringLiteral("LastSortValue"), Desc).trimmed();
    // The number is kept unchecked: sortTerms then uses the multi-column lists and titleClick
    // shows the error message.
    sortType =
        SortType(ini.readInteger(SortSection, QStringLiteral("LastSortType"), int(SortType::SingleColumn)));

    // Runs last so the fields just read are checked against the final column list.
    cleanSortState();
}

void ColumnSet::cleanSortState() {
    const QString firstField = columns.isEmpty() ? QString() : columns.first().fieldName;
    // An unknown single-sort field falls back to the first column, or to "" when there are no
    // columns.
    if (indexOfField(sortField) < 0)
        sortField = firstField;
    if (!isDirection(sortDirection))
        sortDirection = Desc;

    // Drop fields that are no longer columns and repeats; each kept field keeps the direction
    // stored beside it.
    QStringList fields;
    QStringList values;
    // Unknown fields are found ignoring case, repeats with case. Example: fields qty, qty, gone,
    // price with directions asc, x, desc keep qty and price with asc and "" (there is no fourth
    // direction), and the "" becomes desc.
    for (int i = 0; i < sortFields.size(); ++i) {
        const QString &field = sortFields[i];
        if (indexOfField(field) < 0 || fields.contains(field))
            continue;
        fields << field;
        values << sortDirections.value(i);
    }
    // An empty list gets the first column, so a set with columns always has at least one
    // multi-column term.
    if (fields.isEmpty() && !firstField.isEmpty())
        fields << firstField;
    // Only grows when the first column was added just above; the new empty entry then becomes
    // desc.
    values.resize(fields.size());
    for (QString &value : values)
        if (!isDirection(value))
            value = Desc;
    sortFields = fields;
    sortDirections = values;
}

QByteArray ColumnSet::layoutFileText() {
    // Changes the set itself: missing directions become empty strings and extra ones are dropped,
    // so both saved lists have the same length.
    sortDirections.resize(sortFields.size());

    QString text;
    // Lines end in CRLF, and the whole text is written as UTF-8.
    const auto line = [&text](const QString &s) { text += s + QLatin1String("\r\n"); };
    // Columns go out in their current list order, each with its order number as it stands.
    for (const ColumnInfo &col : std::as_const(columns)) {
        line(u'[' + col.fieldName + u']');
        line(QStringLiteral("fLk=") + QString::number(col.width));
        line(QStringLiteral("xh=") + QString::number(col.order));
        line(QStringLiteral("fDqfs=") + QString::number(int(col.alignment)));
        line(QStringLiteral("fXianShiFangShi=") + QString::number(int(col.visibility)));
        line(QStringLiteral("fTianXieFangShi=") + QString::number(int(col.entryMode)));
    }
    line(u'[' + SortSection + u']');
    line(QStringLiteral("LockedColCount=") + QString::number(m_frozenColumnCount));
    line(QStringLiteral("LastSortField=") + sortField);
    line(QStringLiteral("LastSortValue=") + sortDirection);
    line(QStringLiteral("LastSortType=") + QString::number(int(sortType)));
    // Each entry is followed by a comma: two fields give "SortFields=qty,price," and an empty list
    // gives "SortFields=".
    QString fields = QStringLiteral("SortFields=");
    for (const QString &field : std::as_const(sortFields))
        fields += field + u',';
    line(fields);
    QString values = QStringLiteral("SortValues=");
    for (const QString &value : std::as_const(sortDirections))
        values += value + u',';
    line(values);
    return text.toUtf8();
}

bool ColumnSet::saveLayout(const QString &fileName) {
    const QByteArray content = layoutFileText();
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write leaves the previous layout in place.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

void ColumnSet::sortByOrder() {
    // With 0 or 1 columns the list is already in order.
    if (columns.size() > 1)
        quickSortByOrder(columns, 0, int(columns.size()) - 1);
}

int ColumnSet::indexOfField(const QString &fieldName) const {
    // Returns the first match, so a field name repeated in the set always points to its earlier
    // column.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ColumnSet::indexOfCaption(const QString &caption) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].caption.compare(caption, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Uses the current column order: fields id,name give "select id,name", with no FROM part.
QString ColumnSet::selectClause() const {
    QStringList names;
    names.reserve(columns.size());
    for (const ColumnInfo &col : columns)
        names << col.fieldName;
    return QStringLiteral("select ") + names.join(u',');
}

QStringList ColumnSet::fieldAliases() const {
    QStringList aliases;
    for (const ColumnInfo &col : columns)
        if (col.visibility != ColumnVisibility::AlwaysHidden)
            aliases << col.fieldName + u'=' + col.caption;
    return aliases;
}

void ColumnSet::takeDecimalsFrom(const ColumnSet &other) {
    for (ColumnInfo &col : columns)
        if (const int i = other.indexOfField(col.fieldName); i >= 0)
            col.decimals = other.columns[i].decimals;
}

void ColumnSet::applyDisplayFormats(DataTable &table) const {
    for (int f = 0; f < table.fieldCount(); ++f) {
        // Table fields that are not columns of this set keep whatever format they already have.
        const int c = indexOfField(table.fields()[f].name);
        if (c < 0)
            continue;
        const ColumnInfo &col = columns[c];
        switch (col.type) {
        case ColumnType::Decimal:
            // Two decimals give "0.00"; 0 or -1 give "0.", because qMax keeps a negative count out
            // of the QString size.
            table.setDisplayFormat(f, QStringLiteral("0.") + QString(qMax(col.decimals, 0), u'0'));
            break;
        case ColumnType::Date:
            table.setDisplayFormat(f, QStringLiteral("yyyy-mm-dd"));
            break;
        case ColumnType::DateTime:
            table.setDisplayFormat(f, QStringLiteral("yyyy-mm-dd hh:nn:ss"));
            break;
        default:
            break;
        }
    }
}

void ColumnSet::takeOrderAndWidthsFromDataGrid(const QList<GridColumnState> &gridColumns) {
    for (int i = 0; i < gridColumns.size(); ++i) {
        const int c = indexOfField(gridColumns[i].fieldName);
        if (c < 0)
            continue;
        columns[c].width = gridColumns[i].width;
        // The grid position becomes the order number. Columns the grid does not show keep their
        // old numbers, which may then equal a new one.
        columns[c].order = i;
    }
}

void ColumnSet::takeOrderAndWidthsFromEntryGrid(const QList<GridColumnState> &gridColumns) {
    for (int i = 0; i < gridColumns.size(); ++i) {
        // Matched by caption, ignoring case. The row-number column at position 0 matches only if
        // some column has that caption, so filled columns get numbers from 1.
        const int c = indexOfCaption(gridColumns[i].title);
        if (c < 0)
            continue;
        columns[c].width = gridColumns[i].width;
        columns[c].order = i;
    }
}

QList<GridColumnState> ColumnSet::entryGridColumns() const {
    // The entry grid's own default width for a column no layout column fills.
    constexpr int EntryGridDefaultWidth = 64;
    // Position 0 is always the 30-pixel row-number column, which has no field.
    QList<GridColumnState> header{{QString(), QStringLiteral("序号"), 30}};
    for (const ColumnInfo &col : columns)
        if (col.entryMode == EntryMode::Filled || col.entryMode == EntryMode::AlwaysFilled)
            header.append({col.fieldName, col.caption, col.width});
    // With no filled column, a placeholder 64 pixels wide, with no field or title, keeps the
    // header at two entries.
    if (header.size() < 2)
        header.append({QString(), QString(), EntryGridDefaultWidth});
    return header;
}

QList<std::pair<QString, QString>> ColumnSet::sortTerms() const {
    QList<std::pair<QString, QString>> terms;
    if (sortType == SortType::SingleColumn) {
        if (!sortField.isEmpty())
            terms.append({sortField, sortDirection});
        return terms;
    }
    // Any other sort type, an unknown number included, uses the lists; a missing direction is
    // given as "".
    for (int i = 0; i < sortFields.size(); ++i)
        terms.append({sortFields[i], sortDirections.value(i)});
    return terms;
}

QString ColumnSet::orderByClause() const {
    const QList<std::pair<QString, QString>> terms = sortTerms();
    if (terms.isEmpty())
        return {};
    QStringList parts;
    for (const auto &[field, direction] : terms)
        parts << field + u' ' + direction;
    return QStringLiteral(" order by ") + parts.join(u',');
}

bool ColumnSet::titleClick(const QString &fieldName) {
    if (sortType == SortType::SingleColumn) {
        // Ignores case: a new field starts ascending, and the same field toggles, asc to desc and
        // anything else to asc.
        if (fieldName.compare(sortField, Qt::CaseInsensitive) != 0) {
            sortField = fieldName;
            sortDirection = Asc;
        } else {
            sortDirection = toggled(sortDirection);
        }
        return true;
    }
    if (sortType == SortType::MultiColumn) {
        // Only a field already in the list toggles. A click on any other column changes nothing
        // and returns false, so there is no new query.
        for (int i = 0; i < sortFields.size(); ++i) {
            if (sortFields[i].compare(fieldName, Qt::CaseInsensitive) != 0)
                continue;
            // Pads with empty directions first; an empty one toggles to asc.
            if (sortDirections.size() < sortFields.size())
                sortDirections.resize(sortFields.size());
            sortDirections[i] = toggled(sortDirections[i]);
            return true;
        }
        return false;
    }
    // Reached only for a sort type that is neither of the two known ones; it still asks for a new
    // query.
    showInfo(unknownSortTypeMessage());
    return true;
}

QString ColumnSet::sortArrow(const QString &fieldName) const {
    if (sortType == SortType::SingleColumn) {
        // Compared with case here, unlike titleClick, so a field name that differs only in case
        // shows no arrow.
        if (fieldName != sortField)
            return {};
        return isAscending(sortDirection) ? QString(UpArrow) : QString(DownArrow);
    }
    const int i = sortFields.indexOf(fieldName);
    if (i < 0)
        return {};
    // A missing or garbled direction shows the down arrow.
    return isAscending(sortDirections.value(i)) ? QString(UpArrow) : QString(DownArrow);
}

QString ColumnSet::withoutSortArrows(const QString &title) {
    // Removes every arrow character anywhere in the title, so a caption that carries a sort arrow
    // compares equal to the plain caption.
    QString plain = title;
    plain.remove(UpArrow);
    plain.remove(DownArrow);
    return plain;
}

QString ColumnSet::sortButtonCaption() const {
    return sortType == SortType::MultiColumn ? QStringLiteral("多列排序") : QStringLiteral("单列排序");
}

QString ColumnSet::unknownSortTypeMessage() {
    return QStringLiteral("出现程序错误，请和厂商联系。错误号：201010091033");
}
