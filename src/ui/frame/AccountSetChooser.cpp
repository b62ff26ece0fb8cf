/*
 * Lists the account sets read through AccountSets in a sortable grid and lets the operator enter,
 * create or delete one, or change the administrator password. The grid shows m_list directly, so
 * every step that replaces or reorders m_list detaches the grid first and reattaches it
 * afterwards. formShown loads the column layout, then fills and sorts the list and selects the
 * account set entered last, which the INI file remembers. formClosing stores the column order and
 * widths again. When the list cannot be read, a one-shot timer rejects the dialog once showing is
 * over.
 */
#include "AccountSetChooser.h"

#include "AccountSets.h"
#include "DataModule.h"
#include "DataPacket.h"
#include "DataTableModel.h"
#include "DefaultColumnSets.h"
#include "DialogParts.h"
#include "DialogService.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "ListGrid.h"
#include "NewAccountSetDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Section and key in the application INI file under which the name (ztm) of the account set
// entered last is kept; fillList reads it and enterCurrent writes it.
const QString LastSection = QStringLiteral("LastZangTao");
const QString LastKey = QStringLiteral("LastZangTao");

// No button is auto-default, so focusing one does not take the default away from the enter button.
// Each is half again as tall as its size hint, e.g. a hint of 24 pixels gives 36.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &text) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setMinimumHeight(button->sizeHint().height() * 3 / 2);
    return button;
}

// Three-way comparison for sorting. Null or invalid cells come before any value and equal each
// other, e.g. null against 5 gives -1. If either side is a string, both compare as text by locale.
// Other values use QVariant::compare, and an unordered pair counts as equal.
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

// Builds the banner, the grid bound to m_list, the buttons and the close timer; the list itself is
// filled only in formShown.
AccountSetChooser::AccountSetChooser(DataModule &dm, QWidget *parent) : FormBase(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FrmZangTaoXuanZe"));
    setWindowTitle(QStringLiteral("账套选择"));

    QWidget *banner = makeCaptionBanner(this, "pnl1", "lbl1", QStringLiteral("账套选择"), 17);

    m_grid = new ListGrid(this);
    m_grid->setObjectName(QStringLiteral("DbGrd1"));
    m_grid->setMinimumSize(474, 242);
    m_grid->setTable(&m_list);

    m_enterButton = makeButton(this, "btn1", QStringLiteral("进入当前账套"));
    m_createButton = makeButton(this, "btn2", QStringLiteral("建立新的账套"));
    m_deleteButton = makeButton(this, "btn3", QStringLiteral("删除所选账套"));
    m_passwordButton = makeButton(this, "btn4", QStringLiteral("修改管理密码"));
    m_closeButton = makeButton(this, "btn5", QStringLiteral("关闭"));
    m_enterButton->setDefault(true);

    // The account-set commands in a column beside the list; the administrator's own command and
    // closing stand apart below them.
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_enterButton);
    buttons->addWidget(m_createButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch();
    buttons->addWidget(m_passwordButton);
    buttons->addSpacing(12);
    buttons->addWidget(m_closeButton);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(10, 0, 10, 0);
    body->addWidget(m_grid, 1);
    body->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(banner);
    layout->addLayout(body, 1);
    // SetFixedSize makes the minimum and maximum size equal, so the operator cannot resize the
    // dialog and isSizeable is false, which keeps FormBase from restoring a stored size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Rejects the dialog from the event loop. formShown starts it when the list cannot be read, so
    // the dialog closes after the show event has returned rather than inside it.
    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(QStringLiteral("tmr1"));
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &QDialog::reject);

    connect(m_enterButton, &QPushButton::clicked, this, &AccountSetChooser::enterCurrent);
    connect(m_createButton, &QPushButton::clicked, this, &AccountSetChooser::createAccountSet);
    connect(m_deleteButton, &QPushButton::clicked, this, &AccountSetChooser::deleteCurrent);
    connect(m_passwordButton, &QPushButton::clicked, this, &AccountSetChooser::changeAdministratorPassword);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter on a row or a double click enters that account set; the grid takes the Enter, so the
    // default button does not act on it a second time.
    connect(m_grid, &ListGrid::rowActivated, this, &AccountSetChooser::enterCurrent);
    connect(m_grid, &ListGrid::titleClicked, this, &AccountSetChooser::titleClick);

    setTabOrder(m_grid, m_enterButton);
    setTabOrder(m_enterButton, m_createButton);
    setTabOrder(m_createButton, m_deleteButton);
    setTabOrder(m_deleteButton, m_passwordButton);
    setTabOrder(m_passwordButton, m_closeButton);
}

// Members are destroyed before the base class deletes the child grid, so the grid is detached here
// to keep it from pointing at a destroyed m_list.
AccountSetChooser::~AccountSetChooser() {
    m_grid->setTable(nullptr);
}

void AccountSetChooser::initialize() {
    m_settingsName = QStringLiteral("ztxzSname");
    m_iniFile = appPaths().iniFile;
    m_layoutFolder = appPaths().settingsFolder;
}

// The grid's layout file: the layout folder, the settings name and dg1.db, joined as they stand.
QString AccountSetChooser::layoutFile() const {
    return m_layoutFolder + m_settingsName + QStringLiteral("dg1.db");
}

int AccountSetChooser::currentRow() const {
    return m_grid->currentRow();
}

// Field of the current row as text, or an empty string when no row is current or the row is out of
// range.
QString AccountSetChooser::currentValue(const QString &field) const {
    const int row = currentRow();
    return row >= 0 && row < m_list.rowCount() ? m_list.value(row, field).toString() : QString();
}

void AccountSetChooser::formShown() {
    FormBase::formShown();
    defaultAccountSetColumns(m_columns);
    // Checked before loading, because a missing file leaves the columns from
    // defaultAccountSetColumns in place; the result decides below whether the widths are fitted.
    const bool stored = QFileInfo::exists(layoutFile());
    m_columns.loadLayout(layoutFile());
    m_grid->setColumnSet(m_columns);
    m_grid->showSortArrows(m_columns);
    if (!fillList()) {
        m_closeTimer->start(1);
        return;
    }
    // Until the operator has arranged the columns, they are as wide as what they show (the
    // creation time does not fit the default width).
    if (!stored)
        for (int c = 0; c < m_grid->model()->columnCount(); ++c) {
            if (m_grid->isColumnHidden(c))
                continue;
            const int width = m_grid->columnWidth(c);
            m_grid->resizeColumnToContents(c);
            if (m_grid->columnWidth(c) < width)
                m_grid->setColumnWidth(c, width);
        }
    m_grid->setFocus();
}

void AccountSetChooser::formClosing() {
    FormBase::formClosing();
    // Order and widths are taken back from the grid so that what the operator arranged is saved; a
    // failed save is only logged.
    m_columns.takeOrderAndWidthsFromDataGrid(m_grid->columnStates());
    logIfUnsaved(m_columns.saveLayout(layoutFile()), layoutFile());
}

// Reads the list packet, replaces m_list with it, sorts it, has unnamed folders removed and
// selects a row. Returns false with a message when reading or parsing fails, leaving m_list as it
// was.
bool AccountSetChooser::fillList() {
    AccountSets sets(m_dm);
    QString packet;
    DataTable list;
    if (!sets.readList(packet) || !DataPacket::fromText(packet, list)) {
        showInfo(QStringLiteral("取得账套列表失败!"));
        return false;
    }
    // The grid is detached while m_list is replaced and sorted, and is reattached only once the
    // rows are final.
    m_grid->setTable(nullptr);
    m_list = std::move(list);
    sortList();
    m_columns.applyDisplayFormats(m_list);
    m_grid->setTable(&m_list);

    // The folder named in each row's ztdir column is collected, so that folders not in this list
    // are removed.
    QStringList folders;
    for (int r = 0; r < m_list.rowCount(); ++r)
        folders << m_list.value(r, QStringLiteral("ztdir")).toString();
    AccountSets::removeUnlistedFolders(folders);

    const QString first =
        m_list.rowCount() > 0 ? m_list.value(0, QStringLiteral("ztm")).toString() : QString();
    // The name entered last, defaulting to the first row's name. It is matched case-insensitively
    // below; when nothing matches, the first row is selected, and an empty list selects no row.
    const QString last = iniReadString(LastKey, LastSection, appPaths().iniFile, first);
    int row = 0;
    for (int r = 0; r < m_list.rowCount(); ++r) {
        if (m_list.value(r, QStringLiteral("ztm")).toString().compare(last, Qt::CaseInsensitive) == 0) {
            row = r;
            break;
        }
    }
    m_grid->setCurrentRow(m_list.rowCount() > 0 ? row : -1);
    return true;
}

// The list is small and read once, so it is sorted here rather than queried again per click.
void AccountSetChooser::sortList() {
    QStringList fields;
    QStringList directions;
    // A single-column layout sorts by its one field if one is set; any other layout sorts by all
    // its fields in turn.
    if (m_columns.sortType == SortType::SingleColumn) {
        if (!m_columns.sortField.isEmpty()) {
            fields << m_columns.sortField;
            directions << m_columns.sortDirection;
        }
    } else {
        fields = m_columns.sortFields;
        directions = m_columns.sortDirections;
    }
    QList<int> columns;
    QList<bool> descending;
    // Fields missing from the list are skipped. A direction counts as descending only when it
    // reads desc in any case, and a missing direction means ascending.
    for (int i = 0; i < fields.size(); ++i) {
        const int c = m_list.indexOf(fields[i]);
        if (c < 0)
            continue;
        columns << c;
        descending << (directions.value(i).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0);
    }
    if (columns.isEmpty())
        return;
    // Rows are copied out, sorted and written back in order; stable_sort keeps rows with equal
    // keys in the order the packet gave them.
    QList<QVariantList> rows;
    for (int r = 0; r < m_list.rowCount(); ++r)
        rows << m_list.row(r);
    std::stable_sort(rows.begin(), rows.end(), [&](const QVariantList &a, const QVariantList &b) {
        for (int i = 0; i < columns.size(); ++i) {
            const int order = compareCells(a[columns[i]], b[columns[i]]);
            if (order != 0)
                return descending[i] ? order > 0 : order < 0;
        }
        return false;
    });
    m_list.clearRows();
    for (QVariantList &row : rows)
        m_list.appendRow(std::move(row));
}

// Lets the column set change its sort for the clicked title. When it does, m_list is re-sorted and
// the account set that was current is selected again, found by exact name.
void AccountSetChooser::titleClick(const QString &fieldName) {
    if (!m_columns.titleClick(fieldName))
        return;
    const QString current = currentValue(QStringLiteral("ztm"));
    m_grid->setTable(nullptr);
    sortList();
    m_grid->setTable(&m_list);
    m_grid->showSortArrows(m_columns);
    for (int r = 0; r < m_list.rowCount(); ++r)
        if (m_list.value(r, QStringLiteral("ztm")).toString() == current)
            m_grid->setCurrentRow(r);
}

// Needs a current row, which becomes the current account set before its folder is prepared. Only
// when preparing succeeds is its name remembered, m_entered set and the dialog accepted, so a
// failure leaves the chooser open.
void AccountSetChooser::enterCurrent() {
    if (m_list.rowCount() == 0 || currentRow() < 0) {
        showInfo(QStringLiteral("没有登录的账套"));
        return;
    }
    setCurrentAccountSet(currentValue(QStringLiteral("ztm")), currentValue(QStringLiteral("ztdir")));
    if (!AccountSets::prepareFolder())
        return;
    logIfUnsaved(iniWriteString(LastKey, LastSection, currentAccountSet().name, appPaths().iniFile),
                 appPaths().iniFile);
    m_entered = true;
    accept();
}

// AccountSets::create calls back for the details, and the callback returns false when the operator
// cancels the new-account-set dialog. The list is read again only after a set was created.
void AccountSetChooser::createAccountSet() {
    AccountSets sets(m_dm);
    const bool created = sets.create([this](NewAccountSet &details) {
        NewAccountSetDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        details = dialog.details();
        return true;
    });
    if (created)
        fillList();
}

// Removes the current account set by its name and, only if that succeeds, its row from the grid's
// model; with no current row, nothing happens.
void AccountSetChooser::deleteCurrent() {
    if (m_list.rowCount() == 0 || currentRow() < 0)
        return;
    const int row = currentRow();
    AccountSets sets(m_dm);
    if (sets.remove(currentValue(QStringLiteral("ztm"))))
        m_grid->tableModel()->removeRow(row);
}

void AccountSetChooser::changeAdministratorPassword() {
    AccountSets sets(m_dm);
    sets.changeAdministratorPassword();
}
