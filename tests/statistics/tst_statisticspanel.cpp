// The condition panel as the operator drives it: what its controls gather, which controls the
// enabling rules leave usable, and the pickers of names and categories.
#include "FixedClock.h"
#include "FormBase.h"
#include "FormRegistry.h"
#include "ScriptedDialogService.h"
#include "StatisticsConditionPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// Registered as a metatype so that QTest::addColumn and QFETCH can carry whole expected condition
// sets as a data column.
Q_DECLARE_METATYPE(StatisticsConditions)

namespace {

// Plays the operator: "name=value" steps on the controls by object name, in order. Boxes,
// tick boxes and radios take 1 or 0, lists the text of an item, fields their text, dates
// yyyy-MM-dd; "!trim" trims the typed texts as "生成报表" does.
void play(StatisticsConditionPanel &panel, const QString &script) {
    // SkipEmptyParts makes an empty script play nothing, which the "untouched" and "all off" rows
    // rely on, and lets a script end with ';'.
    for (const QString &step : script.split(u';', Qt::SkipEmptyParts)) {
        if (step == "!trim") {
            panel.trimTexts();
            continue;
        }
        // The name is what comes before the first '=' and the value is all that follows it, so a
        // value may hold '=' itself; a step without '=' gets an empty value.
        const QString name = step.section(u'=', 0, 0);
        const QString value = step.section(u'=', 1);
        QWidget *w = panel.findChild<QWidget *>(name);
        // Inside this helper a failed QVERIFY2 ends play and records the failure, and the calling
        // test function goes on from there.
        QVERIFY2(w, qPrintable("no control " + name));
        // Group boxes are not QAbstractButton, so they get their own branch; tick boxes, radios
        // and tool buttons share the button branch. A widget of any other type is left untouched
        // without a message.
        if (auto *box = qobject_cast<QGroupBox *>(w))
            box->setChecked(value == "1");
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->setChecked(value == "1");
        else if (auto *date = qobject_cast<QDateEdit *>(w))
            date->setDate(QDate::fromString(value, Qt::ISODate));
        else if (auto *list = qobject_cast<QComboBox *>(w)) {
            // A misspelt item fails the test here instead of setting index -1 and leaving the list
            // blank.
            QVERIFY2(list->findText(value) >= 0, qPrintable(value + " not in " + name));
            list->setCurrentIndex(list->findText(value));
            // setCurrentIndex from code does not emit textActivated, which Qt sends only for the
            // user's choice, so it is emitted by hand to run the panel's handlers as an operator's
            // pick would.
            emit list->textActivated(value);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setText(value);
    }
}

// The line statement's panels: everything as constructed except the status group.
StatisticsPanels linesPanels() {
    StatisticsPanels p;
    p.statuses = false;
    return p;
}

// The note statement's panels: everything as constructed except the product group.
StatisticsPanels notesPanels() {
    StatisticsPanels p;
    p.product = false;
    return p;
}

// What an untouched panel gathers on Wednesday 9 November 2011: October, nothing else.
StatisticsConditions untouched(const StatisticsPanels &panels) {
    // Default-constructed conditions hold no group or status condition, so only the dates and
    // panels need setting. October is the month before the clock's 9 November that init fixes.
    StatisticsConditions c;
    c.from = QDate(2011, 10, 1);
    c.to = QDate(2011, 10, 31);
    c.panels = panels;
    return c;
}

// The controls of the groups, to see which the enabling rules leave usable.
const QStringList Watched{"CbbSettlement",
                          "CbbAudit",
                          "RbCustomerName",
                          "CbbCustomerRelation",
                          "EdtCustomerName",
                          "BtnCustomerName",
                          "RbCustomerCategory",
                          "CbbCustomerCategoryRelation",
                          "EdtCustomerCategory",
                          "BtnCustomerCategory",
                          "ChkCustomerSubcategories",
                          "RbProduct",
                          "BtnProduct",
                          "ChkProductName",
                          "CbbProductNameRelation",
                          "EdtProductName",
                          "ChkProductModel",
                          "CbbProductModelRelation",
                          "EdtProductModel",
                          "RbProductCategory",
                          "CbbProductCategoryRelation",
                          "EdtProductCategory",
                          "BtnProductCategory",
                          "ChkProductSubcategories"};

// A chooser that picks `record` as soon as it shows, and remembers what its opener asked for.
class PickingChooser final : public FormBase {
public:
    // The chooser writes through `asked` when it shows, so the map it points to must outlive the
    // pick; in the tests it is a local of the test function.
    PickingChooser(const QVariantMap &record, QVariantMap *asked, QWidget *parent)
        : FormBase(parent), m_record(record), m_asked(asked) {}

protected:
    // Records what the opener set on the form before showing it: the CategoryTable and
    // CategoryCode properties and whether it opened in selection mode. It then selects the record.
    void formShown() override {
        FormBase::formShown();
        *m_asked = {{"CategoryTable", property("CategoryTable")},
                    {"CategoryCode", property("CategoryCode")},
                    {"selection", isSelectionMode()}};
        setSelectedRecord(m_record);
        // A zero-delay timer runs accept from the event loop once showing has finished, not in the
        // middle of formShown.
        QTimer::singleShot(0, this, &QDialog::accept);
    }

private:
    // Returned as the picked row; its keys are the fields the opener reads.
    QVariantMap m_record;
    // Not owned; overwritten on every show, so after several picks it holds only the last opener's
    // request.
    QVariantMap *m_asked;
};

} // namespace

class TestStatisticsPanel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gathers_data();
    void gathers();
    void enabling_data();
    void enabling();
    void hiddenGroupsTakeNoPart();
    void picksNames();
    void picksCategories();

private:
    // Recreated in init for each test function, so every test sees 9 November 2011 at 10:00.
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<ScriptedDialogService> m_dialogs;
};

void TestStatisticsPanel::init() {
    m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2011, 11, 9), QTime(10, 0)));
    m_dialogs = std::make_unique<ScriptedDialogService>();
}

// picksNames and picksCategories register factories that capture references to their locals
// (`asked`, `record`). Removing the factories here keeps later tests from building a chooser on
// those dead references.
void TestStatisticsPanel::cleanup() {
    for (const char *name : {"CategoryChooser", "PartnerList", "EmployeeList", "ProductList"})
        FormRegistry::remove(name);
    m_dialogs.reset();
    m_clock.reset();
}

void TestStatisticsPanel::gathers_data() {
    QTest::addColumn<StatisticsPanels>("panels");
    QTest::addColumn<QString>("script");
    QTest::addColumn<StatisticsConditions>("expected");

    // Panels as constructed, with every group shown.
    const StatisticsPanels all;
    QTest::newRow("untouched") << all << "" << untouched(all);

    StatisticsConditions c = untouched(all);
    // 9 November 2011 is a Wednesday, so its Sunday-to-Saturday week is 6 to 12 November. The week
    // before runs from Sunday 30 October to Saturday 5 November.
    c.from = QDate(2011, 10, 30);
    c.to = QDate(2011, 11, 5);
    QTest::newRow("前1周 runs Sunday to Saturday") << all << "CbbPeriod=前1周" << c;

    c = untouched(all);
    // The panel gathers the dates as typed; a start after the end is neither swapped nor refused.
    c.from = QDate(2011, 11, 9);
    c.to = QDate(2011, 11, 8);
    QTest::newRow("dates typed, even the wrong way round")
        << all << "DtpQiRi=2011-11-09;DtpZhiRi=2011-11-08" << c;

    c = untouched(notesPanels());
    // ChkAudit alone gives Audited, so the audit list's first item stands for audited. The
    // settlement list has to be moved to 未结清 to give Unsettled.
    c.settlement = SettlementStatus::Unsettled;
    c.audit = AuditStatus::Audited;
    QTest::newRow("statuses ticked") << notesPanels() << "ChkSettlement=1;CbbSettlement=未结清;ChkAudit=1"
                                     << c;

    // The settlement list changes without its tick box, and the audit box is ticked and then
    // cleared; neither leaves a status behind.
    c = untouched(notesPanels());
    QTest::newRow("a list without its tick box is no condition")
        << notesPanels() << "CbbSettlement=未结清;ChkAudit=1;ChkAudit=0" << c;

    c = untouched(linesPanels());
    c.customer.enabled = true;
    c.customer.relation = TextRelation::Contains;
    // "!trim" removes the spaces typed around the name. The '%' is kept as part of the name and is
    // not read as a pattern.
    c.customer.name = "10%";
    QTest::newRow("customer contains, trimmed")
        << linesPanels() << "GrpCustomer=1;CbbCustomerRelation=包含;EdtCustomerName=  10% ;!trim" << c;

    c = untouched(linesPanels());
    c.handler.enabled = true;
    c.handler.relation = TextRelation::NotEqual;
    c.handler.name = "O'Brien";
    QTest::newRow("handler not equal")
        << linesPanels() << "GrpHandler=1;CbbHandlerRelation=不等于;EdtHandlerName=O'Brien" << c;

    // Choosing by category keeps the name typed earlier and the subcategory tick, while the
    // category itself stays empty because nothing was picked.
    c = untouched(linesPanels());
    c.customer.enabled = true;
    c.customer.byCategory = true;
    c.customer.name = "甲公司";
    c.customer.category.includeSubcategories = true;
    QTest::newRow("customer by category, none picked yet")
        << linesPanels()
        << "GrpCustomer=1;EdtCustomerName=甲公司;RbCustomerCategory=1;ChkCustomerSubcategories=1" << c;

    c = untouched(linesPanels());
    c.product.enabled = true;
    c.product.byName = true;
    c.product.nameRelation = TextRelation::NotContains;
    // "A_1" is kept as typed. " M3" loses its leading space to the trim, and modelRelation stays
    // at its default because no relation was chosen for it.
    c.product.name = "A_1";
    c.product.byModel = true;
    c.product.model = "M3";
    QTest::newRow("product name and model")
        << linesPanels()
        << "GrpProduct=1;ChkProductName=1;CbbProductNameRelation=不包含;EdtProductName=A_1;"
           "ChkProductModel=1;EdtProductModel= M3;!trim"
        << c;

    c = untouched(linesPanels());
    c.product.enabled = true;
    // Text typed with its tick box off is still gathered, but byModel stays false.
    c.product.model = "M3";
    QTest::newRow("model typed, tick boxes off") << linesPanels() << "GrpProduct=1;EdtProductModel=M3" << c;
}

void TestStatisticsPanel::gathers() {
    QFETCH(StatisticsPanels, panels);
    QFETCH(QString, script);
    QFETCH(StatisticsConditions, expected);

    StatisticsConditionPanel panel;
    panel.setPanels(panels);
    // Fills the dates from the quick-period list's current item before the script runs. That gives
    // October with the fixed clock; typed dates or a chosen period then overwrite it.
    panel.applyQuickPeriod();
    play(panel, script);
    const StatisticsConditions actual = panel.conditions();
    // The parts are compared one by one first so that a failure shows which part differs. The
    // final whole comparison also covers the statuses and panels.
    QCOMPARE(actual.from, expected.from);
    QCOMPARE(actual.to, expected.to);
    QVERIFY(actual.customer == expected.customer);
    QVERIFY(actual.handler == expected.handler);
    QVERIFY(actual.product == expected.product);
    QVERIFY(actual == expected);
}

void TestStatisticsPanel::enabling_data() {
    QTest::addColumn<QString>("script");
    // Must list names in Watched order, because the test builds its result in that order and
    // compares the joined strings.
    QTest::addColumn<QStringList>("enabled");

    QTest::newRow("all off") << "" << QStringList{};
    QTest::newRow("a status list with its tick box") << "ChkSettlement=1" << QStringList{"CbbSettlement"};
    // With the group on, the name radio is the default choice. The category radio stays usable so
    // the operator can switch, but the category's own controls do not.
    QTest::newRow("customer by name")
        << "GrpCustomer=1"
        << QStringList{"RbCustomerName", "CbbCustomerRelation", "EdtCustomerName", "BtnCustomerName",
                       "RbCustomerCategory"};
    QTest::newRow("customer by category")
        << "GrpCustomer=1;RbCustomerCategory=1"
        << QStringList{"RbCustomerName", "RbCustomerCategory", "EdtCustomerCategory", "BtnCustomerCategory",
                       "ChkCustomerSubcategories"};
    // Turning the group off disables everything in it, the radios and the chosen category controls
    // included.
    QTest::newRow("customer by category, then off")
        << "GrpCustomer=1;RbCustomerCategory=1;GrpCustomer=0" << QStringList{};
    // The relation list and text field of a product name or model stay disabled until their tick
    // box is ticked.
    QTest::newRow("product, nothing ticked")
        << "GrpProduct=1"
        << QStringList{"RbProduct", "BtnProduct", "ChkProductName", "ChkProductModel", "RbProductCategory"};
    QTest::newRow("product with 品名")
        << "GrpProduct=1;ChkProductName=1"
        << QStringList{"RbProduct",      "BtnProduct",      "ChkProductName",   "CbbProductNameRelation",
                       "EdtProductName", "ChkProductModel", "RbProductCategory"};
    // Choosing by category disables the name controls even though ChkProductName stays ticked.
    QTest::newRow("product category, 品名 still ticked")
        << "GrpProduct=1;ChkProductName=1;RbProductCategory=1"
        << QStringList{"RbProduct", "RbProductCategory", "EdtProductCategory", "BtnProductCategory",
                       "ChkProductSubcategories"};
}

void TestStatisticsPanel::enabling() {
    QFETCH(QString, script);
    QFETCH(QStringList, enabled);

    // No setPanels call here, so all groups take part.
    StatisticsConditionPanel panel;
    play(panel, script);
    QStringList actual;
    for (const QString &name : Watched) {
        QWidget *w = panel.findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable("no control " + name));
        if (w->isEnabled())
            actual << name;
    }
    // Joining the names turns a mismatch into two readable lines instead of a list diff.
    QCOMPARE(actual.join(' '), enabled.join(' '));
}

void TestStatisticsPanel::hiddenGroupsTakeNoPart() {
    // The note statement hides the product group, the line statement the statuses: what was
    // typed there before never reaches the conditions' active groups.
    StatisticsConditionPanel panel;
    // Fills both the product group and the status tick, so that each panel choice has something to
    // leave out.
    play(panel, "GrpProduct=1;ChkProductName=1;EdtProductName=螺丝;ChkSettlement=1");
    // The product name typed earlier stays in its controls; only the active groups change, as the
    // switch back below shows.
    panel.setPanels(notesPanels());
    QVERIFY(!panel.conditions().productActive());
    QVERIFY(panel.conditions().settlement.has_value());
    panel.setPanels(linesPanels());
    QVERIFY(panel.conditions().productActive());
    QVERIFY(!panel.conditions().settlement.has_value());
    // The panel is never shown, so isVisible would be false for every child. isVisibleTo checks
    // only the visibility flags between the control and the panel.
    QVERIFY(!panel.findChild<QWidget *>("GrpStatuses")->isVisibleTo(&panel));
    QVERIFY(panel.findChild<QWidget *>("GrpProduct")->isVisibleTo(&panel));
}

void TestStatisticsPanel::picksNames() {
    QVariantMap asked;
    // Each factory copies its own record but shares `asked`, so `asked` always holds the request
    // of the last chooser opened.
    const auto choose = [&asked](const QString &list, const QVariantMap &record) {
        FormRegistry::add(
            list, [record, &asked](QWidget *parent) { return new PickingChooser(record, &asked, parent); });
    };
    choose("PartnerList", {{"dwmc", "乙公司"}});
    choose("EmployeeList", {{"ygxm", "李四"}});
    choose("ProductList", {{"spmc", "螺丝"}, {"xhgg", "M3"}});

    StatisticsConditionPanel panel;
    // The name relation is set to 包含 and the model tick cleared so the product pick below can be
    // seen overriding them.
    play(panel, "GrpCustomer=1;GrpHandler=1;GrpProduct=1;CbbProductNameRelation=包含;ChkProductModel=0");
    panel.findChild<QToolButton *>("BtnCustomerName")->click();
    // The customer button opens the partner list in selection mode.
    QCOMPARE(asked.value("selection").toBool(), true);
    panel.findChild<QToolButton *>("BtnHandlerName")->click();
    panel.findChild<QToolButton *>("BtnProduct")->click();

    const StatisticsConditions c = panel.conditions();
    QCOMPARE(c.customer.name, QString("乙公司"));
    QCOMPARE(c.handler.name, QString("李四"));
    // A product ticks both and compares both for equality.
    QVERIFY(c.product.byName && c.product.byModel);
    QCOMPARE(c.product.nameRelation, TextRelation::Equal);
    QCOMPARE(c.product.modelRelation, TextRelation::Equal);
    QCOMPARE(c.product.name, QString("螺丝"));
    QCOMPARE(c.product.model, QString("M3"));
    // The pick ticks the model box again, and that enables its field.
    QVERIFY(panel.findChild<QLineEdit *>("EdtProductModel")->isEnabled());
}

void TestStatisticsPanel::picksCategories() {
    QVariantMap asked;
    QVariantMap record;
    // `record` is captured by reference, so each click returns whatever the test has just assigned
    // to it.
    FormRegistry::add("CategoryChooser", [&record, &asked](QWidget *parent) {
        return new PickingChooser(record, &asked, parent);
    });
    StatisticsConditionPanel panel;
    play(panel,
         "GrpCustomer=1;RbCustomerCategory=1;GrpProduct=1;RbProductCategory=1;ChkProductSubcategories=1");

    // The root stands for every category: refused, nothing changes.
    record = {{"lbbh", ""}, {"lbpath", "(所有)"}, {"lbbhs", QStringList{"01", "0101"}}};
    panel.findChild<QToolButton *>("BtnCustomerCategory")->click();
    // The customer button names the customer category table to the chooser; the product button
    // below names its own.
    QCOMPARE(asked.value("CategoryTable").toString(), QString("wldwfl"));
    // The refusal goes through the dialog service as the only message so far, and the customer
    // category stays unchosen.
    QCOMPARE(m_dialogs->texts(), QStringList{CategoryChoice::rootRefusal()});
    QVERIFY(!panel.conditions().customer.category.isChosen());

    record = {{"lbbh", "01"}, {"lbpath", "(所有)\\华东"}, {"lbbhs", QStringList{"01", "0101"}}};
    panel.findChild<QToolButton *>("BtnCustomerCategory")->click();
    record = {{"lbbh", "P1"}, {"lbpath", "(所有)\\五金"}, {"lbbhs", QStringList{"P1"}}};
    panel.findChild<QToolButton *>("BtnProductCategory")->click();
    QCOMPARE(asked.value("CategoryTable").toString(), QString("spfl"));

    StatisticsConditions c = panel.conditions();
    // The code, path and code list come from lbbh, lbpath and lbbhs. The subcategory flag comes
    // from the panel's tick box: never ticked for the customer, ticked in the script for the
    // product.
    QCOMPARE(c.customer.category, (CategoryChoice{"01", "(所有)\\华东", {"01", "0101"}, false}));
    QCOMPARE(c.product.category, (CategoryChoice{"P1", "(所有)\\五金", {"P1"}, true}));
    QCOMPARE(panel.findChild<QLineEdit *>("EdtCustomerCategory")->text(), QString("(所有)\\华东"));

    // The next pick starts on the category chosen; a cancelled one keeps it.
    record = {};
    // The chooser still accepts, but with an empty record. It opens on the code chosen before, and
    // the chosen category survives.
    panel.findChild<QToolButton *>("BtnCustomerCategory")->click();
    QCOMPARE(asked.value("CategoryCode").toString(), QString("01"));
    QCOMPARE(panel.conditions().customer.category.code, QString("01"));
    // Still the one refusal message from earlier, so the empty pick raised none.
    QCOMPARE(m_dialogs->texts().size(), 1);
}

QTEST_MAIN(TestStatisticsPanel)
#include "tst_statisticspanel.moc"
