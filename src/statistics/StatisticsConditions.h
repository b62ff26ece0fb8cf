#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class CategoryTree;

// How a typed name is compared with the stored one (the relation lists of the condition panel).
enum class TextRelation { Contains, NotContains, Equal, NotEqual };

// "包含", "不包含", "等于", "不等于", as the lists offer them.
QString relationText(TextRelation relation);
std::optional<TextRelation> relationFromText(const QString &text);
QStringList relationTexts();

// A category picked in the condition panel: its code, the path the operator reads, and the
// codes of the category and every category below it.
struct CategoryChoice {
    QString code; // empty: none picked
    QString path; // "(所有)\华东\上海"
    QStringList codes;
    bool includeSubcategories = false; // the "含子分类" box

    bool isChosen() const { return !code.isEmpty(); }
    // The choice of `code` in `tree`; nothing for the root "(所有)" or a code the tree lacks,
    // since "all categories" is no condition at all (rootRefusal()).
    static std::optional<CategoryChoice> of(const CategoryTree &tree, const QString &code,
                                            bool includeSubcategories);
    static QString rootRefusal();

    friend bool operator==(const CategoryChoice &, const CategoryChoice &) = default;
};

// The customer ("客户信息") or the handler ("经手人") group: a name with a relation, or a
// category.
struct PartyCondition {
    bool enabled = false;    // the group's tick box
    bool byCategory = false; // else by name
    TextRelation relation = TextRelation::Equal;
    QString name;
    CategoryChoice category;

    friend bool operator==(const PartyCondition &, const PartyCondition &) = default;
};

// The product group ("商品资料"): name and/or model, each with its relation, or a category.
struct ProductCondition {
    bool enabled = false;
    bool byCategory = false; // else by product ("商品")
    bool byName = false;     // "品名"
    TextRelation nameRelation = TextRelation::Equal;
    QString name;
    bool byModel = false; // "型号"
    TextRelation modelRelation = TextRelation::Equal;
    QString model;
    CategoryChoice category;

    friend bool operator==(const ProductCondition &, const ProductCondition &) = default;
};

// Which groups of the panel a window shows; a hidden group never takes part.
struct StatisticsPanels {
    bool statuses = true; // "账款状态" and "审核状态"
    bool customer = true;
    bool handler = true;
    bool product = true;

    friend bool operator==(const StatisticsPanels &, const StatisticsPanels &) = default;
};

enum class SettlementStatus { Settled, Unsettled }; // "已结清", "未结清"
enum class AuditStatus { Audited, Unaudited };      // "已审核", "未审核"

QString statusText(SettlementStatus status);
QString statusText(AuditStatus status);

// What the condition panel of a statement or statistic holds, as plain values: the window
// gathers it, the builder (StatisticsConditionBuilder) turns it into SQL, the "统计条件" row and
// the conditions in words.
//
//     StatisticsConditions c;
//     c.from = QDate(2011, 3, 1); c.to = QDate(2011, 3, 31);
//     c.panels.statuses = false;                      // 送货明细对账 hides the status row
//     c.customer = {true, false, TextRelation::Contains, "O'Brien"};
//     if (const QString refusal = c.firstRefusal(); !refusal.isEmpty()) showInfo(refusal);
struct StatisticsConditions {
    QDate from;                                 // 起日
    QDate to;                                   // 止日
    std::optional<SettlementStatus> settlement; // set while "账款状态" is ticked
    std::optional<AuditStatus> audit;           // set while "审核状态" is ticked
    PartyCondition customer;
    PartyCondition handler;
    ProductCondition product;
    StatisticsPanels panels;

    // Whether a group takes part: shown and ticked.
    bool statusesActive() const { return panels.statuses; }
    bool customerActive() const { return panels.customer && customer.enabled; }
    bool handlerActive() const { return panels.handler && handler.enabled; }
    bool productActive() const { return panels.product && product.enabled; }

    // The same with the typed texts trimmed, as the window trims its fields before the checks.
    StatisticsConditions trimmed() const;
    // The checks before a statistic, in order, on the trimmed texts: the message of the first
    // that fails, or empty when all pass.
    QString firstRefusal() const;

    friend bool operator==(const StatisticsConditions &, const StatisticsConditions &) = default;
};
