/*
 * The account-set chooser. It shows the list of account sets in a LumGrid bound to m_list, with
 * the column layout (Lbzd) read from a per-dialog layout file on show and written back on close.
 * FillList loads the list, sorts it with SortList and selects the set entered last. Whenever
 * m_list is replaced or reordered, the grid is first detached from it and then attached again.
 * Entering a set fills ZtInfo, prepares its folder and records it as the last set; creating and
 * deleting sets go through AccountSets.
 */
#include "TFrmZangTaoXuanZe.h"

#include "AccountSets.h"
#include "DataPacket.h"
#include "DefaultColInfos.h"
#include "DialogParts.h"
#include "DialogService.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "LumGrid.h"
#include "LumTableModel.h"
#include "TDm1.h"
#include "TFrmZangTaoXinXi.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

const QString LastSection = QStringLiteral("LastZangTao");
const QString LastKey = QStringLiteral("LastZangTao");

// The command buttons share one column on the right (left 493, 98 by 37). None is auto-default, so
// Enter is left to the grid or to btn1.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, int top) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setGeometry(493, top, 98, 37);
    return button;
}

// This returns -1, 0 or 1. Invalid and null cells count as equal to each other and sort before any
// value, so null against 5 gives -1. If either side is a string, both are compared as locale-aware
// text. Otherwise QVariant::compare decides, and an unordered result counts as equal.
int compareCells(const QVariant &a, const QVariant &b) {
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (a.metaType() == QMetaType::fromType<QString>() || b.metaType() == QMetaType::fromType<QString>())
        return QString::localeAwareCompare(a.toString(), b.toString());
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

} // namespace

TFrmZangTaoXuanZe::TFrmZangTaoXuanZe(TDm1 &dm, QWidget *parent) : TFrmBase(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmZangTaoXuanZe"));
    setWindowTitle(QStringLiteral("账套选择"));
    setFixedSize(603, 308);

    makeCaptionBanner(this, pnl1, lbl1, "pnl1", "lbl1", QStringLiteral("账套选择"), 41, 17);

    DbGrd1 = new LumGrid(this);
    DbGrd1->setObjectName(QStringLiteral("DbGrd1"));
    DbGrd1->setGeometry(10, 54, 474, 242);
    // The grid views m_list through a pointer. The destructor detaches it before m_list is
    // destroyed.
    DbGrd1->setTable(&m_list);

    btn1 = makeButton(this, "btn1", QStringLiteral("进入当前账套"), 52);
    btn2 = makeButton(this, "btn2", QStringLiteral("建立新的账套"), 96);
    btn3 = makeButton(this, "btn3", QStringLiteral("删除所选账套"), 139);
    btn4 = makeButton(this, "btn4", QStringLiteral("修改管理密码"), 200);
    btn5 = makeButton(this, "btn5", QStringLiteral("关闭"), 259);
    btn1->setDefault(true);

    // When the list cannot be loaded, this single-shot timer rejects the dialog from the event
    // loop after FormShow has returned, rather than during the show.
    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    tmr1->setSingleShot(true);
    connect(tmr1, &QTimer::timeout, this, &QDialog::reject);

    connect(btn1, &QPushButton::clicked, this, &TFrmZangTaoXuanZe::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TFrmZangTaoXuanZe::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &TFrmZangTaoXuanZe::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &TFrmZangTaoXuanZe::btn4Click);
    connect(btn5, &QPushButton::clicked, this, &QDialog::reject);
    // Enter or a double click on a row enters that account set.
    connect(DbGrd1, &LumGrid::rowActivated, this, &TFrmZangTaoXuanZe::btn1Click);
    connect(DbGrd1, &LumGrid::titleClicked, this, &TFrmZangTaoXuanZe::TitleClick);

    setTabOrder(DbGrd1, btn1);
    setTabOrder(btn1, btn2);
    setTabOrder(btn2, btn3);
    setTabOrder(btn3, btn4);
    setTabOrder(btn4, btn5);
}

TFrmZangTaoXuanZe::~TFrmZangTaoXuanZe() {
    DbGrd1->setTable(nullptr);
}

// These values fix the layout file's path. For example, LayoutFile() gives AppInfo.SetPath +
// "ztxzSname" + "dg1.db".
void TFrmZangTaoXuanZe::ChuShiZhi() {
    sName = QStringLiteral("ztxzSname");
    fIniFile = AppInfo.IniFile;
    fConfigPath = AppInfo.SetPath;
}

QString TFrmZangTaoXuanZe::LayoutFile() const {
    return fConfigPath + sName + QStringLiteral("dg1.db");
}

int TFrmZangTaoXuanZe::CurrentRow() const {
    return DbGrd1->currentRow();
}

// The result is an empty string when there is no current row or the row lies outside m_list.
QString TFrmZangTaoXuanZe::CurrentValue(const QString &field) const {
    const int row = CurrentRow();
    return row >= 0 && row < m_list.rowCount() ? m_list.value(row, field).toString() : QString();
}

void TFrmZangTaoXuanZe::FormShow() {
    TFrmBase::FormShow();
    ZtxzLbzdSetPro(Lbzd);
    // The file is tested before the layout is read, so stored tells whether a saved layout existed
    // when the dialog opened.
    const bool stored = QFileInfo::exists(LayoutFile());
    Lbzd.SetFromFile(LayoutFile());
    DbGrd1->FillDbgrdCol(Lbzd);
    DbGrd1->SetSortArrows(Lbzd);
    // On failure the column layout is already applied, but the widths are not fitted and the timer
    // closes the dialog.
    if (!FillList()) {
        tmr1->start(1);
        return;
    }
    // Until the operator has arranged the columns, they are as wide as what they show (the
    // creation time does not fit the default width).
    if (!stored)
        for (int c = 0; c < DbGrd1->model()->columnCount(); ++c) {
            if (DbGrd1->isColumnHidden(c))
                continue;
            // Columns are only ever widened to fit their contents; a column whose contents are
            // narrower keeps the width the layout gave it.
            const int width = DbGrd1->columnWidth(c);
            DbGrd1->resizeColumnToContents(c);
            if (DbGrd1->columnWidth(c) < width)
                DbGrd1->setColumnWidth(c, width);
        }
    DbGrd1->setFocus();
}

// The operator's column order, sort and widths are saved on every close, including a close forced
// by the failure timer.
void TFrmZangTaoXuanZe::FormClose() {
    TFrmBase::FormClose();
    Lbzd.SetColSortandWidthFromDbGrd(DbGrd1->columnStates());
    Lbzd.SaveToFile(LayoutFile());
}

bool TFrmZangTaoXuanZe::FillList() {
    AccountSets sets(m_dm);
    QString packet;
    DataTable list;
    // A failed request and an unreadable packet give the same message, and m_list keeps its
    // previous contents.
    if (!sets.dmGetZtList(packet) || !DataPacket::fromText(packet, list)) {
        ShowTiShi(QStringLiteral("取得账套列表失败!"));
        return false;
    }
    // The grid is detached before m_list is replaced, and the new rows are sorted and formatted
    // before it is attached again.
    DbGrd1->setTable(nullptr);
    m_list = std::move(list);
    SortList();
    Lbzd.FormatCds(m_list);
    DbGrd1->setTable(&m_list);

    QStringList folders;
    for (int r = 0; r < m_list.rowCount(); ++r)
        folders << m_list.value(r, QStringLiteral("ztdir")).toString();
    // Every ztdir of the freshly loaded list is passed here; the folders that none of them names
    // are removed.
    AccountSets::RemoveUnlistedFolders(folders);

    const QString first =
        m_list.rowCount() > 0 ? m_list.value(0, QStringLiteral("ztm")).toString() : QString();
    // The default is the first row's name, so with nothing stored the first set is selected. The
    // stored name is matched case-insensitively, and a name not found also falls back to row 0.
    const QString last = IniReadString(LastKey, LastSection, AppInfo.IniFile, first);
    int row = 0;
    for (int r = 0; r < m_list.rowCount(); ++r) {
        if (m_list.value(r, QStringLiteral("ztm")).toString().compare(last, Qt::CaseInsensitive) == 0) {
            row = r;
            break;
        }
    }
    // An empty list leaves no current row (-1); btn1Click and btn3Click test for that.
    DbGrd1->setCurrentRow(m_list.rowCount() > 0 ? row : -1);
    return true;
}

// The list is small and read once, so it is sorted here rather than queried again per click.
void TFrmZangTaoXuanZe::SortList() {
    // Single-field mode uses SortField and SortValue, and only when a field is set. Any other mode
    // uses the field and direction lists in parallel.
    QStringList fields;
    QStringList directions;
    if (Lbzd.SortType == SingleFieldSort) {
        if (!Lbzd.SortField.isEmpty()) {
            fields << Lbzd.SortField;
            directions << Lbzd.SortValue;
        }
    } else {
        fields = Lbzd.SortFields;
        directions = Lbzd.SortValues;
    }
    QList<int> columns;
    QList<bool> descending;
    // Fields that are not columns of m_list are skipped. Only a direction of "desc", in any case,
    // sorts descending; any other value, or a missing one, sorts ascending.
    for (int i = 0; i < fields.size(); ++i) {
        const int c = m_list.indexOf(fields[i]);
        if (c < 0)
            continue;
        columns << c;
        descending << (directions.value(i).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0);
    }
    // With no usable sort column, the rows keep the order in which they were loaded.
    if (columns.isEmpty())
        return;
    QList<QVariantList> rows;
    for (int r = 0; r < m_list.rowCount(); ++r)
        rows << m_list.row(r);
    // Keys are tried in order, and the first unequal one decides. For example, with one descending
    // key where a holds 3 and b holds 5, compareCells gives -1, order > 0 is false, and so 5 stays
    // before 3. Rows equal on every key keep their loaded order because the sort is stable.
    std::stable_sort(rows.begin(), rows.end(), [&](const QVariantList &a, const QVariantList &b) {
        for (int i = 0; i < columns.size(); ++i) {
            const int order = compareCells(a[columns[i]], b[columns[i]]);
            if (order != 0)
                return descending[i] ? order > 0 : order < 0;
        }
        return false;
    });
    // The rows were copied out above, so the table is emptied and refilled in the sorted order.
    m_list.clearRows();
    for (QVariantList &row : rows)
        m_list.appendRow(std::move(row));
}

// Nothing is re-sorted when the layout's TitleClick returns false.
void TFrmZangTaoXuanZe::TitleClick(const QString &fieldName) {
    if (!Lbzd.TitleClick(fieldName))
        return;
    // The current set's name is taken before re-sorting so that the same set can be selected again
    // afterwards. The search here is case-sensitive, and with duplicate names the last match wins.
    const QString current = CurrentValue(QStringLiteral("ztm"));
    DbGrd1->setTable(nullptr);
    SortList();
    DbGrd1->setTable(&m_list);
    DbGrd1->SetSortArrows(Lbzd);
    for (int r = 0; r < m_list.rowCount(); ++r)
        if (m_list.value(r, QStringLiteral("ztm")).toString() == current)
            DbGrd1->setCurrentRow(r);
}

void TFrmZangTaoXuanZe::btn1Click() {
    // This needs both a non-empty list and a current row; otherwise it reports that there is no
    // account set to enter.
    if (m_list.rowCount() == 0 || CurrentRow() < 0) {
        ShowTiShi(QStringLiteral("没有登录的账套"));
        return;
    }
    // ZtInfo is filled before the folder is prepared. If preparation fails, ZtInfo keeps the
    // chosen set while the dialog stays open.
    SetZtInfo(CurrentValue(QStringLiteral("ztm")), CurrentValue(QStringLiteral("ztdir")));
    if (!AccountSets::PrepareAccountSetFolder())
        return;
    // The last set is stored in the application's ini file, and FillList reads it back from there
    // on the next show.
    IniWriteString(LastKey, LastSection, ZtInfo.Name, AppInfo.IniFile);
    HadSelect = true;
    accept();
}

void TFrmZangTaoXuanZe::btn2Click() {
    AccountSets sets(m_dm);
    // dmXinJianZangTao runs the creation and calls this function for the details. Returning false,
    // when the details dialog was cancelled or failed its check, gives up on creating a set.
    const bool created = sets.dmXinJianZangTao([this](NewAccountSet &details) {
        TFrmZangTaoXinXi dialog(this);
        dialog.exec();
        if (!dialog.HadSave)
            return false;
        details = dialog.Details();
        return true;
    });
    // After a successful creation the list is reloaded, and the reload again selects the last set
    // entered, not the new one.
    if (created)
        FillList();
}

void TFrmZangTaoXuanZe::btn3Click() {
    if (m_list.rowCount() == 0 || CurrentRow() < 0)
        return;
    // The row is taken before the deletion call, so the row that is removed from the grid is the
    // one whose set was deleted.
    const int row = CurrentRow();
    AccountSets sets(m_dm);
    if (sets.dmSanCuZangTao(CurrentValue(QStringLiteral("ztm"))))
        DbGrd1->tableModel()->removeRow(row);
}

void TFrmZangTaoXuanZe::btn4Click() {
    AccountSets sets(m_dm);
    sets.dmXiuGaiGuanLiMiMa();
}
