/*
 * Turns statistic conditions into SQL terms, into a one-row condition record for printouts, and
 * into a sentence in words. noteConditions, lineConditions, conditionRecord and words all trim the
 * conditions first and apply the same active and chosen tests, so the SQL, the record and the
 * words describe the same restrictions. Note terms always carry the date range and yx = 1;
 * statuses, customer and handler are added only when active. Product terms go on the line columns.
 * linesOfMatchingNotes() joins notes to their lines, so that note conditions can restrict a line
 * statistic.
 */
#include "StatisticsConditionBuilder.h"

#include "SearchCondition.h"

#include <QVariant>

namespace {

// An empty alias gives the bare column, as whereClause uses; the alias "z" with ywrq gives z.ywrq.
QString prefixed(const QString &alias, const char *column) {
    const QString name = QLatin1String(column);
    return alias.isEmpty() ? name : alias + u'.' + name;
}

QString textCondition(const QString &field, TextRelation relation, const QString &text) {
    return SearchCondition::build({ColumnType::Text, field, relationText(relation), text, {}}).sql();
}

// The category alone, or with every category below it; the list always holds the category
// itself, whatever the picker gave.
QString categoryCondition(const QString &field, const CategoryChoice &category) {
    if (!category.includeSubcategories)
        return textCondition(field, TextRelation::Equal, category.code);
    // Example: code 01 with codes [0101, 0102] becomes [01, 0101, 0102]. A list that already holds
    // 01 is used as it is, so 01 never appears twice.
    QStringList codes = category.codes;
    if (!codes.contains(category.code))
        codes.prepend(category.code);
    return SearchCondition::inList(field, codes);
}

// A name compared by equality finds its lines through their own index.
bool scansLines(const PartyCondition &party) {
    return party.byCategory || party.relation != TextRelation::Equal;
}

QString partyCondition(const PartyCondition &party, const QString &nameField, const QString &categoryField) {
    return party.byCategory ? categoryCondition(categoryField, party.category)
                            : textCondition(nameField, party.relation, party.name);
}

// The row's fields in order, with the sizes the printouts were designed with; a value longer
// than its field widens it.
class RecordBuilder {
public:
    void addDate(const char *name, const QDate &date) {
        m_fields << FieldDef{QLatin1String(name), FieldKind::Date, 0, 0};
        m_values << (date.isValid() ? QVariant(date) : QVariant());
    }
    void addText(const char *name, int size, const QVariant &value) {
        // An invalid value counts as length 0, so the field keeps its designed size. A
        // 250-character customer name widens WangLaiDanWeiMin from 200 to 250.
        const int length = value.isValid() ? int(value.toString().size()) : 0;
        m_fields << FieldDef{QLatin1String(name), FieldKind::Text, qMax(size, length), 0};
        m_values << value;
    }
    // A yes/no box, as 1 or 0 like every yes/no value of the program.
    void addFlag(const char *name, const QVariant &value) {
        m_fields << FieldDef{QLatin1String(name), FieldKind::Integer, 0, 0};
        m_values << value;
    }
    DataTable table() const {
        // A single row: the record describes the conditions of one statistic.
        DataTable t(m_fields);
        t.appendRow(m_values);
        return t;
    }

private:
    QList<FieldDef> m_fields;
    QVariantList m_values;
};

QVariant flag(bool on) {
    return QVariant(qint64(on ? 1 : 0));
}

QString date(const QDate &d) {
    // No leading zeros: 1 March 2011 gives 2011/3/1.
    return d.toString(QStringLiteral("yyyy/M/d"));
}

QString quoted(const QString &text) {
    return u'“' + text + u'”';
}

QString categoryWords(const QString &subject, const CategoryChoice &category) {
    return quoted(subject) +
           (category.includeSubcategories ? QStringLiteral("包含于") : QStringLiteral("等于")) +
           quoted(category.path);
}

QString partyWords(const PartyCondition &party, const QString &nameSubject, const QString &categorySubject) {
    return party.byCategory ? categoryWords(categorySubject, party.category)
                            : quoted(nameSubject) + relationText(party.relation) + quoted(party.name);
}

} // namespace

QStringList StatisticsConditionBuilder::noteConditions(const StatisticsConditions &conditions,
                                                       const QString &alias) {
    const StatisticsConditions c = conditions.trimmed();
    QStringList terms;
    // The end bound passed is the day after `to`. For 2011/3/1 to 2011/3/31 that is 2011/4/1, so
    // the notes of the last day still take part.
    terms << SearchCondition::dateRange(prefixed(alias, "ywrq"), c.from, c.to.addDays(1));
    // Every note query requires yx = 1, whatever the panel holds.
    terms << prefixed(alias, "yx") + QStringLiteral(" = 1");
    // A status takes part only when the status row is active and a value was chosen; an unset
    // optional restricts nothing.
    if (c.statusesActive() && c.settlement)
        terms << prefixed(alias, "yjq") + (*c.settlement == SettlementStatus::Settled
                                               ? QStringLiteral(" = 1")
                                               : QStringLiteral(" = 0"));
    if (c.statusesActive() && c.audit)
        terms << prefixed(alias, "ysh") +
                     (*c.audit == AuditStatus::Audited ? QStringLiteral(" = 1") : QStringLiteral(" = 0"));
    if (c.customerActive())
        terms << partyCondition(c.customer, prefixed(alias, "wldw"), prefixed(alias, "wldwlbbh"));
    if (c.handlerActive())
        terms << partyCondition(c.handler, prefixed(alias, "jsr"), prefixed(alias, "jsrlbbh"));
    return terms;
}

QStringList StatisticsConditionBuilder::lineConditions(const StatisticsConditions &conditions,
                                                       const QString &alias) {
    const StatisticsConditions c = conditions.trimmed();
    QStringList terms;
    if (!c.productActive())
        return terms;
    const ProductCondition &p = c.product;
    // A category wins: any name or model ticks are ignored once the product is chosen by category.
    if (p.byCategory) {
        terms << categoryCondition(prefixed(alias, "splbbh"), p.category);
        return terms;
    }
    // Name and model each add a term only when ticked; the callers join all terms with and.
    if (p.byName)
        terms << textCondition(prefixed(alias, "spmc"), p.nameRelation, p.name);
    if (p.byModel)
        terms << textCondition(prefixed(alias, "xhgg"), p.modelRelation, p.model);
    return terms;
}

QString StatisticsConditionBuilder::whereClause(const StatisticsConditions &conditions,
                                                StatisticsSource source) {
    // Note terms come first, then the product terms, but only for line statistics.
    QStringList terms = noteConditions(conditions, {});
    if (source == StatisticsSource::Lines)
        terms << lineConditions(conditions, {});
    return QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
}

bool StatisticsConditionBuilder::linesNeedNotesFirst(const StatisticsConditions &conditions) {
    // Example: a customer whose name contains a text, or a customer chosen by category, makes this
    // true, and so does a chosen settlement status. An equal customer name together with an audit
    // status leaves it false.
    return (conditions.customerActive() && scansLines(conditions.customer)) ||
           (conditions.handlerActive() && scansLines(conditions.handler)) ||
           (conditions.statusesActive() && conditions.settlement);
}

QString StatisticsConditionBuilder::linesOfMatchingNotes(const StatisticsConditions &conditions) {
    // z is the note table shdzbst and c its lines in shdcb, joined on lsh. The c.lsh is not null
    // term drops the notes without lines that the left join would keep. The subquery is named t
    // for the outer statement.
    QStringList terms = noteConditions(conditions, QStringLiteral("z"));
    terms << QStringLiteral("c.lsh is not null");
    terms << lineConditions(conditions, QStringLiteral("c"));
    return QStringLiteral(" (select c.* from shdzbst z left join shdcb c on c.lsh = z.lsh where ") +
           terms.join(QStringLiteral(" and ")) + QStringLiteral(") t");
}

DataTable StatisticsConditionBuilder::conditionRecord(const StatisticsConditions &conditions,
                                                      ConditionRecordStyle style) {
    const StatisticsConditions c = conditions.trimmed();
    // The sales style blanks the fields of hidden groups; other styles always fill the status and
    // party fields.
    const bool sales = style == ConditionRecordStyle::Sales;
    const QVariant none;
    RecordBuilder r;
    r.addDate("QiRi", c.from);
    r.addDate("ZhiRi", c.to);

    // A group the window hides leaves its fields empty in the sales statistics.
    const bool statuses = !sales || c.panels.statuses;
    // Each status field holds the chosen status's text, or unrestricted() when none applies. It is
    // empty only where the sales window hides the status row.
    r.addText("ZangKuanZuangTai", 6,
              !statuses                            ? none
              : c.statusesActive() && c.settlement ? QVariant(statusText(*c.settlement))
                                                   : QVariant(unrestricted()));
    r.addText("SenHeZuangTai", 6,
              !statuses                       ? none
              : c.statusesActive() && c.audit ? QVariant(statusText(*c.audit))
                                              : QVariant(unrestricted()));

    const auto addParty = [&](const PartyCondition &party, bool shown, bool active, const char *relationField,
                              int relationSize, const char *nameField, int nameSize,
                              const char *categoryField, int categorySize, const char *subField) {
        // byName and byCategory are never both true, so a party fills at most one of its name or
        // category fields; the other shows unrestricted().
        const bool byName = active && !party.byCategory;
        const bool byCategory = active && party.byCategory;
        const bool present = !sales || shown;
        const auto field = [&](const char *name, int size, const QVariant &value) {
            r.addText(name, size, present ? value : none);
        };
        field(relationField, relationSize, byName ? relationText(party.relation) : noRelation());
        field(nameField, nameSize, byName ? party.name : unrestricted());
        field(categoryField, categorySize, byCategory ? party.category.path : unrestricted());
        // The sub-category box follows the picker's setting even when the party is restricted by
        // name or not at all.
        r.addFlag(subField, present ? flag(party.category.includeSubcategories) : none);
    };
    addParty(c.customer, c.panels.customer, c.customerActive(), "WangLaiDanWeiMinGx", 10, "WangLaiDanWeiMin",
             200, "WangLaiDanWeiFenLei", 500, "WangLaiDanWeiHanZiLei");
    addParty(c.handler, c.panels.handler, c.handlerActive(), "JinSouRenMinGx", 10, "JinSouRenMin", 20,
             "JinSouRenFenLei", 200, "JinSouRenHanZiLei");

    // The statements have product fields only where the product group is shown.
    if (sales || c.panels.product) {
        const ProductCondition &p = c.product;
        const bool present = c.panels.product;
        const bool byProduct = c.productActive() && !p.byCategory;
        const bool byName = byProduct && p.byName;
        const bool byModel = byProduct && p.byModel;
        const bool byCategory = c.productActive() && p.byCategory;
        const auto field = [&](const char *name, int size, const QVariant &value) {
            r.addText(name, size, present ? value : none);
        };
        field("PinMinGx", 10, byName ? relationText(p.nameRelation) : noRelation());
        field("PinMin", 200, byName ? p.name : unrestricted());
        field("XinHaoGx", 10, byModel ? relationText(p.modelRelation) : noRelation());
        field("XinHao", 100, byModel ? p.model : unrestricted());
        field("SangPinFenLei", 500, byCategory ? p.category.path : unrestricted());
        r.addFlag("SangPinHanZiLei", present ? flag(p.category.includeSubcategories) : none);
    }
    // ZonTiaoJian holds the whole sentence from words(), and widens past 1024 when the sentence is
    // longer.
    if (sales)
        r.addText("ZonTiaoJian", 1024, words(c));
    return r.table();
}

QString StatisticsConditionBuilder::words(const StatisticsConditions &conditions) {
    const StatisticsConditions c = conditions.trimmed();
    QStringList phrases;
    // The date range is always the first phrase: 2011-03-01 to 2011-03-31 gives
    // “日期范围”在“2011/3/1至2011/3/31”.
    phrases << quoted(QStringLiteral("日期范围")) + QStringLiteral("在") +
                   quoted(date(c.from) + QStringLiteral("至") + date(c.to));
    if (c.statusesActive() && c.settlement)
        phrases << quoted(QStringLiteral("款项") + statusText(*c.settlement));
    if (c.statusesActive() && c.audit)
        phrases << quoted(QStringLiteral("单据") + statusText(*c.audit));
    if (c.customerActive())
        phrases << partyWords(c.customer, QStringLiteral("客户名称"), QStringLiteral("客户分类"));
    if (c.handlerActive())
        phrases << partyWords(c.handler, QStringLiteral("经手人"), QStringLiteral("经手人分类"));
    // Same precedence as lineConditions: a category replaces the name and model phrases.
    if (c.productActive()) {
        const ProductCondition &p = c.product;
        if (p.byCategory) {
            phrases << categoryWords(QStringLiteral("商品分类"), p.category);
        } else {
            if (p.byName)
                phrases << quoted(QStringLiteral("商品名称")) + relationText(p.nameRelation) + quoted(p.name);
            if (p.byModel)
                phrases << quoted(QStringLiteral("型号规格")) + relationText(p.modelRelation) +
                               quoted(p.model);
        }
    }
    // The phrases are joined with " 且 ", so the order of the checks above is the order in which
    // they are read.
    return phrases.join(QStringLiteral(" 且 "));
}
