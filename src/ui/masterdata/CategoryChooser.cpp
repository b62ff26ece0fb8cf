/*
 * A modal form that shows one category table as a tree, returns the node the operator picks and,
 * with a non-zero permission, adds categories. The constructor builds the widgets with every
 * button except cancel disabled. initialize takes values from dynamic properties set by registry
 * openers. formShown centres the window and queues loadTree, which reads the tree through
 * MasterDataStore, selects the preselected code and only then enables the buttons. choose puts the
 * node into the selected record and accepts; addCategory stores a new category and inserts it into
 * the widget.
 */
#include "CategoryChooser.h"

#include "CategoryTreeWidget.h"
#include "DataModule.h"
#include "DialogParts.h"
#include "DialogService.h"
#include "MasterDataStore.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Buttons start disabled until loadTree enables them. They are not auto-default, so Enter does not
// press them.
QPushButton *button(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setEnabled(false);
    return b;
}

QString progressText(int count) {
    return QStringLiteral("正在取得分类树，已到到（") + QString::number(count) + QStringLiteral("）个分类。");
}

} // namespace

CategoryChooser::CategoryChooser(QWidget *parent) : FormBase(parent) {
    setObjectName(QStringLiteral("frmFenLeiXuanZe"));
    setWindowTitle(QStringLiteral("分类选择"));

    m_tree = new CategoryTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tv1"));
    m_tree->setMinimumSize(289, 415);
    m_chooseButton = button(this, "btnChoose", QStringLiteral("选择当前分类"));
    m_cancelButton = button(this, "btnCancel", QStringLiteral("取消并关闭"));
    // Cancel is the only button usable while the tree loads.
    m_cancelButton->setEnabled(true);
    m_addSiblingButton = button(this, "btnAddSibling", QStringLiteral("新增同级分类"));
    m_addChildButton = button(this, "btnAddChild", QStringLiteral("新增下级分类"));
    m_progress = new QLabel(progressText(0), this);
    m_progress->setObjectName(QStringLiteral("pnlProgress"));
    m_progress->setWordWrap(true);
    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_chooseButton, m_cancelButton, m_addSiblingButton, m_addChildButton})
        buttons->addWidget(b);
    buttons->addWidget(m_progress);
    buttons->addStretch(1);
    auto *body = new QGridLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->addWidget(m_tree, 0, 0);
    body->addLayout(buttons, 0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeCaptionBanner(this, "pnlTitle", "lblTitle", windowTitle(), 16));
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_chooseButton, &QPushButton::clicked, this, &CategoryChooser::choose);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_addSiblingButton, &QPushButton::clicked, this, [this] { addCategory(false); });
    connect(m_addChildButton, &QPushButton::clicked, this, [this] { addCategory(true); });
    // A double-click goes through choose, so it is ignored until the choose button is enabled.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &CategoryChooser::choose);
}

void CategoryChooser::initialize() {
    // Openers through the registry say what they want in properties.
    if (const QVariant table = property("CategoryTable"); table.isValid())
        m_table = table.toString();
    if (const QVariant code = property("CategoryCode"); code.isValid())
        m_preselected = code.toString();
    if (const QVariant permission = property("CategoryAddPermission"); permission.isValid())
        m_addPermission = quint8(permission.toUInt());
    // A permission of 0 hides both add buttons.
    const bool adding = m_addPermission != 0;
    m_addSiblingButton->setVisible(adding);
    m_addChildButton->setVisible(adding);
}

void CategoryChooser::formShown() {
    FormBase::formShown();
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Shown first, read right after, so the operator sees the window while the tree comes.
    QTimer::singleShot(0, this, &CategoryChooser::loadTree);
}

void CategoryChooser::loadTree() {
    // A tree that cannot be read (the operator has been told) shows the root only.
    CategoryTree tree;
    if (DataModule *dm = DataModule::instance())
        MasterDataStore(*dm, handle()).readCategoryTree(m_table, tree);
    m_progress->setText(progressText(tree.size()));
    m_tree->setTree(tree);
    // The ancestors of a preselected code are expanded so it is visible. An unknown code leaves
    // the root selected, as setTree left it.
    if (QTreeWidgetItem *item = m_preselected.isEmpty() ? nullptr : m_tree->itemOf(m_preselected)) {
        for (QTreeWidgetItem *up = item->parent(); up; up = up->parent())
            up->setExpanded(true);
        m_tree->setCurrentItem(item);
    }
    m_progress->hide();
    for (QPushButton *b : {m_chooseButton, m_addSiblingButton, m_addChildButton})
        b->setEnabled(true);
    m_tree->setFocus();
}

QString CategoryChooser::chosenCode() const {
    return m_tree->currentCode();
}

QString CategoryChooser::chosenPath() const {
    return m_tree->pathOf(m_tree->currentItem());
}

void CategoryChooser::choose() {
    // Guards the double-click path before loading has finished.
    if (!m_chooseButton->isEnabled())
        return;
    QTreeWidgetItem *item = m_tree->currentItem();
    if (!item) {
        showInfo(QStringLiteral("请选择一个类别"));
        return;
    }
    const QString code = m_tree->codeOf(item);
    // lbmc is empty for the root, and lbbhs comes from the subtree of the code, e.g. "" gives
    // every code.
    setSelectedRecord({{QStringLiteral("lbbh"), code},
                       {QStringLiteral("lbmc"), m_tree->isRoot(item) ? QString() : item->text(0)},
                       {QStringLiteral("lbpath"), m_tree->pathOf(item)},
                       {QStringLiteral("lbbhs"), m_tree->tree().subtree(code)}});
    accept();
}

void CategoryChooser::addCategory(bool child) {
    QTreeWidgetItem *item = m_tree->currentItem();
    // With nothing selected, the root is used, so a sibling request is refused below.
    if (!item)
        item = m_tree->rootItem();
    if (!child && m_tree->isRoot(item)) {
        showInfo(QStringLiteral("此为系统分类，不可添加同级分类！"));
        return;
    }
    QString name;
    // A cancelled prompt, or a name that is blank after trimming, adds nothing.
    if (!inputBox(QStringLiteral("请输入分类名："), name, QChar(), 10))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    const QString selected = m_tree->codeOf(item);
    // A sibling shares the selected node's parent. For a node at level 2, a child gets level 3 and
    // a sibling level 2.
    const QString parent = child ? selected : m_tree->tree().parent(selected);
    const int level = m_tree->tree().level(selected) + (child ? 1 : 0);
    MasterDataStore store(*DataModule::instance(), handle());
    const MasterDataStore::Outcome done = store.addCategory(
        m_table, name, parent, level,
        child ? MasterDataStore::Placement::Child : MasterDataStore::Placement::Sibling, m_addPermission);
    // The widget changes only when the store succeeds; its message is shown either way.
    if (done.ok) {
        QTreeWidgetItem *added = m_tree->addCategory(done.key, name, parent);
        if (added && added->parent())
            added->parent()->setExpanded(true);
        m_tree->setCurrentItem(added);
    }
    showInfo(done.message);
}
