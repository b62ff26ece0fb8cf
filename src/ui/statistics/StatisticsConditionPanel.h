#pragma once

#include "QuickPeriod.h"
#include "StatisticsConditions.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The page "查询条件" of the statements and statistics: the period with its quick periods, the
// statuses, the customer, the handler and the product, each group switched on by its tick box,
// and "生成报表". It only gathers: the window takes conditions() and hands them to the domain,
// which checks them and builds the statement.
//
//     panel->setPanels(definition.panels);                  // which groups show
//     panel->setPeriodList(QuickPeriod::List::Statistics, "前1月");
//     panel->applyQuickPeriod();                            // when the window shows
//     connect(panel, &StatisticsConditionPanel::produceRequested, this, [this] {
//         panel->trimTexts();
//         statement.produce(dm, panel->conditions(), layout);
//     });
//
// The ">" of a name opens the customer, employee or product list as a chooser, the ">" of a
// category the category chooser; both through the form registry.
class StatisticsConditionPanel final : public QWidget {
    Q_OBJECT

public:
    explicit StatisticsConditionPanel(QWidget *parent = nullptr);

    // Hidden groups never take part; the product group's place goes to "生成报表".
    void setPanels(const StatisticsPanels &panels);
    const StatisticsPanels &panels() const { return m_panels; }
    // The quick periods offered and the one chosen at first.
    void setPeriodList(QuickPeriod::List list, const QString &defaultName);
    // Sets 起日 and 止日 from the quick period chosen, on today's date.
    void applyQuickPeriod();

    // Removes blanks around every typed text, in the fields themselves.
    void trimTexts();
    // What the controls hold.
    StatisticsConditions conditions() const;

    // The enabling rules of the groups, after any tick or radio change.
    void updateEnabling();

    // The focus on the first control, the quick period.
    void focusFirstField();

    QPushButton *produceButton() const { return m_produceButton; }

signals:
    // "生成报表".
    void produceRequested();

private:
    // The category half of a group: the radio, the path with its ">" and "含子分类", and the
    // category chosen (code, path, the codes below it).
    struct CategoryControls {
        QString table; // wldwfl, ygfl, spfl
        QRadioButton *radio = nullptr;
        QComboBox *relation = nullptr; // shows "等于", never enabled
        QLineEdit *path = nullptr;
        QToolButton *pick = nullptr;
        QCheckBox *subcategories = nullptr;
        CategoryChoice choice;
    };
    // The customer or the handler group.
    struct PartyControls {
        QGroupBox *box = nullptr;
        QRadioButton *nameRadio = nullptr;
        QComboBox *relation = nullptr;
        QLineEdit *name = nullptr;
        QToolButton *pickName = nullptr;
        CategoryControls category;
    };

    QWidget *makePeriod();
    QWidget *makeStatuses();
    QGroupBox *makeParty(PartyControls &c, const char *prefix, const QString &title, const QString &nameText,
                         const QString &categoryText, const QString &listClass, const QString &nameField,
                         const QString &categoryTable);
    QGroupBox *makeProduct();
    void addCategoryRows(QGroupBox *box, QGridLayout *grid, int row, const QString &prefix,
                         const QString &radioText, CategoryControls &c);
    // The category chooser on the group's table; the choice changes only on a valid pick.
    void pickCategory(CategoryControls &c);
    PartyCondition party(const PartyControls &c) const;
    void updatePartyEnabling(PartyControls &c);

    StatisticsPanels m_panels;
    QuickPeriod::List m_periodList = QuickPeriod::List::Statistics;

    QComboBox *m_period;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QWidget *m_statuses;
    QCheckBox *m_settlementCheck;
    QComboBox *m_settlement;
    QCheckBox *m_auditCheck;
    QComboBox *m_audit;
    PartyControls m_customer;
    PartyControls m_handler;

    QGroupBox *m_productBox;
    QRadioButton *m_productRadio;
    QToolButton *m_pickProduct;
    QWidget *m_productInner;
    QCheckBox *m_productNameCheck;
    QComboBox *m_productNameRelation;
    QLineEdit *m_productName;
    QCheckBox *m_productModelCheck;
    QComboBox *m_productModelRelation;
    QLineEdit *m_productModel;
    CategoryControls m_productCategory;

    QLabel *m_voidedLabel;
    QPushButton *m_produceButton;
};
