#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// What an expression asks of the report while it is evaluated: field values, the report's
// variables (page number, line number, date), the program's functions and the running totals.
class ExpressionScope {
public:
    virtual ~ExpressionScope() = default;

    // The field `alias` of data set `dataSet` in its current row; `format` receives the column's
    // display format.
    virtual QVariant field(const QString &dataSet, const QString &alias, QString *format) = 0;
    // Page#, TotalPages#, Line#, Date, Time and whatever else the scope offers.
    virtual QVariant variable(const QString &name) = 0;
    virtual QVariant call(const QString &name, const QVariantList &arguments) = 0;
    // The display format of a field's column; empty when it has none.
    virtual QString fieldFormat(const QString & /*dataSet*/, const QString & /*alias*/) { return {}; }
    // The current value of the running total registered under `slot` while parsing.
    virtual QVariant aggregate(int slot) = 0;
    // A value could not be computed (division by zero, overflow); it prints empty.
    virtual void warn(const QString &message) = 0;
};

class Expression;

// SUM(x) and COUNT() run over the report's data rows printed so far, PAGESUM(x) and
// PAGECOUNT() over those of the current page. The builder feeds each data row to them.
struct AggregateCall {
    enum Kind { Sum, Count, PageSum, PageCount };
    Kind kind = Sum;
    std::shared_ptr<const Expression> argument; // null for the counts
};

// A parsed report expression, the part between [ and ] of a text:
//
//     主表."客户名称"                          a field by its alias
//     f数字转大写金额(主表."本单应收")          a function of the program
//     IIF(从表."数量" > 0, '有', '')           functions, 'texts', numbers, + - * /,
//     SUM(从表."金额") * 2                     = <> < > <= >=, and, or, not, ( )
//     [Page#] / [TotalPages#] / [Line#] / [Date] / [Time]
//
// Numbers compute exactly (see ReportValue). Names of functions and variables ignore case.
class Expression final {
public:
    struct Node;

    Expression();
    ~Expression();
    Expression(const Expression &);
    Expression &operator=(const Expression &);

    // False and a message in Chinese for a text that is no expression. SUM and its kin are
    // appended to `aggregates`, their slot being their index there; without a list they
    // evaluate to nothing.
    static bool parse(const QString &text, Expression &expression, QString *error,
                      QList<AggregateCall> *aggregates = nullptr);

    QVariant evaluate(ExpressionScope &scope) const;

    // When the whole expression is one field: its data set and alias.
    bool isField(QString *dataSet = nullptr, QString *alias = nullptr) const;
    // The field whose display format the value prints with when the text sets none: the field
    // itself, the field SUM or PAGESUM adds up, or that of a branch of IIF.
    bool formatField(QString *dataSet = nullptr, QString *alias = nullptr) const;
    // The fields ("数据集.别名") and the names of the functions it uses.
    void references(QStringList &fields, QStringList &functions) const;
    // The built-in functions the expression language itself knows, upper case.
    static const QStringList &builtInFunctions();
    static const QStringList &variables();

private:
    friend class ExpressionParser;
    explicit Expression(std::shared_ptr<const Node> root) : m_root(std::move(root)) {}

    std::shared_ptr<const Node> m_root;
};
