/*
 * Gives the condition panel's relations and statuses their display texts, builds a category choice
 * from a category tree, and checks a set of conditions before a statistic runs. The checks work on
 * a trimmed copy, so the caller's values stay as typed, and a group is checked only while it is
 * shown and ticked.
 */
#include "StatisticsConditions.h"

#include "CategoryTree.h"

namespace {

// The order of the texts follows the enumerators of TextRelation: a text's index is the relation's
// underlying value, so relationText and relationFromText convert by position, and reordering
// either side breaks both.
const QStringList RelationTexts{QStringLiteral("包含"), QStringLiteral("不包含"), QStringLiteral("等于"),
                                QStringLiteral("不等于")};

} // namespace

QString relationText(TextRelation relation) {
    // QList::value gives an empty string for an index outside the list.
    return RelationTexts.value(int(relation));
}

std::optional<TextRelation> relationFromText(const QString &text) {
    // An unknown text gives -1 and so no relation; "等于" sits at index 2 and gives
    // TextRelation::Equal.
    const qsizetype i = RelationTexts.indexOf(text);
    if (i < 0)
        return std::nullopt;
    return TextRelation(i);
}

QStringList relationTexts() {
    return RelationTexts;
}

QString statusText(SettlementStatus status) {
    return status == SettlementStatus::Settled ? QStringLiteral("已结清") : QStringLiteral("未结清");
}

QString statusText(AuditStatus status) {
    return status == AuditStatus::Audited ? QStringLiteral("已审核") : QStringLiteral("未审核");
}

std::optional<CategoryChoice> CategoryChoice::of(const CategoryTree &tree, const QString &code,
                                                 bool includeSubcategories) {
    if (code.isEmpty() || !tree.contains(code))
        return std::nullopt;
    return CategoryChoice{code, tree.path(code), tree.subtree(code), includeSubcategories};
}

QString CategoryChoice::rootRefusal() {
    return QStringLiteral(
        "所选择分类为：(所有) ，请选择一个有效的分类，在为所有分类时，则无须选择按分类查看！");
}

StatisticsConditions StatisticsConditions::trimmed() const {
    StatisticsConditions c = *this;
    c.customer.name = c.customer.name.trimmed();
    c.handler.name = c.handler.name.trimmed();
    c.product.name = c.product.name.trimmed();
    c.product.model = c.product.model.trimmed();
    return c;
}

QString StatisticsConditions::firstRefusal() const {
    const StatisticsConditions c = trimmed();
    // An invalid date on either side counts as a wrong period, as does a start after the end;
    // equal dates pass.
    if (!c.from.isValid() || !c.to.isValid() || c.from > c.to)
        return QStringLiteral("统计时间段中止日应该大于等于起日！");
    if (c.customerActive()) {
        if (!c.customer.byCategory && c.customer.name.isEmpty())
            return QStringLiteral("选择了按客户名称统计，则客户名称不能为空！");
        if (c.customer.byCategory && !c.customer.category.isChosen())
            return QStringLiteral("选择了按客户分类统计，则必须指定客户分类！");
    }
    if (c.handlerActive()) {
        if (!c.handler.byCategory && c.handler.name.isEmpty())
            return QStringLiteral("选择了按经手人名统计，则经手人姓名不能为空！");
        if (c.handler.byCategory && !c.handler.category.isChosen())
            return QStringLiteral("选择了按经手人分类统计，则必须指定经手人分类！");
    }
    if (c.productActive()) {
        // The product name is asked for even when only the model is ticked.
        if (!c.product.byCategory && c.product.name.isEmpty())
            return QStringLiteral("选择了按商品名统计，则商品名不能为空！");
        if (c.product.byCategory && !c.product.category.isChosen())
            return QStringLiteral("选择了按商品分类统计，则必须指定商品分类！");
    }
    return {};
}
