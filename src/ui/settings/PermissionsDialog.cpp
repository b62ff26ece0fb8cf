/*
 * Shows one check box per permission number, laid out in group boxes, and keeps them in m_boxes
 * keyed by number. The permission string holds one character per number at index number-1, where
 * '1' means granted. load pads the stored string and ticks the boxes. permissions() builds a fresh
 * string from the boxes, and save writes that string and closes the dialog only on success. If the
 * read fails, the dialog rejects itself once showing has finished.
 */
#include "PermissionsDialog.h"

#include "DataModule.h"
#include "DialogParts.h"
#include "DialogService.h"
#include "ErrorNumbers.h"
#include "GlobalInfo.h"
#include "Operator.h"
#include "Permissions.h"
#include "SettingsParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Box i of a group goes to grid row i / 7 and column i % 7. For example, the 13th notes box (index
// 12) lands in row 1, column 5.
constexpr int BoxesPerRow = 7;

// number is the permission number. Its character sits at index number - 1 of the permission string
// and names the box "chk<number>".
struct PermissionBox {
    const char *caption;
    int number;
};

struct PermissionGroup {
    const char *name;
    const char *title;
    QList<PermissionBox> boxes;
};

// Built once, on the first call. The group order is the display order and the tab order. Within a
// group, boxes follow this table rather than numeric order. Numbers must be unique across all
// groups, because m_boxes.insert replaces an earlier box stored under the same number.
const QList<PermissionGroup> &permissionGroups() {
    static const QList<PermissionGroup> groups{
        {"grpNotes",
         "送货单管理",
         {{"添加", 8},
          {"修改", 9},
          {"删除", 10},
          {"审核", 11},
          {"反审", 12},
          {"作废", 14},
          {"恢复", 15},
          {"打印", 13},
          {"优惠", 17},
          {"收款", 16},
          {"批量结账", 18},
          {"生成对账单", 37},
          {"销售情况统计", 38}}},
        {"grpOther",
         "其它项目",
         {{"系统设置", 3},
          {"操作员管理", 4},
          {"单据编号规则设置", 5},
          {"打印模板管理", 39},
          {"清除所有数据", 40},
          {"数据备份", 6},
          {"数据恢复", 7}}},
        {"grpPartners",
         "往来单位管理",
         {{"分类添加", 25},
          {"分类修改", 26},
          {"资料添加", 27},
          {"资料修改", 28},
          {"分类/资料删除", 29},
          {"资料导出", 30}}},
        {"grpEmployees",
         "员工资料管理",
         {{"分类添加", 31},
          {"分类修改", 32},
          {"资料添加", 33},
          {"资料修改", 34},
          {"分类/资料删除", 35},
          {"资料导出", 36}}},
        {"grpProducts",
         "商品资料管理",
         {{"分类添加", 19},
          {"分类修改", 20},
          {"资料添加", 21},
          {"资料修改", 22},
          {"分类/资料删除", 23},
          {"资料导出", 24}}},
    };
    return groups;
}

} // namespace

PermissionsDialog::PermissionsDialog(DataModule &dm, const QString &operatorName, QWidget *parent)
    : FormBase(parent), m_dm(dm), m_operators(dm), m_operatorName(operatorName) {
    setObjectName(QStringLiteral("FrmCaoZuoYuanQuanXianGuanLi"));
    const QString caption = QStringLiteral("操作员权限设置  操作员：") + operatorName;
    setWindowTitle(caption);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(makeCaptionBanner(this, "pnl1", "lbl1", caption, 16));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 0);
    layout->addLayout(body);

    QWidget *previous = nullptr;
    QList<QGridLayout *> grids;
    for (const PermissionGroup &group : permissionGroups()) {
        // The table holds UTF-8 byte strings, so captions and titles are converted with fromUtf8.
        auto *box = new QGroupBox(QString::fromUtf8(group.title), this);
        box->setObjectName(QLatin1String(group.name));
        auto *grid = new QGridLayout(box);
        for (int i = 0; i < group.boxes.size(); ++i) {
            const PermissionBox &entry = group.boxes[i];
            auto *check = new QCheckBox(QString::fromUtf8(entry.caption), box);
            check->setObjectName(QStringLiteral("chk%1").arg(entry.number));
            if (entry.number == Permissions::ClearAllData)
                check->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
            grid->addWidget(check, i / BoxesPerRow, i % BoxesPerRow);
            m_boxes.insert(entry.number, check);
            // previous carries over from one group to the next, so Tab moves through every box in
            // table order.
            if (previous)
                setTabOrder(previous, check);
            previous = check;
        }
        grids << grid;
        body->addWidget(box);
    }
    // The columns line up from group to group.
    int columnWidth = 0;
    // The widest size hint of any box becomes the minimum width of all seven columns in every
    // grid. This lines the columns up even in groups that have only six boxes.
    for (const QCheckBox *check : std::as_const(m_boxes))
        columnWidth = qMax(columnWidth, check->sizeHint().width());
    for (QGridLayout *grid : std::as_const(grids))
        for (int c = 0; c < BoxesPerRow; ++c)
            grid->setColumnMinimumWidth(c, columnWidth);

    const SaveCancelButtons buttons = makeSaveCancelButtons(this, this, QStringLiteral("保存设置"));
    auto *buttonRow = new QHBoxLayout;
    addAtRightEnd(buttonRow, buttons);
    body->addLayout(buttonRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // previous now holds the last box created. It is not null because the table has boxes.
    setTabOrder(previous, buttons.save);
    setTabOrder(buttons.save, buttons.cancel);

    connect(buttons.save, &QPushButton::clicked, this, &PermissionsDialog::save);
}

void PermissionsDialog::formShown() {
    FormBase::formShown();
    if (!load())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// A failed read shows the error only if it is non-empty, and either way returns false so the
// dialog rejects itself. The padded string must be at least as long as the highest box number,
// currently 40, or at() goes out of range.
bool PermissionsDialog::load() {
    QString stored;
    QString error;
    if (!m_operators.readPermissions(m_operatorName, stored, error)) {
        if (!error.isEmpty())
            showInfo(error);
        return false;
    }
    const QString padded = OperatorAdministration::paddedPermissions(stored);
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setChecked(padded.at(it.key() - 1) == u'1');
    return true;
}

QString PermissionsDialog::permissions() const {
    // Starts from Permissions::Count zeros, so a position without a box is written as '0' even if
    // it was stored as '1'.
    QString result(Permissions::Count, u'0');
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (it.value()->isChecked())
            result[it.key() - 1] = u'1';
    return result;
}

void PermissionsDialog::save() {
    // Stops the logged-in operator, recognised by exact name, from saving without the Operators
    // permission, which would lock it out of this window.
    if (m_operatorName == currentOperator().name && !m_boxes.value(Permissions::Operators)->isChecked()) {
        showInfo(QStringLiteral("修改当前操作员的权限时，“操作员管理权限”必须选择！"));
        return;
    }
    const QString edited = permissions();
    QString error;
    if (!m_operators.setPermissions(m_operatorName, edited, handle(), error)) {
        showError(QStringLiteral("修改权限出错！") + error, error, appPaths().logFile,
                  ErrorNumbers::PermissionsSaveFailed);
        return;
    }
    showInfo(QStringLiteral("修改权限成功！"));
    // The dialog closes only after a successful write. On failure it stays open with the edits
    // intact.
    accept();
}
