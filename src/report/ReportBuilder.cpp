/*
 * Turns a report template and its data into laid-out pages. build parses every text object once
 * and gives each running total a slot in the scope. It then works out the minimum row count and
 * the height of each master row, and asks PagePlanner for the page plan. While walking the plan it
 * moves the shared scope to the current page, master row and line before each text is evaluated,
 * so fields, variables and totals read the values of the place where that text prints. Each
 * distinct warning is collected once into the document.
 */
#include "ReportBuilder.h"

#include "Clock.h"
#include "Money.h"
#include "PagePlanner.h"
#include "ReportValue.h"
#include "TextFitter.h"
#include "TextTemplate.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// Running values of one aggregate slot: the report figures grow over the whole build, while
// startPage clears the page figures.
struct Totals {
    Money reportSum, pageSum;
    qint64 reportCount = 0, pageCount = 0;
};

// One scope serves every text of a build. build sets the public cursor fields before each
// evaluation, and totals is resized to match aggregates so that slot i names the same aggregate in
// both.
class BuildScope final : public ExpressionScope {
public:
    BuildScope(const ReportData &data, const ReportFunctions &functions, const QDateTime &now,
               QStringList &warnings)
        : m_data(data), m_functions(functions), m_now(now), m_warnings(warnings) {}

    QString masterDataSet;
    int masterRow = 0; // the row fields of the master data set read; -1 in fill rows
    // The number LINE# prints; 0 in bands outside the master data, where LINE# prints empty.
    int line = 0;
    int page = 0;
    int totalPages = 0;
    QList<AggregateCall> aggregates;
    QList<Totals> totals;

    // Only the master data set follows masterRow; any other data set is read at its first row. An
    // unknown data set or alias warns and gives an empty value. A row out of range, such as a fill
    // row's -1 or any row of an empty table, gives empty without a warning.
    QVariant field(const QString &dataSet, const QString &alias, QString *format) override {
        const ReportDataSet *d = m_data.find(dataSet);
        const int column = d ? d->column(alias) : -1;
        if (column < 0) {
            warn(QStringLiteral("未知字段：%1.\"%2\"").arg(dataSet, alias));
            return {};
        }
        const bool master = dataSet.compare(masterDataSet, Qt::CaseInsensitive) == 0;
        const int row = master ? masterRow : 0;
        if (row < 0 || row >= d->rowCount())
            return {};
        if (format)
            *format = d->table().displayFormat(column);
        return ReportValue::fromCell(d->table().value(row, column));
    }

    QString fieldFormat(const QString &dataSet, const QString &alias) override {
        const ReportDataSet *d = m_data.find(dataSet);
        const int column = d ? d->column(alias) : -1;
        return column < 0 ? QString() : d->table().displayFormat(column);
    }

    // Names match without case, so "page#" works too. Unknown names warn and print 0.
    QVariant variable(const QString &name) override {
        const QString n = name.toUpper();
        if (n == QLatin1String("PAGE#"))
            return ReportValue::number(page);
        if (n == QLatin1String("TOTALPAGES#"))
            return ReportValue::number(totalPages);
        if (n == QLatin1String("LINE#"))
            return line > 0 ? ReportValue::number(line) : QVariant();
        if (n == QLatin1String("DATE"))
            return m_now.date();
        if (n == QLatin1String("TIME"))
            return m_now.time().toString(QStringLiteral("HH:mm:ss"));
        warn(QStringLiteral("未知变量：%1").arg(name));
        return ReportValue::number(0);
    }

    // The functions' result is returned even when the name is unknown, after the warning.
    QVariant call(const QString &name, const QVariantList &arguments) override {
        bool found = false;
        const QVariant result = m_functions.call(name, arguments, &found);
        if (!found)
            warn(QStringLiteral("未知函数：%1").arg(name));
        return result;
    }

    // The slot indexes both aggregates and totals; sums come back as Money, counts as plain
    // numbers.
    QVariant aggregate(int slot) override {
        const Totals &t = totals[slot];
        switch (aggregates[slot].kind) {
        case AggregateCall::Sum:
            return QVariant::fromValue(t.reportSum);
        case AggregateCall::PageSum:
            return QVariant::fromValue(t.pageSum);
        case AggregateCall::Count:
            return ReportValue::number(t.reportCount);
        case AggregateCall::PageCount:
            return ReportValue::number(t.pageCount);
        }
        return {};
    }

    // Deduplicates by the exact message text, so a field that is missing in every row is reported
    // once.
    void warn(const QString &message) override {
        if (m_seen.contains(message))
            return;
        m_seen.insert(message);
        m_warnings << message;
    }

    // Clears only the page figures; report sums and counts carry on across pages.
    void startPage() {
        for (Totals &t : totals) {
            t.pageSum = Money();
            t.pageCount = 0;
        }
    }

    // Adds the current data row to every running total.
    void addRow() {
        for (int i = 0; i < aggregates.size(); ++i) {
            Totals &t = totals[i];
            // Counts grow for every aggregate, even one without an argument or with a non-numeric
            // value; only the sums skip those.
            ++t.reportCount;
            ++t.pageCount;
            if (!aggregates[i].argument)
                continue;
            const QVariant v = aggregates[i].argument->evaluate(*this);
            if (!ReportValue::isNumber(v))
                continue;
            // If the report sum throws, the page sum for this row is skipped as well, and the
            // warning is recorded once.
            try {
                t.reportSum += v.value<Money>();
                t.pageSum += v.value<Money>();
            } catch (const MoneyOverflow &) {
                warn(QStringLiteral("合计超出范围"));
            }
        }
    }

private:
    const ReportData &m_data;
    const ReportFunctions &m_functions;
    QDateTime m_now;
    QStringList &m_warnings;
    QSet<QString> m_seen;
};

} // namespace

// The template is copied into shared ownership so documents can keep it through doc.source. The
// data and functions are held by reference and must outlive the builder.
ReportBuilder::ReportBuilder(const ReportTemplate &report, const ReportData &data,
                             const ReportFunctions &functions)
    : m_report(std::make_shared<const ReportTemplate>(report)), m_data(data), m_functions(functions) {}

ReportDocument ReportBuilder::build() const {
    return build(Clock::now());
}

ReportDocument ReportBuilder::build(const QDateTime &now) const {
    ReportDocument doc;
    doc.source = m_report;
    const ReportTemplate &report = *m_report;
    BuildScope scope(m_data, m_functions, now, doc.warnings);

    // Every text is parsed once; its running totals get their slots.
    QHash<const ReportObject *, TextTemplate> texts;
    for (const ReportBand &band : report.bands())
        for (const ReportObject &object : band.objects) {
            if (object.kind != ObjectKind::Text)
                continue;
            TextTemplate text;
            QString error;
            // On a parse error the text is parsed again with each '[' doubled, so that it still
            // yields a template; the error goes to the warnings.
            if (!TextTemplate::parse(object.text, text, &error, &scope.aggregates)) {
                scope.warn(error);
                TextTemplate::parse(QString(object.text).replace(u'[', QStringLiteral("[[")), text, nullptr);
            }
            texts.insert(&object, text);
        }
    // Sized only after every text has registered its aggregates, so each slot has its own Totals.
    scope.totals.resize(scope.aggregates.size());

    const ReportBand *master = report.band(BandType::MasterData);
    int dataRows = 0;
    int minimumRows = 0;
    if (master) {
        scope.masterDataSet = master->dataSet;
        if (!master->dataSet.isEmpty()) {
            if (const ReportDataSet *d = m_data.find(master->dataSet))
                dataRows = d->rowCount();
            else
                scope.warn(QStringLiteral("未知数据集：%1").arg(master->dataSet));
        }
        // The expression may be written bare or in brackets. It is evaluated before any row is
        // current, then truncated to whole units and clamped to 0..10000; for example, 12.7 gives
        // 12 and -3 gives 0.
        QString source = master->minimumRows.trimmed();
        if (source.startsWith(u'[') && source.endsWith(u']'))
            source = source.mid(1, source.size() - 2);
        Expression e;
        QString error;
        if (!source.isEmpty()) {
            if (Expression::parse(source, e, &error)) {
                const QVariant v = e.evaluate(scope);
                if (ReportValue::isNumber(v))
                    minimumRows = int(
                        std::clamp<std::int64_t>(v.value<Money>().units() / Money::UnitsPerOne, 0, 10000));
            } else {
                scope.warn(QStringLiteral("最少行数表达式有错：%1").arg(error));
            }
        }
    }

    // A data row is as tall as its growing texts need.
    TextFitter &fitter = TextFitter::shared();
    // This stays empty when no text can grow. Otherwise a row's height is the band height plus the
    // largest growth of any growing text. For example, a band 8 tall with a text 5 tall that fits
    // in 11 gives 8 + 11 - 5 = 14. A row is never shorter than the band.
    QList<qreal> rowHeights;
    if (master && !master->dataSet.isEmpty()) {
        QList<const ReportObject *> growing;
        for (const ReportObject &object : master->objects)
            if (object.kind == ObjectKind::Text && object.canGrow)
                growing << &object;
        if (!growing.isEmpty()) {
            rowHeights.reserve(dataRows);
            for (int r = 0; r < dataRows; ++r) {
                scope.masterRow = r;
                scope.line = r + 1;
                qreal height = master->height;
                for (const ReportObject *object : std::as_const(growing)) {
                    QVariant value;
                    const TextTemplate &text = texts[object];
                    const QString printed = text.evaluate(scope, object->format, &value);
                    const qreal grown = fitter.grownHeight(
                        *object, printed, text.isSingleExpression() && ReportValue::isNumber(value));
                    height = qMax(height, master->height + grown - object->rect.height());
                }
                rowHeights << height;
            }
            // Resets the cursor so the page walk starts from defaults.
            scope.masterRow = 0;
            scope.line = 0;
        }
    }

    const QList<QList<PlacedBand>> plan = PagePlanner::plan(report, dataRows, minimumRows, rowHeights);
    scope.totalPages = int(plan.size());
    const qreal left = report.page.leftMargin;
    for (int p = 0; p < plan.size(); ++p) {
        ReportPage page;
        page.size = report.page.size();
        scope.page = p + 1;
        scope.startPage();
        for (const PlacedBand &placed : plan[p]) {
            const bool isMaster = placed.band->type == BandType::MasterData;
            if (isMaster) {
                // Fill rows read row -1, so master fields print empty there, and only real rows
                // feed the running totals.
                scope.masterRow = placed.fill ? -1 : placed.row;
                scope.line = placed.line;
                if (!placed.fill)
                    scope.addRow();
            } else {
                scope.line = 0;
                // After fill rows, bands such as footers read the last data row, or row 0 when
                // there is no data.
                if (scope.masterRow < 0)
                    scope.masterRow = qMax(0, dataRows - 1);
            }
            // A grown band takes along what reaches its bottom: frames and lines stay closed.
            const qreal stretch = placed.height - placed.band->height;
            // Objects whose top reaches the band's original bottom (within 0.01) move down by the
            // stretch, and objects that reach it only with their bottom grow by it. With a stretch
            // of 6, a line at the bottom edge moves 6 down, and a frame spanning the band becomes
            // 6 taller.
            const qreal bandBottom = placed.band->height - 0.01;
            for (const ReportObject &object : placed.band->objects) {
                PageItem item;
                item.object = &object;
                item.rect = object.rect.translated(left, placed.top);
                if (stretch > 0.001) {
                    if (object.rect.top() >= bandBottom)
                        item.rect.translate(0, stretch);
                    else if (object.rect.bottom() >= bandBottom)
                        item.rect.setHeight(item.rect.height() + stretch);
                }
                if (object.kind == ObjectKind::Text) {
                    const TextTemplate &text = texts[&object];
                    QVariant value;
                    item.text = text.evaluate(scope, object.format, &value);
                    // The raw value is kept only for a text that is a single expression, so only
                    // such texts are fitted as numbers.
                    if (text.isSingleExpression())
                        item.value = value;
                    const FittedText fitted =
                        fitter.fit(object, item.text, item.rect.size(), ReportValue::isNumber(item.value));
                    item.fontSize = fitted.fontSize;
                    item.lines = fitted.lines;
                    // Flagged when the fitter had to cut the text or its lines are taller than the
                    // placed rect.
                    item.overflows = !fitted.whole || fitted.height() > item.rect.height();
                    if (!fitted.whole)
                        scope.warn(QStringLiteral("文字放不下，打印不全：%1").arg(item.text));
                }
                page.items << item;
            }
        }
        doc.pages << page;
    }
    return doc;
}
