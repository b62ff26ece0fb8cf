#pragma once

#include "StringUtils.h"

#include <QList>
#include <QString>

#include <cstdint>

class DataTable;

// The ordinals of these enumerations are stored in layout files: never reorder them.

// Data type of a column: decides display format, search operators and check boxes.
enum TSuJuLeiXin_lum : std::uint8_t { sjlxZs, sjlxWb, sjlxXs, sjlxRq, sjlxRqsj, sjlxLj };
// Visibility in data grids; the operator may only switch between the first two.
enum TLieXianShiFangShi : std::uint8_t { lxsXianShi, lxsYinCang, lxsBiXian, lxsBiYin };
// Presence in entry grids; the operator may only switch between the first two.
enum TLieTianXieFangShi : std::uint8_t { ltxTianXie, ltxBuTian, ltxBiTian, ltxBiBuTian };
// Single- or multi-column sorting. An edited layout file may hold any other number: it is kept,
// lists then treat the set as multi-column for ORDER BY and refuse title clicks with a message.
enum TSortType : int { SingleFieldSort, MuiltFieldSort };
// Column alignment: left, right, centre.
enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };

// One column of a list: which database field it shows, under which caption, how.
struct TColInfo_lum {
    QString DbZdm; // database field name, the key of the column (no case)
    QString CxXsm; // caption, unique within a set (no case)
    qint32 Xh = 0; // order number
    qint32 Lk = 0; // width in pixels
    TAlignment Dqfs = taLeftJustify;
    TSuJuLeiXin_lum Sjlx = sjlxZs;
    TLieXianShiFangShi XSFS = lxsXianShi;
    TLieTianXieFangShi TXfs = ltxTianXie;
    qint32 XSWS = 0;   // decimal places; -1 for no decimal format
    bool SFZD = false; // read-only in entry grids

    friend bool operator==(const TColInfo_lum &, const TColInfo_lum &) = default;
};

using TColinfos_lum = QList<TColInfo_lum>;

// What a grid tells about one of its columns, in the grid's current (possibly dragged) order:
// data grids name the field, entry grids only carry the title.
struct GridColumnState {
    QString fieldName;
    QString title;
    int width = 0;
};

// The column set behind one grid: its columns, frozen-column count and sort state, the layout
// file that keeps the operator's choices, and the sorting rules every sortable list applies.
class TCols_lum final {
public:
    TColinfos_lum ColInfos;
    TStrArr_lum SortFields; // multi-column sort: fields in priority order
    TStrArr_lum SortValues; // "asc" or "desc" per entry of SortFields
    QString SortField;      // single-column sort
    QString SortValue;
    TSortType SortType = SingleFieldSort;

    int SuoDinLieSu() const { return m_suoDinLieSu; }
    void setSuoDinLieSu(int count) { m_suoDinLieSu = count; }
    int ColCount() const { return int(ColInfos.size()); }

    // Overlays a layout file; a missing file leaves the set as it is. Bad values are corrected,
    // never trusted: see the .cpp for the rules.
    void SetFromFile(const QString &fileName);
    // Writes the layout file whole, replacing the old one; false when it cannot be written.
    bool SaveToFile(const QString &fileName);
    // The exact bytes SaveToFile writes (SortValues is first fitted to SortFields).
    QByteArray LayoutFileText();
    // Reorders ColInfos by ascending Xh (not stable).
    void SetSortByXh();

    // First column with this field name / caption, ignoring case; -1 when there is none.
    int IndexOfDbZdm(const QString &fieldName) const;
    int IndexOfCxXsm(const QString &caption) const;

    // "select " and every field name (hidden ones too) joined by ",".
    QString GetSql() const;
    // "DbZdm=CxXsm" for every column that is not always hidden: report data sources offer
    // their fields under these aliases, so templates name fields by caption.
    QStringList FieldAliases() const;
    // Sets the display formats of the table's fields that are columns of this set.
    void FormatCds(DataTable &table) const;

    // Takes order numbers and widths back from a data grid (matched by field name) or an entry
    // grid (matched by title, the row-number column included); columns the grid does not show
    // keep their values.
    void SetColSortandWidthFromDbGrd(const QList<GridColumnState> &gridColumns);
    void SetColSortAndWidthFromStrGrd(const QList<GridColumnState> &gridColumns);
    // The header of an entry grid: the row-number column, then every column that is filled in.
    // Never fewer than two entries; a second entry without a column has an empty title.
    QList<GridColumnState> StrGrdColumns() const;

    // " order by ..." for the current sort state.
    QString OrderByClause() const;
    // A click on the title of the column with this field name. True when the list must be
    // queried again; an unknown sort type shows the program-error message first.
    bool TitleClick(const QString &fieldName);
    // "↑", "↓" or "" for the title of the column with this field name.
    QString SortArrow(const QString &fieldName) const;
    static QString WithoutSortArrows(const QString &title);
    // Caption of a list's sort-settings button: "多列排序" or "单列排序".
    QString SortButtonCaption() const;

    static QString UnknownSortTypeMessage();

private:
    void CleanSortState();

    int m_suoDinLieSu = 0;
};
