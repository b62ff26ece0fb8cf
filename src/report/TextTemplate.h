#pragma once

#include "Expression.h"

#include <QList>
#include <QString>
#include <QVariant>

// The content of a text object: literal text with expressions in square brackets,
// "客户：[主表."客户名称"]". A bracket that opens no expression is written "[[".
class TextTemplate final {
public:
    struct Part {
        QString literal; // when expression is not set
        bool isExpression = false;
        Expression expression;
    };

    // False and a message naming the faulty expression when one does not parse.
    static bool parse(const QString &text, TextTemplate &result, QString *error,
                      QList<AggregateCall> *aggregates = nullptr);

    const QList<Part> &parts() const { return m_parts; }
    bool isEmpty() const { return m_parts.isEmpty(); }
    // One expression and nothing around it: the value can go to a spreadsheet as a number.
    bool isSingleExpression() const { return m_parts.size() == 1 && m_parts.first().isExpression; }

    // The printed text. Each value takes `format`, or else the format of the field it shows or
    // adds up ([SUM(从表."数量")] prints like the quantities).
    QString evaluate(ExpressionScope &scope, const QString &format, QVariant *singleValue = nullptr) const;

private:
    QList<Part> m_parts;
};
