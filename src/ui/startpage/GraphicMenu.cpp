/*
 * Builds the start page: a banner, a column of section panels on the left, and a tab control of
 * five pages. Each page is a grid laid out as a small flow chart of picture buttons and turned
 * arrows. Every button is bound to one entry of the static Commands table, found by its object
 * name, and a click passes that entry to run. run checks the operator's permission, then opens a
 * dialog, a record form, the note entry or a main-window child by class name. Sections are indexed
 * by the Page values, so a page's tab index, its grid and its panel in m_sections share one
 * number.
 */
#include "GraphicMenu.h"

#include "DialogService.h"
#include "FormHost.h"
#include "FormOpening.h"
#include "FormRegistry.h"
#include "GlobalInfo.h"
#include "Operator.h"
#include "Permissions.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

#include <iterator>
#include <memory>

// Rows of Commands are of this type. addCommand binds each button to its entry by reference, so an
// entry must outlive its button, which the static table does.
struct GraphicMenu::MenuCommand {
    // run switches on this to choose how className is opened and which refusal message is shown.
    enum Opening {
        Dialog,      // a settings dialog, modal
        RecordForm,  // a master-data record form, modal, for a new record
        NoteEntry,   // the delivery-note entry, for a new note, modal or a tab as the operator chose
        ChildWindow, // a list or statistic in the main window
    };
    const char *name; // objectName of its button
    const char *caption;
    const char *icon;
    Opening opening;
    // For Dialog, RecordForm and NoteEntry this name goes to the form registry; for ChildWindow it
    // is handed to the host's createMdiChild together with the permission.
    const char *className;
    quint8 permission; // 0: open to everybody
};

namespace {

using MenuCommand = GraphicMenu::MenuCommand;

// Side in pixels of each command button's icon.
constexpr int IconSize = 48;
// Side of the arrow pixmap before it is turned; a turn by FanAngle enlarges the bounding box of
// the turned pixmap.
constexpr int ArrowSize = 32;
// How far the arrows turn where a flow fans out or in.
constexpr qreal FanAngle = 30;
// run skips the operator check only for a permission equal to this value.
constexpr quint8 NoPermissionTest = 0;

// command returns the first row whose name matches, so names must be unique. Icons may repeat:
// x-office-contact, kuser and apper each serve more than one row.
const MenuCommand Commands[] = {
    {"btnSystemSettings", "系统设置", "systemsettings", MenuCommand::Dialog, "SystemSettingsDialog",
     Permissions::SystemSettings},
    {"btnOperators", "操作员管理", "system-users", MenuCommand::Dialog, "OperatorsDialog",
     Permissions::Operators},
    {"btnNumberingRule", "编号规则设置", "accessories-calculator", MenuCommand::Dialog, "NumberingRuleDialog",
     Permissions::NumberingRules},
    {"btnMiscSettings", "杂项设置", "preferences-desktop", MenuCommand::Dialog, "MiscSettingsDialog",
     NoPermissionTest},

    {"btnNewNote", "新增送货单", "x-office-document", MenuCommand::NoteEntry, "DeliveryNoteEntry",
     Permissions::DeliveryNoteAdd},
    {"btnNewPartner", "新增客户", "x-office-contact", MenuCommand::RecordForm, "PartnerForm", 27},
    {"btnNewProduct", "新增商品", "apper", MenuCommand::RecordForm, "ProductForm", 21},
    {"btnNewEmployee", "新增员工", "kuser", MenuCommand::RecordForm, "EmployeeForm", 33},
    {"btnNotes", "送货单据管理", "folder-documents", MenuCommand::ChildWindow, "DeliveryNoteList",
     Permissions::NoneNeeded},
    {"btnPartners", "客户资料管理", "office-address-book", MenuCommand::ChildWindow, "PartnerList",
     Permissions::NoneNeeded},
    {"btnEmployees", "员工资料管理", "folder-image-people", MenuCommand::ChildWindow, "EmployeeList",
     Permissions::NoneNeeded},
    {"btnProducts", "商品资料管理", "yast-software-group", MenuCommand::ChildWindow, "ProductList",
     Permissions::NoneNeeded},

    {"btnLineReconciliation", "送货明细对账", "x-office-spreadsheet", MenuCommand::ChildWindow,
     "LineReconciliation", Permissions::Reconciliation},
    {"btnNoteReconciliation", "送货单据对账", "folder-table", MenuCommand::ChildWindow, "NoteReconciliation",
     Permissions::Reconciliation},

    {"btnOverallByDay", "按日统计", "preferences-system-time", MenuCommand::ChildWindow, "SalesOverallByDay",
     Permissions::SalesStatistics},
    {"btnOverallByMonth", "按月统计", "calindori", MenuCommand::ChildWindow, "SalesOverallByMonth",
     Permissions::SalesStatistics},
    {"btnOverallByYear", "按年统计", "office-calendar", MenuCommand::ChildWindow, "SalesOverallByYear",
     Permissions::SalesStatistics},
    {"btnOverallByCustomer", "按客户统计", "x-office-contact", MenuCommand::ChildWindow,
     "SalesOverallByCustomer", Permissions::SalesStatistics},
    {"btnOverallByHandler", "按经手人统计", "kuser", MenuCommand::ChildWindow, "SalesOverallByHandler",
     Permissions::SalesStatistics},

    {"btnDetailByDay", "按日统计", "preferences-system-time", MenuCommand::ChildWindow, "SalesDetailByDay",
     Permissions::SalesStatistics},
    {"btnDetailByMonth", "按月统计", "calindori", MenuCommand::ChildWindow, "SalesDetailByMonth",
     Permissions::SalesStatistics},
    {"btnDetailByYear", "按年统计", "office-calendar", MenuCommand::ChildWindow, "SalesDetailByYear",
     Permissions::SalesStatistics},
    {"btnDetailByCustomer", "按客户统计", "x-office-contact", MenuCommand::ChildWindow,
     "SalesDetailByCustomer", Permissions::SalesStatistics},
    {"btnDetailByHandler", "按经手人统计", "kuser", MenuCommand::ChildWindow, "SalesDetailByHandler",
     Permissions::SalesStatistics},
    {"btnDetailByProduct", "按商品统计", "apper", MenuCommand::ChildWindow, "SalesDetailByProduct",
     Permissions::SalesStatistics},
};

// Linear search of Commands by object name. Every name passed must be in the table: there is no
// not-found result, and leaving the loop reaches Q_UNREACHABLE.
const MenuCommand &command(const char *name) {
    for (const MenuCommand &c : Commands)
        if (qstrcmp(c.name, name) == 0)
            return c;
    Q_UNREACHABLE();
}

// One SVG per icon name in the :/startpage resource folder; for example "kuser" gives
// ":/startpage/kuser.svg".
QIcon picture(const char *icon) {
    return QIcon(QStringLiteral(":/startpage/%1.svg").arg(QLatin1String(icon)));
}

// The five sections: caption, object names of the section panel and of its page.
struct Section {
    const char *caption;
    const char *panelName;
    const char *pageName;
};

// Indexed by the Page enum: entry 0 is SystemPage and entry 4 is DetailStatisticsPage. This is why
// grids[page], the tab index and m_sections[page] all refer to the same entry.
const Section Sections[] = {
    {"系统维护", "pnlM0", "tsXiTonWeiHu"},     {"业务管理", "pnlM1", "tsYeWuGuanLi"},
    {"销售对账", "pnlM2", "tsxiaoSouduiZang"}, {"整体统计", "pnlM3", "tsZenTiTonJi"},
    {"明细统计", "pnlM4", "tsMinXitonJi"},
};
// The order of the section panels down the left side.
constexpr int SectionOrder[] = {GraphicMenu::SystemPage, GraphicMenu::BusinessPage,
                                GraphicMenu::ReconciliationPage, GraphicMenu::DetailStatisticsPage,
                                GraphicMenu::OverallStatisticsPage};

// The colour goes into the panel's style sheet. Panels are painted plain when built and repainted
// by activatePage, which highlights the current page's panel.
void paintSection(QPushButton *panel, bool highlighted) {
    panel->setStyleSheet(
        QStringLiteral(
            "QPushButton { text-align: left; padding-left: 10px; border: none; background-color: %1; }")
            .arg((highlighted ? GraphicMenu::highlightColor() : GraphicMenu::plainColor()).name()));
}

} // namespace

GraphicMenu::GraphicMenu(QWidget *parent) : FormBase(parent) {
    setObjectName(QStringLiteral("FrmTuXinCanDan"));
    setWindowTitle(QStringLiteral("图形菜单"));

    // The pages must exist before makeSections and the currentChanged connection, because
    // activatePage reads tab captions from m_pages.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // addPage is called in Sections order, so grids[page] is the grid of the tab at index page.
    QGridLayout *grids[std::size(Sections)];
    for (size_t page = 0; page < std::size(Sections); ++page)
        grids[page] = addPage(QString::fromUtf8(Sections[page].caption), Sections[page].pageName);

    // 系统维护: the order in which a new account set is set up.
    {
        // Buttons take the even columns and arrows the odd ones, giving four buttons on one row
        // linked left to right.
        QGridLayout *grid = grids[SystemPage];
        addCommand(grid, command("btnSystemSettings"), 0, 0);
        addArrow(grid, 0, 1);
        addCommand(grid, command("btnOperators"), 0, 2);
        addArrow(grid, 0, 3);
        addCommand(grid, command("btnNumberingRule"), 0, 4);
        addArrow(grid, 0, 5);
        addCommand(grid, command("btnMiscSettings"), 0, 6);
    }
    // 业务管理: new records go into their lists, the lists feed the note, the note its list.
    {
        QGridLayout *grid = grids[BusinessPage];
        const char *newRecords[] = {"btnNewPartner", "btnNewProduct", "btnNewEmployee"};
        const char *lists[] = {"btnPartners", "btnProducts", "btnEmployees"};
        for (int row = 0; row < 3; ++row) {
            addCommand(grid, command(newRecords[row]), row, 0);
            addArrow(grid, row, 1);
            addCommand(grid, command(lists[row]), row, 2);
            // The angle is (row - 1) * -30. Row 0 turns 30 degrees clockwise (down-right), row 1
            // stays level, and row 2 turns 30 degrees back (up-right), so the three arrows meet at
            // the note button spanning rows 0 to 2.
            addArrow(grid, row, 3, 1, (row - 1) * -FanAngle);
        }
        // Spanning all three rows places the new-note button, its arrow and the note list level
        // with the middle row.
        addCommand(grid, command("btnNewNote"), 0, 4, 3);
        addArrow(grid, 0, 5, 3);
        addCommand(grid, command("btnNotes"), 0, 6, 3);
    }
    // The other pages fan out from what they work on: the notes, reconciled line by line or
    // note by note; the sales, summed by period and by whom (and, for lines, by product).
    const auto fanOut = [this](QGridLayout *grid, const char *icon, const QString &caption,
                               std::initializer_list<const char *> upper,
                               std::initializer_list<const char *> lower) {
        // The source picture spans both rows, so the upper arrow turned up and the lower arrow
        // turned down both start from it.
        addPicture(grid, icon, caption, 0, 0, 2);
        int row = 0;
        // Upper names fill row 0 and lower names row 1, each from column 2 rightwards. For
        // example, the overall page puts day, month and year in columns 2 to 4 of row 0, and
        // customer and handler in columns 2 and 3 of row 1.
        for (const auto &names : {upper, lower}) {
            addArrow(grid, row, 1, 1, row == 0 ? -FanAngle : FanAngle);
            int column = 2;
            for (const char *name : names)
                addCommand(grid, command(name), row, column++);
            ++row;
        }
    };
    // With one command per row, the reconciliation chart is one picture with two arrows to two
    // buttons.
    fanOut(grids[ReconciliationPage], "folder-documents", QStringLiteral("送货单"), {"btnLineReconciliation"},
           {"btnNoteReconciliation"});
    fanOut(grids[OverallStatisticsPage], "kchart", QStringLiteral("销售整体情况"),
           {"btnOverallByDay", "btnOverallByMonth", "btnOverallByYear"},
           {"btnOverallByCustomer", "btnOverallByHandler"});
    fanOut(grids[DetailStatisticsPage], "application-vnd.oasis.opendocument.chart",
           QStringLiteral("销售明细情况"), {"btnDetailByDay", "btnDetailByMonth", "btnDetailByYear"},
           {"btnDetailByCustomer", "btnDetailByHandler", "btnDetailByProduct"});

    // The sections column keeps its own width; the pages take all extra width through stretch 1.
    auto *body = new QHBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(makeSections());
    body->addWidget(m_pages, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The banner sits on top with no margins, and the body below it takes all extra height.
    layout->addWidget(makeBanner());
    layout->addLayout(body, 1);

    // A tab click also goes through activatePage. Its setCurrentIndex is then called with the
    // index already current, which emits nothing, so the call does not repeat.
    connect(m_pages, &QTabWidget::currentChanged, this, &GraphicMenu::activatePage);
}

// The banner fills its background with the palette's Base colour instead of Window, setting it
// apart from the window below. The version label stays empty until formShown.
QWidget *GraphicMenu::makeBanner() {
    auto *banner = new QWidget(this);
    banner->setObjectName(QStringLiteral("pnl1"));
    banner->setAutoFillBackground(true);
    QPalette p = banner->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    banner->setPalette(p);

    auto *picture = new QLabel(banner);
    picture->setObjectName(QStringLiteral("img1"));
    // Asking for 64 by 64 at the widget's device pixel ratio keeps the picture sharp on
    // high-density screens.
    picture->setPixmap(::picture("x-office-document").pixmap(QSize(64, 64), devicePixelRatioF()));
    auto *title = new QLabel(ProductName, banner);
    title->setObjectName(QStringLiteral("lbl1"));
    QFont big = title->font();
    big.setBold(true);
    big.setPixelSize(26);
    title->setFont(big);
    auto *version = new QLabel(banner);
    version->setObjectName(QStringLiteral("Label1"));
    auto *tagline = new QLabel(QStringLiteral("送货单 · 客户 · 商品 · 员工 · 对账 · 统计"), banner);
    tagline->setObjectName(QStringLiteral("lbl2"));
    tagline->setStyleSheet(QStringLiteral("color: #5a5a5a;"));

    auto *titles = new QGridLayout;
    titles->addWidget(title, 0, 0);
    titles->addWidget(version, 0, 1, Qt::AlignBottom | Qt::AlignLeft);
    titles->addWidget(tagline, 1, 0, 1, 2);
    // Column 2 is empty and takes the stretch, keeping the title and version pressed to the left.
    titles->setColumnStretch(2, 1);
    auto *layout = new QHBoxLayout(banner);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->addWidget(picture);
    layout->addSpacing(8);
    layout->addLayout(titles, 1);
    return banner;
}

// Creates one panel per section in SectionOrder, so the detail panel sits above the overall panel
// although its page comes later. Each panel is stored at its page index, not at its position in
// the column.
QWidget *GraphicMenu::makeSections() {
    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("pnl2"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // Filled with nulls first so m_sections[page] can be assigned in SectionOrder's order; its
    // size of five is also the bound activatePage checks.
    m_sections.fill(nullptr, int(std::size(Sections)));
    for (const int page : SectionOrder) {
        const Section &section = Sections[page];
        auto *panel = new QPushButton(QStringLiteral("◆ ") + QString::fromUtf8(section.caption), column);
        panel->setObjectName(QLatin1String(section.panelName));
        panel->setAutoDefault(false);
        // No focus and no auto-default keep the panels from taking keyboard focus or the Enter
        // key.
        panel->setFocusPolicy(Qt::NoFocus);
        panel->setMinimumHeight(40);
        panel->setMinimumWidth(130);
        QFont bold = panel->font();
        bold.setBold(true);
        panel->setFont(bold);
        paintSection(panel, false);
        // The lambda captures the page index, not the loop position, so a click opens the page
        // with the same caption.
        connect(panel, &QPushButton::clicked, this, [this, page] { activatePage(page); });
        layout->addWidget(panel);
        m_sections[page] = panel;
    }
    layout->addStretch();
    return column;
}

// Columns 0 and 2 stretch equally, so the chart is centred across. Rows 0 and 2 stretch 1 to 2, so
// it sits above the vertical centre: of 300 spare pixels, 100 go above and 200 below.
QGridLayout *GraphicMenu::addPage(const QString &caption, const char *name) {
    auto *page = new QWidget(m_pages);
    page->setObjectName(QLatin1String(name));
    auto *outer = new QGridLayout(page);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(18);
    // The flow chart sits in the middle of the page, whatever its size.
    outer->addLayout(grid, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 2);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
    m_pages->addTab(page, caption);
    return grid;
}

QToolButton *GraphicMenu::addCommand(QGridLayout *grid, const MenuCommand &command, int row, int column,
                                     int rowSpan) {
    // grid->parentWidget() is the page, because addPage nests the grid in the page's outer layout
    // before returning it.
    auto *button = new QToolButton(grid->parentWidget());
    button->setObjectName(QLatin1String(command.name));
    button->setText(QString::fromUtf8(command.caption));
    button->setIcon(picture(command.icon));
    button->setIconSize(QSize(IconSize, IconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setMinimumWidth(110);
    button->setCursor(Qt::PointingHandCursor);
    // The lambda keeps a reference to the table entry, which holds only because the command refers
    // into the static Commands array.
    connect(button, &QToolButton::clicked, this, [this, &command] { run(command); });
    grid->addWidget(button, row, column, rowSpan, 1, Qt::AlignCenter);
    return button;
}

// A picture that cannot be clicked, with a grey caption under it, used as the source of a fan-out.
void GraphicMenu::addPicture(QGridLayout *grid, const char *icon, const QString &caption, int row, int column,
                             int rowSpan) {
    auto *box = new QWidget(grid->parentWidget());
    auto *image = new QLabel(box);
    image->setPixmap(picture(icon).pixmap(QSize(64, 64), devicePixelRatioF()));
    image->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(caption, box);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: #5a5a5a;"));
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(image);
    layout->addWidget(text);
    grid->addWidget(box, row, column, rowSpan, 1, Qt::AlignCenter);
}

void GraphicMenu::addArrow(QGridLayout *grid, int row, int column, int rowSpan, qreal angle) {
    auto *arrow = new QLabel(grid->parentWidget());
    // The theme's arrow points up and to the left.
    QPixmap pixmap =
        picture("gnumeric-object-arrow").pixmap(QSize(ArrowSize, ArrowSize), devicePixelRatioF());
    const qreal ratio = pixmap.devicePixelRatio();
    // 135 turns the theme's up-left arrow to point right; for example, angle 30 gives 165 degrees,
    // an arrow pointing down-right.
    pixmap = pixmap.transformed(QTransform().rotate(135 + angle), Qt::SmoothTransformation);
    // The ratio is set again on the turned pixmap so it is drawn at logical size on high-density
    // screens.
    pixmap.setDevicePixelRatio(ratio);
    arrow->setPixmap(pixmap);
    arrow->setAlignment(Qt::AlignCenter);
    grid->addWidget(arrow, row, column, rowSpan, 1, Qt::AlignCenter);
}

void GraphicMenu::initialize() {
    FormBase::initialize();
    m_settingsName = QStringLiteral("TxcdSname");
}

// Makes this form's tab unclosable in the host when there is one, opens the business page, and
// fills the banner's version label left empty in makeBanner.
void GraphicMenu::formShown() {
    FormBase::formShown();
    if (FormHost *formHost = host())
        formHost->setTabClosable(tabName(), false);
    // Every showing starts on the business page, whatever tab was current before.
    activatePage(BusinessPage);
    findChild<QLabel *>(QStringLiteral("Label1"))->setText(QStringLiteral("V") + appPaths().version);
}

// Indexes outside m_sections are ignored, including the -1 that currentChanged reports when no tab
// is current.
void GraphicMenu::activatePage(int page) {
    if (page < 0 || page >= m_sections.size())
        return;
    m_pages->setCurrentIndex(page);
    const QString caption = m_pages->tabText(page);
    // A panel is highlighted when its text ("◆ " plus its caption) contains the tab caption. No
    // section caption contains another, so exactly one panel lights up.
    for (QPushButton *panel : std::as_const(m_sections))
        paintSection(panel, panel->text().contains(caption));
}

void GraphicMenu::closeEvent(QCloseEvent *event) {
    event->ignore();
}

// The permission is tested and its display name fetched for every opening, though only the refusal
// messages use the name.
void GraphicMenu::run(const MenuCommand &command) {
    const QString caption = QString::fromUtf8(command.caption);
    const QString className = QLatin1String(command.className);
    const bool allowed =
        command.permission == NoPermissionTest || currentOperator().hasPermission(command.permission);
    const QString permissionName = Permissions::name(command.permission);

    switch (command.opening) {
    case MenuCommand::Dialog: {
        if (!allowed) {
            showInfo(QStringLiteral("此操作需要：“") + permissionName + QStringLiteral("”权限"));
            return;
        }
        // The unique_ptr owns the dialog, which is destroyed when run returns. A null result means
        // the class is not registered, and the operator is told it is not built.
        std::unique_ptr<FormBase> dialog(FormRegistry::create(className, this));
        if (!dialog) {
            showNotBuilt(caption);
            return;
        }
        // Only the numbering-rule dialog gets a heading text and rule key, set as properties
        // before it is shown.
        if (className == QLatin1String("NumberingRuleDialog")) {
            dialog->setProperty("HeadingText", QStringLiteral("送货单编号规则设置"));
            dialog->setProperty("RuleKey", QStringLiteral("shdzbst"));
        }
        dialog->setOpenerHandle(handle());
        dialog->showModalForm();
        return;
    }
    case MenuCommand::RecordForm: {
        if (!allowed) {
            showInfo(QStringLiteral("当前用户没有“") + permissionName + QStringLiteral("”权限！"));
            return;
        }
        std::unique_ptr<FormBase> form(FormRegistry::create(className, this));
        if (!form) {
            showNotBuilt(caption);
            return;
        }
        // A new record: Add mode, an empty record key, no category code, and the root category
        // path "所有\".
        form->setDisplayMode(FormBase::DisplayMode::Add);
        form->setRecordKey(QString());
        form->setOpenerHandle(handle());
        form->setProperty("CategoryCode", QString());
        form->setProperty("CategoryPath", QStringLiteral("所有\\"));
        form->showModalForm();
        return;
    }
    case MenuCommand::NoteEntry:
        if (!allowed) {
            showInfo(QStringLiteral("当前用户没有“") + permissionName + QStringLiteral("”权限！"));
            return;
        }
        // The note entry opens through openEntryForm with its settings name; openEntryForm decides
        // between modal and tab.
        openEntryForm(this, className, QStringLiteral("ShdXxSname"), FormBase::DisplayMode::Add, QString(),
                      caption);
        return;
    case MenuCommand::ChildWindow:
        // Without a host, nothing opens and nothing is said.
        if (FormHost *formHost = host()) {
            // The main window tests the permission and tells a refusal; a window that is not built
            // yet is told here.
            if (!formHost->createMdiChild(className, command.permission) && allowed &&
                !FormRegistry::contains(className))
                showNotBuilt(caption);
        }
        return;
    }
}
