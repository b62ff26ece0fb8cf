/*
 * Holds the two reconciliation definitions and builds a statement's SQL from conditions and a
 * column layout. sql joins the layout's select clause, conditionPart and orderBy. conditionPart
 * reads the definition's view with a where clause or, for lines that need it, the lines of the
 * matching notes.
 */
#include "ReconciliationStatement.h"

#include "Permissions.h"
#include "StatisticsConditionBuilder.h"

namespace {

// of() indexes this list by the enum's value, so the order must follow ReconciliationKind. The
// line statement hides the status panel and the note statement hides the product panel.
QList<ReconciliationDefinition> makeDefinitions() {
    StatisticsPanels lines;
    lines.statuses = false;
    StatisticsPanels notes;
    notes.product = false;
    return {
        {ReconciliationKind::Lines,
         QStringLiteral("送货明细对账"),
         QStringLiteral("ShMxTjSname"),
         QStringLiteral("shdmxst"),
         QStringLiteral("ShMxTjMb"),
         defaultLineReconciliationColumns,
         ReportPrintKind::LineReconciliation,
         lines,
         {QStringLiteral("SL"), QStringLiteral("JE")},
         Permissions::Reconciliation,
         QStringLiteral("ShdXxSname")},
        {ReconciliationKind::Notes,
         QStringLiteral("送货单据对账"),
         QStringLiteral("ShdjTjSname"),
         QStringLiteral("shdzbst"),
         QStringLiteral("ShdjTjMb"),
         defaultNoteColumns,
         ReportPrintKind::NoteReconciliation,
         notes,
         {QStringLiteral("DJJE"), QStringLiteral("YHJE"), QStringLiteral("BDYS"), QStringLiteral("YJJE"),
          QStringLiteral("YF"), QStringLiteral("YJYE")},
         Permissions::Reconciliation,
         QStringLiteral("ShdXxSname")},
    };
}

bool hasTerm(const QList<std::pair<QString, QString>> &terms, const QString &field) {
    for (const auto &term : terms)
        if (term.first.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

const ReconciliationDefinition &ReconciliationDefinition::of(ReconciliationKind kind) {
    static const QList<ReconciliationDefinition> definitions = makeDefinitions();
    // Built once, on first use.
    return definitions[int(kind)];
}

QString ReconciliationDefinition::layoutFile(const QString &accountSetFolder) const {
    // For "ShMxTjSname" and folder "a/" the file is "a/ShMxTjSname_db1.db", so the folder must
    // already end in '/'.
    return accountSetFolder + settingsName + QStringLiteral("_db1.db");
}

namespace ReconciliationStatement {

QList<std::pair<QString, QString>> sortTerms(ReconciliationKind kind, const ColumnSet &layout) {
    // A layout sorting by KHMC asc gives KHMC asc, LSH desc, XH asc for lines and KHMC asc, LSH
    // desc for notes. When the layout already names LSH or XH, in any letter case or direction,
    // its own term stays and no second one is added.
    QList<std::pair<QString, QString>> terms = layout.sortTerms();
    const QString key = QStringLiteral("LSH");
    if (!hasTerm(terms, key))
        terms.append({key, QStringLiteral("desc")});
    const QString lineNumber = QStringLiteral("XH");
    if (kind == ReconciliationKind::Lines && !hasTerm(terms, lineNumber))
        terms.append({lineNumber, QStringLiteral("asc")});
    return terms;
}

QString orderBy(ReconciliationKind kind, const ColumnSet &layout) {
    QStringList parts;
    for (const auto &[field, direction] : sortTerms(kind, layout))
        parts << field + u' ' + direction;
    // Even with no layout terms the clause is not empty: notes get " order by LSH desc".
    return QStringLiteral(" order by ") + parts.join(u',');
}

bool readsNotesFirst(ReconciliationKind kind, const StatisticsConditions &conditions) {
    return kind == ReconciliationKind::Lines && StatisticsConditionBuilder::linesNeedNotesFirst(conditions);
}

QString conditionPart(ReconciliationKind kind, const StatisticsConditions &conditions) {
    if (readsNotesFirst(kind, conditions))
        return StatisticsConditionBuilder::linesOfMatchingNotes(conditions);
    const StatisticsSource source =
        kind == ReconciliationKind::Lines ? StatisticsSource::Lines : StatisticsSource::Notes;
    // The leading space lets sql join " from" directly to the view name.
    return u' ' + ReconciliationDefinition::of(kind).view +
           StatisticsConditionBuilder::whereClause(conditions, source);
}

QString sql(ReconciliationKind kind, const StatisticsConditions &conditions, const ColumnSet &layout) {
    return layout.selectClause() + QStringLiteral(" from") + conditionPart(kind, conditions) +
           orderBy(kind, layout);
}

} // namespace ReconciliationStatement
