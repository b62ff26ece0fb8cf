/*
 * Keeps the column set behind one grid and turns it into SQL, display formats, grid headers and a
 * layout file. SetFromFile overlays a saved layout on the defaults, reorders ColInfos by Xh and
 * then repairs the sort state through CleanSortState, so the sort fields name existing columns
 * with a valid direction. LayoutFileText and SaveToFile write the same keys back. Grids report
 * dragged widths and order through the two SetColSort methods. Title clicks change the sort state
 * that OrderByClause and SortArrow then read. IndexOfDbZdm, a case-insensitive field-name lookup,
 * ties most of these together.
 */
#include "TCols_lum.h"

#include "DataTable.h"
#include "DialogService.h"
#include "IniFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// Section for the sort state and the frozen-column count; every other section of the layout file
// is named after a column's field name.
const QString SortSection = QStringLiteral("ColSortConfig");
const QString Asc = QStringLiteral("asc");
const QString Desc = QStringLiteral("desc");
// Marks appended to column titles for ascending and descending order; WithoutSortArrows strips
// them again.
const QChar UpArrow = QChar(0x2191);
const QChar DownArrow = QChar(0x2193);

// Case-insensitive, so "ASC" or "Desc" from an edited file counts as valid.
bool isDirection(const QString &value) {
    return value.compare(Asc, Qt::CaseInsensitive) == 0 || value.compare(Desc, Qt::CaseInsensitive) == 0;
}

bool isAscending(const QString &value) {
    return value.compare(Asc, Qt::CaseInsensitive) == 0;
}

// Anything that is not ascending, an invalid text included, becomes "asc": "desc" gives "asc", and
// "" also gives "asc".
QString toggled(const QString &direction) {
    return isAscending(direction) ? Desc : Asc;
}

// A comma-separated list: a value equal to the current list's own text keeps the list as it is
// (the same rule as IniReadStrArray, on the already opened file).
TStrArr_lum readList(const IniFile &ini, const QString &key, const TStrArr_lum &current) {
    // The current list's joined text is also the default, so a missing key returns the list
    // unchanged. Example: current ["a","b"] gives "a,b", and a file value "a,b" keeps it, while
    // "c" is split anew.
    const QString currentText = current.join(u',');
    const QString value = ini.readString(SortSection, key, currentText).trimmed();
    return value == currentText ? current : SplitString(value, QStringLiteral(","));
}

// Hoare-style quicksort on Xh around the middle element's value. The inner scans stop at elements
// equal to the pivot, so they stay inside low..high. Example: Xh [3,1,2] has pivot 1; swapping
// positions 0 and 1 gives [1,3,2], then the right part [3,2] is sorted to give [1,2,3].
void quickSortByXh(TColinfos_lum &cols, int low, int high) {
    int i = low;
    int j = high;
    // The pivot is copied by value because swaps move elements; reading cols[mid] again later
    // could see a different Xh.
    const qint32 pivot = cols[(low + high) / 2].Xh;
    do {
        while (cols[i].Xh < pivot)
            ++i;
        while (cols[j].Xh > pivot)
            --j;
        if (i <= j) {
            std::swap(cols[i], cols[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (low < j)
        quickSortByXh(cols, low, j);
    if (i < high)
        quickSortByXh(cols, i, high);
}

} // namespace

// Order matters. The columns are read first and then sorted by Xh before the frozen-column count
// is checked against ColCount. The sort state is repaired only after every field name in the set
// is final.
void TCols_lum::SetFromFile(const QString &fileName) {
    if (!QFileInfo(fileName).isFile()) {
        // No layout yet: keep the defaults, but a set that names no sort (the statistics sets)
        // must still produce a valid ORDER BY.
        CleanSortState();
        return;
    }
    const IniFile ini(fileName);

    // Each column reads its own section keyed by DbZdm; keys a section lacks keep the column's
    // current value.
    for (TColInfo_lum &col : ColInfos) {
        const QString &section = col.DbZdm;
        // A negative width or an alignment outside the three known ones cannot come from the
        // program: keep the default rather than draw a broken column.
        const int width = ini.readInteger(section, QStringLiteral("fLk"), col.Lk);
        if (width >= 0)
            col.Lk = width;
        const int alignment = ini.readInteger(section, QStringLiteral("fDqfs"), col.Dqfs);
        if (alignment >= taLeftJustify && alignment <= taCenter)
            col.Dqfs = TAlignment(alignment);
        // Any order number is accepted, duplicates included; the sort after the loop places
        // columns that share a number in no fixed order.
        col.Xh = ini.readInteger(section, QStringLiteral("xh"), col.Xh);
        // Only the two free modes may be chosen by a file; anything but "shown" means hidden,
        // anything but "not filled in" means filled in.
        if (col.XSFS == lxsXianShi || col.XSFS == lxsYinCang) {
            const int mode = ini.readInteger(section, QStringLiteral("fXianShiFangShi"), col.XSFS);
            col.XSFS = mode == lxsXianShi ? lxsXianShi : lxsYinCang;
        }
        // Likewise, a stored 3 for a free column becomes ltxTianXie; ltxBiTian and ltxBiBuTian
        // columns are never changed by the file.
        if (col.TXfs == ltxTianXie || col.TXfs == ltxBuTian) {
            const int mode = ini.readInteger(section, QStringLiteral("fTianXieFangShi"), col.TXfs);
            col.TXfs = mode == ltxBuTian ? ltxBuTian : ltxTianXie;
        }
    }

    // Sorted here so that ColInfos follows the file's order numbers before anything below relies
    // on indexes.
    SetSortByXh();

    int locked = ini.readInteger(SortSection, QStringLiteral("LockedColCount"), 0);
    // Valid range is 0..ColCount. Example: 5 columns and a stored 7 gives 0, so no column is
    // frozen.
    if (locked > ColCount() || locked < 0)
        locked = 0;
    m_suoDinLieSu = locked;

    SortFields = readList(ini, QStringLiteral("SortFields"), SortFields);
    SortValues = readList(ini, QStringLiteral("SortValues"), SortValues);
    const QString firstField = ColInfos.isEmpty() ? QString() : ColInfos.first().DbZdm;
    // Defaults are the first column's field and "desc"; CleanSortState below replaces values that
    // name no column or no direction.
    SortField = ini.readString(SortSection, QStringLiteral("LastSortField"), firstField).trimmed();
    SortValue = ini.readString(SortSection, QStringLiteral("LastSortValue"), Desc).trimmed();
    SortType = TSortType(ini.readInteger(SortSection, QStringLiteral("LastSortType"), SingleFieldSort));

    CleanSortState();
}

// Runs on both paths of SetFromFile. Example with columns a and b: SortFields ["a","x","a"] and
// SortValues ["asc","desc","desc"] give ["a"] and ["asc"], because "x" is not a column and the
// second "a" repeats.
void TCols_lum::CleanSortState() {
    const QString firstField = ColInfos.isEmpty() ? QString() : ColInfos.first().DbZdm;
    if (IndexOfDbZdm(SortField) < 0)
        SortField = firstField;
    if (!isDirection(SortValue))
        SortValue = Desc;

    // Drop fields that are no longer columns and repeats; each kept field keeps the direction
    // stored beside it.
    TStrArr_lum fields;
    TStrArr_lum values;
    for (int i = 0; i < SortFields.size(); ++i) {
        const QString &field = SortFields[i];
        if (IndexOfDbZdm(field) < 0 || fields.contains(field))
            continue;
        fields << field;
        // value(i) yields an empty text when SortValues is shorter; the loop after the list turns
        // that into "desc".
        values << SortValues.value(i);
    }
    // With no columns at all the lists stay empty, and OrderByClause then returns nothing for
    // multi-column sorting.
    if (fields.isEmpty() && !firstField.isEmpty())
        fields << firstField;
    values.resize(fields.size());
    for (QString &value : values)
        if (!isDirection(value))
            value = Desc;
    SortFields = fields;
    SortValues = values;
}

// Writes CRLF-terminated INI text whose keys match the ones SetFromFile reads. The resize trims or
// pads SortValues so each field has a value slot. The lists end with a comma: fields a and b give
// "SortFields=a,b,".
QByteArray TCols_lum::LayoutFileText() {
    SortValues.resize(SortFields.size());

    QString text;
    const auto line = [&text](const QString &s) { text += s + QLatin1String("\r\n"); };
    for (const TColInfo_lum &col : std::as_const(ColInfos)) {
        line(u'[' + col.DbZdm + u']');
        line(QStringLiteral("fLk=") + QString::number(col.Lk));
        line(QStringLiteral("xh=") + QString::number(col.Xh));
        line(QStringLiteral("fDqfs=") + QString::number(col.Dqfs));
        line(QStringLiteral("fXianShiFangShi=") + QString::number(col.XSFS));
        line(QStringLiteral("fTianXieFangShi=") + QString::number(col.TXfs));
    }
    line(u'[' + SortSection + u']');
    line(QStringLiteral("LockedColCount=") + QString::number(m_suoDinLieSu));
    line(QStringLiteral("LastSortField=") + SortField);
    line(QStringLiteral("LastSortValue=") + SortValue);
    line(QStringLiteral("LastSortType=") + QString::number(int(SortType)));
    QString fields = QStringLiteral("SortFields=");
    for (const QString &field : std::as_const(SortFields))
        fields += field + u',';
    line(fields);
    QString values = QStringLiteral("SortValues=");
    for (const QString &value : std::as_const(SortValues))
        values += value + u',';
    line(values);
    return text.toUtf8();
}

// The text is built before the file is opened. QSaveFile writes to a temporary file and replaces
// the target only on commit, so a failed write leaves the old layout in place; commit reports the
// outcome.
bool TCols_lum::SaveToFile(const QString &fileName) {
    const QByteArray content = LayoutFileText();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

void TCols_lum::SetSortByXh() {
    // The guard avoids the empty case, where high would be -1 and the pivot read would fall
    // outside the list.
    if (ColInfos.size() > 1)
        quickSortByXh(ColInfos, 0, int(ColInfos.size()) - 1);
}

// A linear scan that returns the first match, so when two columns share a name the later one is
// never found.
int TCols_lum::IndexOfDbZdm(const QString &fieldName) const {
    for (int i = 0; i < ColInfos.size(); ++i)
        if (ColInfos[i].DbZdm.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TCols_lum::IndexOfCxXsm(const QString &caption) const {
    for (int i = 0; i < ColInfos.size(); ++i)
        if (ColInfos[i].CxXsm.compare(caption, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Only the column list, with no FROM. Columns a and b give "select a,b", and an empty set gives
// "select ".
QString TCols_lum::GetSql() const {
    QStringList names;
    names.reserve(ColInfos.size());
    for (const TColInfo_lum &col : ColInfos)
        names << col.DbZdm;
    return QStringLiteral("select ") + names.join(u',');
}

// Only lxsBiYin columns are left out; columns the operator chose to hide still get an alias.
QStringList TCols_lum::FieldAliases() const {
    QStringList aliases;
    for (const TColInfo_lum &col : ColInfos)
        if (col.XSFS != lxsBiYin)
            aliases << col.DbZdm + u'=' + col.CxXsm;
    return aliases;
}

// Fields are matched to columns by name, and fields with no column or of another type keep their
// format. Example: XSWS 2 gives "0.00", while XSWS -1 is clamped to 0 and gives "0.".
void TCols_lum::FormatCds(DataTable &table) const {
    for (int f = 0; f < table.fieldCount(); ++f) {
        const int c = IndexOfDbZdm(table.fields()[f].name);
        if (c < 0)
            continue;
        const TColInfo_lum &col = ColInfos[c];
        switch (col.Sjlx) {
        case sjlxXs:
            table.setDisplayFormat(f, QStringLiteral("0.") + QString(qMax(col.XSWS, 0), u'0'));
            break;
        case sjlxRq:
            table.setDisplayFormat(f, QStringLiteral("yyyy-mm-dd"));
            break;
        case sjlxRqsj:
            table.setDisplayFormat(f, QStringLiteral("yyyy-mm-dd hh:nn:ss"));
            break;
        default:
            break;
        }
    }
}

// Xh becomes the entry's position in the grid list, counting entries that match no column, and the
// grid's width is copied as it is.
void TCols_lum::SetColSortandWidthFromDbGrd(const QList<GridColumnState> &gridColumns) {
    for (int i = 0; i < gridColumns.size(); ++i) {
        const int c = IndexOfDbZdm(gridColumns[i].fieldName);
        if (c < 0)
            continue;
        ColInfos[c].Lk = gridColumns[i].width;
        ColInfos[c].Xh = i;
    }
}

// Matched by caption, so the row-number entry at position 0 usually matches nothing. Example: [序号,
// 名称, 数量] gives 名称 Xh 1 and 数量 Xh 2.
void TCols_lum::SetColSortAndWidthFromStrGrd(const QList<GridColumnState> &gridColumns) {
    for (int i = 0; i < gridColumns.size(); ++i) {
        const int c = IndexOfCxXsm(gridColumns[i].title);
        if (c < 0)
            continue;
        ColInfos[c].Lk = gridColumns[i].width;
        ColInfos[c].Xh = i;
    }
}

QList<GridColumnState> TCols_lum::StrGrdColumns() const {
    // The entry grid's own default width for a column no layout column fills.
    constexpr int EntryGridDefaultWidth = 64;
    // The row-number column always comes first, is 30 pixels wide and has no field.
    QList<GridColumnState> columns{{QString(), QStringLiteral("序号"), 30}};
    for (const TColInfo_lum &col : ColInfos)
        if (col.TXfs == ltxTianXie || col.TXfs == ltxBiTian)
            columns.append({col.DbZdm, col.CxXsm, col.Lk});
    // Example: with no column filled in, the result is [序号, an untitled 64-pixel column].
    if (columns.size() < 2)
        columns.append({QString(), QString(), EntryGridDefaultWidth});
    return columns;
}

// The clause starts with a space so it can be appended to a query. A sort type other than
// SingleFieldSort takes the multi-column branch. Example: ["a","b"] with ["asc","desc"] gives "
// order by a asc,b desc".
QString TCols_lum::OrderByClause() const {
    if (SortType == SingleFieldSort) {
        if (SortField.isEmpty())
            return {};
        return QStringLiteral(" order by ") + SortField + u' ' + SortValue;
    }
    if (SortFields.isEmpty())
        return {};
    QStringList parts;
    for (int i = 0; i < SortFields.size(); ++i)
        parts << SortFields[i] + u' ' + SortValues.value(i);
    return QStringLiteral(" order by ") + parts.join(u',');
}

// Single sort: a different field starts ascending and takes the clicked spelling, while the same
// field, in any case, toggles its direction. Multi sort: only a field already in SortFields
// toggles; any other gives false, so no new query is run.
bool TCols_lum::TitleClick(const QString &fieldName) {
    if (SortType == SingleFieldSort) {
        if (fieldName.compare(SortField, Qt::CaseInsensitive) != 0) {
            SortField = fieldName;
            SortValue = Asc;
        } else {
            SortValue = toggled(SortValue);
        }
        return true;
    }
    if (SortType == MuiltFieldSort) {
        for (int i = 0; i < SortFields.size(); ++i) {
            if (SortFields[i].compare(fieldName, Qt::CaseInsensitive) != 0)
                continue;
            // Padding keeps SortValues[i] a valid index when the lists came out of step.
            if (SortValues.size() < SortFields.size())
                SortValues.resize(SortFields.size());
            SortValues[i] = toggled(SortValues[i]);
            return true;
        }
        return false;
    }
    ShowTiShi(UnknownSortTypeMessage());
    return true;
}

QString TCols_lum::SortArrow(const QString &fieldName) const {
    // Any sort type other than SingleFieldSort falls through to the multi-column lookup below.
    if (SortType == SingleFieldSort) {
        if (fieldName != SortField)
            return {};
        // Any value that is not ascending, an invalid text included, shows the down arrow.
        return isAscending(SortValue) ? QString(UpArrow) : QString(DownArrow);
    }
    const int i = SortFields.indexOf(fieldName);
    if (i < 0)
        return {};
    return isAscending(SortValues.value(i)) ? QString(UpArrow) : QString(DownArrow);
}

QString TCols_lum::WithoutSortArrows(const QString &title) {
    QString plain = title;
    // Removes every arrow anywhere in the title, not only a trailing one.
    plain.remove(UpArrow);
    plain.remove(DownArrow);
    return plain;
}

QString TCols_lum::SortButtonCaption() const {
    return SortType == MuiltFieldSort ? QStringLiteral("多列排序") : QStringLiteral("单列排序");
}

QString TCols_lum::UnknownSortTypeMessage() {
    return QStringLiteral("出现程序错误，请和厂商联系。错误号：201010091033");
}
