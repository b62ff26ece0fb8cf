/*
 * Parses report expressions into a tree of immutable nodes and evaluates that tree against an
 * ExpressionScope, which supplies fields, variables, function results, aggregate values and
 * warnings. A recursive-descent parser reads one token at a time. Precedence runs from or (lowest)
 * through and, not, comparison, + -, * / and unary sign down to literals, names and parentheses.
 * Every parse error throws, and parse turns the exception into a message. SUM, COUNT, PAGESUM and
 * PAGECOUNT are lifted into the caller's AggregateCall list, and their nodes keep only the slot
 * whose value the scope later provides.
 */
#include "Expression.h"

#include "Money.h"
#include "ReportValue.h"

#include <stdexcept>

// Which members matter depends on kind. Children hold operands in order: the two sides of a
// Binary, the condition, then and else of an Iif, or the arguments of a Call.
struct Expression::Node {
    enum Kind { Literal, Field, Variable, Call, Iif, Aggregate, Negate, Not, Binary };
    Kind kind = Literal;
    QVariant value; // Literal
    QString name;   // Field: data set; Variable, Call: name
    QString alias;  // Field
    QString op;     // Binary: + - * / = <> < > <= >= and or
    // Index into the AggregateCall list filled while parsing. It stays -1 when parse got no list,
    // and such a node then evaluates to an empty value.
    int slot = -1;  // Aggregate
    QList<std::shared_ptr<const Node>> children;
};

namespace {

using NodePtr = std::shared_ptr<const Expression::Node>;
using Node = Expression::Node;

struct Token {
    // String is single-quoted text, Quoted is a double-quoted field name, and End marks the end of
    // the input.
    enum Kind { End, Number, String, Quoted, Ident, Op };
    Kind kind = End;
    QString text;
    int position = 0;
};

bool isIdentStart(QChar c) {
    return c.isLetter() || c == u'_';
}

bool isIdentPart(QChar c) {
    // A name may continue with '#' so that Page# and Line# read as one identifier. isLetter also
    // accepts CJK characters, so Chinese names work.
    return c.isLetterOrNumber() || c == u'_' || c == u'#';
}

} // namespace

class ExpressionParser {
public:
    ExpressionParser(const QString &text, QList<AggregateCall> *aggregates)
        : m_text(text), m_aggregates(aggregates) {}

    // Anything left after a full expression is an error. Comparisons do not chain, so in "a = b =
    // c" the second "= c" is reported as extra content.
    NodePtr parse() {
        advance();
        NodePtr root = parseOr();
        if (m_token.kind != Token::End)
            fail(QStringLiteral("多余的内容“%1”").arg(m_token.text));
        return root;
    }

private:
    [[noreturn]] void fail(const QString &message) const { throw std::runtime_error(message.toStdString()); }

    // Skips white space, then reads exactly one token into m_token. Only ASCII digits start a
    // number, so a full-width digit ends in the unknown-character error.
    void advance() {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        m_token = Token();
        m_token.position = m_pos;
        if (m_pos >= m_text.size())
            return;
        const QChar c = m_text[m_pos];
        if (c.isDigit() && c.unicode() < 128) {
            int end = m_pos;
            // Digits and dots are taken alike, so "1.2.3" forms one token and Money::parse refuses
            // it later.
            while (end < m_text.size() &&
                   ((m_text[end].isDigit() && m_text[end].unicode() < 128) || m_text[end] == u'.'))
                ++end;
            take(Token::Number, end);
        } else if (c == u'\'' || c == u'"') {
            QString value;
            int i = m_pos + 1;
            // A doubled quote inside stands for one quote character: 'it''s' gives it's. Reaching
            // the end of the text without a closing quote throws.
            for (;; ++i) {
                if (i >= m_text.size())
                    fail(c == u'\'' ? QStringLiteral("文字缺少结束的单引号")
                                    : QStringLiteral("字段名缺少结束的双引号"));
                if (m_text[i] == c) {
                    if (i + 1 < m_text.size() && m_text[i + 1] == c) {
                        value += c;
                        ++i;
                        continue;
                    }
                    break;
                }
                value += m_text[i];
            }
            m_token.kind = c == u'\'' ? Token::String : Token::Quoted;
            m_token.text = value;
            m_pos = i + 1;
        } else if (isIdentStart(c)) {
            int end = m_pos + 1;
            while (end < m_text.size() && isIdentPart(m_text[end]))
                ++end;
            take(Token::Ident, end);
        } else {
            static const QStringList twoChar{QStringLiteral("<>"), QStringLiteral("<="),
                                             QStringLiteral(">=")};
            // Two-character operators are tried first, so "<=" is not read as "<" followed by "=".
            const QString two = m_text.mid(m_pos, 2);
            if (twoChar.contains(two))
                take(Token::Op, m_pos + 2);
            else if (QStringLiteral("+-*/(),.=<>").contains(c))
                take(Token::Op, m_pos + 1);
            else
                fail(QStringLiteral("不认识的字符“%1”").arg(c));
        }
    }

    void take(Token::Kind kind, int end) {
        m_token.kind = kind;
        m_token.text = m_text.mid(m_pos, end - m_pos);
        m_pos = end;
    }

    // Compares the whole token text, so isOp("<") is false for a "<=" token.
    bool isOp(const char *op) const { return m_token.kind == Token::Op && m_token.text == QLatin1String(op); }
    // and, or and not are ordinary identifier tokens, matched in any case.
    bool isKeyword(const char *word) const {
        return m_token.kind == Token::Ident &&
               m_token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    void expect(const char *op) {
        if (!isOp(op))
            fail(QStringLiteral("缺少“%1”").arg(QLatin1String(op)));
        advance();
    }

    static NodePtr binary(const QString &op, NodePtr a, NodePtr b) {
        auto n = std::make_shared<Node>();
        n->kind = Node::Binary;
        n->op = op;
        n->children = {std::move(a), std::move(b)};
        return n;
    }

    // Folds to the left: "a or b or c" becomes ((a or b) or c).
    NodePtr parseOr() {
        NodePtr left = parseAnd();
        while (isKeyword("or")) {
            advance();
            left = binary(QStringLiteral("or"), left, parseAnd());
        }
        return left;
    }

    NodePtr parseAnd() {
        NodePtr left = parseNot();
        while (isKeyword("and")) {
            advance();
            left = binary(QStringLiteral("and"), left, parseNot());
        }
        return left;
    }

    // not binds looser than comparison, so "not a = b" negates the whole comparison. It can
    // repeat: "not not x".
    NodePtr parseNot() {
        if (isKeyword("not")) {
            advance();
            auto n = std::make_shared<Node>();
            n->kind = Node::Not;
            n->children = {parseNot()};
            return n;
        }
        return parseComparison();
    }

    // Allows at most one comparison operator; comparing a comparison's result needs parentheses.
    NodePtr parseComparison() {
        NodePtr left = parseAdditive();
        for (const char *op : {"=", "<>", "<", ">", "<=", ">="})
            if (isOp(op)) {
                advance();
                return binary(QLatin1String(op), left, parseAdditive());
            }
        return left;
    }

    // Folds to the left: "10 - 3 - 2" becomes (10 - 3) - 2 = 5. Because parseTerm sits below, "1 +
    // 2 * 3" becomes 1 + (2 * 3).
    NodePtr parseAdditive() {
        NodePtr left = parseTerm();
        while (isOp("+") || isOp("-")) {
            const QString op = m_token.text;
            advance();
            left = binary(op, left, parseTerm());
        }
        return left;
    }

    NodePtr parseTerm() {
        NodePtr left = parseUnary();
        while (isOp("*") || isOp("/")) {
            const QString op = m_token.text;
            advance();
            left = binary(op, left, parseUnary());
        }
        return left;
    }

    // A leading + is dropped and a leading - wraps its operand in Negate. Signs nest, so "--5"
    // becomes Negate(Negate(5)).
    NodePtr parseUnary() {
        if (isOp("-") || isOp("+")) {
            const bool minus = isOp("-");
            advance();
            NodePtr operand = parseUnary();
            if (!minus)
                return operand;
            auto n = std::make_shared<Node>();
            n->kind = Node::Negate;
            n->children = {operand};
            return n;
        }
        return parsePrimary();
    }

    NodePtr parsePrimary() {
        auto n = std::make_shared<Node>();
        switch (m_token.kind) {
        case Token::Number: {
            const std::optional<Money> value = Money::parse(m_token.text);
            if (!value)
                fail(QStringLiteral("数字“%1”不正确").arg(m_token.text));
            // Number literals are held as Money values, so arithmetic on them goes through
            // ReportValue with Money operands.
            n->value = QVariant::fromValue(*value);
            advance();
            return n;
        }
        case Token::String:
            n->value = m_token.text;
            advance();
            return n;
        case Token::Op:
            if (isOp("(")) {
                advance();
                // Parentheses add no node: the inner tree is returned as it is.
                NodePtr inner = parseOr();
                expect(")");
                return inner;
            }
            break;
        case Token::Ident:
            return parseName();
        default:
            break;
        }
        fail(m_token.kind == Token::End ? QStringLiteral("表达式不完整")
                                        : QStringLiteral("此处不应有“%1”").arg(m_token.text));
    }

    // After a name, a dot makes a field reference set.alias, where the alias may be a
    // double-quoted name. A name with no parenthesis after it is a variable, and a name followed
    // by a parenthesis is a call.
    NodePtr parseName() {
        const QString name = m_token.text;
        advance();
        auto n = std::make_shared<Node>();
        if (isOp(".")) {
            advance();
            if (m_token.kind != Token::Quoted && m_token.kind != Token::Ident)
                fail(QStringLiteral("“%1.”后应为字段名").arg(name));
            n->kind = Node::Field;
            n->name = name;
            n->alias = m_token.text;
            advance();
            return n;
        }
        if (!isOp("(")) {
            n->kind = Node::Variable;
            n->name = name;
            return n;
        }
        advance();
        QList<NodePtr> arguments;
        if (!isOp(")")) {
            arguments << parseOr();
            while (isOp(",")) {
                advance();
                arguments << parseOr();
            }
        }
        expect(")");
        // Built-in names match in any case. Any other name keeps its spelling and goes to the
        // scope as a Call.
        const QString upper = name.toUpper();
        const auto arity = [&](int count) {
            if (arguments.size() != count)
                fail(QStringLiteral("%1 需要 %2 个参数").arg(name).arg(count));
        };
        if (upper == QLatin1String("IIF")) {
            arity(3);
            n->kind = Node::Iif;
        } else if (upper == QLatin1String("SUM") || upper == QLatin1String("PAGESUM")) {
            arity(1);
            return aggregate(upper == QLatin1String("SUM") ? AggregateCall::Sum : AggregateCall::PageSum,
                             arguments.first());
        } else if (upper == QLatin1String("COUNT") || upper == QLatin1String("PAGECOUNT")) {
            // COUNT and PAGECOUNT keep no operand: whatever stands in their parentheses is parsed
            // and then dropped.
            return aggregate(
                upper == QLatin1String("COUNT") ? AggregateCall::Count : AggregateCall::PageCount, nullptr);
        } else {
            n->kind = Node::Call;
            n->name = name;
        }
        // Only Iif and Call nodes reach this point. Both keep their arguments as children.
        n->children = arguments;
        return n;
    }

    // The node keeps its operand only so formatSource can find a field. Its value comes from the
    // scope by slot. The operand also goes into the AggregateCall as an Expression of its own,
    // which the caller can evaluate separately.
    NodePtr aggregate(AggregateCall::Kind kind, NodePtr argument) {
        auto n = std::make_shared<Node>();
        n->kind = Node::Aggregate;
        if (argument)
            n->children = {argument};
        if (m_aggregates) {
            AggregateCall call;
            call.kind = kind;
            if (argument) {
                call.argument = std::shared_ptr<const Expression>(new Expression(argument));
            }
            // The slot is the index of the call just appended, so the first aggregate in an empty
            // list gets 0.
            n->slot = int(m_aggregates->size());
            m_aggregates->append(call);
        }
        return n;
    }

    const QString &m_text;
    QList<AggregateCall> *m_aggregates;
    int m_pos = 0;
    Token m_token;
};

namespace {

QVariant evaluateNode(const Node &n, ExpressionScope &scope);

// and and or use C++ short-circuit evaluation: the right side is not evaluated when the left side
// already decides, so its fields, calls and warnings are skipped. Comparisons and logic return
// plain bools.
QVariant evaluateBinary(const Node &n, ExpressionScope &scope) {
    const QString &op = n.op;
    if (op == QLatin1String("and"))
        return ReportValue::isTrue(evaluateNode(*n.children[0], scope)) &&
               ReportValue::isTrue(evaluateNode(*n.children[1], scope));
    if (op == QLatin1String("or"))
        return ReportValue::isTrue(evaluateNode(*n.children[0], scope)) ||
               ReportValue::isTrue(evaluateNode(*n.children[1], scope));
    const QVariant a = evaluateNode(*n.children[0], scope);
    const QVariant b = evaluateNode(*n.children[1], scope);
    // Only the arithmetic operators begin with + - * /, so switching on the first character picks
    // them out. Every comparison operator falls to default.
    switch (op[0].unicode()) {
    case u'+':
        return ReportValue::add(a, b);
    case u'-':
        return ReportValue::subtract(a, b);
    case u'*':
        return ReportValue::multiply(a, b);
    case u'/':
        return ReportValue::divide(a, b);
    default:
        break;
    }
    const int c = ReportValue::compare(a, b);
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    return c >= 0;
}

QVariant evaluateNode(const Node &n, ExpressionScope &scope) {
    switch (n.kind) {
    case Node::Literal:
        return n.value;
    case Node::Field:
        return scope.field(n.name, n.alias, nullptr);
    case Node::Variable:
        return scope.variable(n.name);
    case Node::Call: {
        QVariantList arguments;
        for (const NodePtr &c : n.children)
            arguments << evaluateNode(*c, scope);
        return scope.call(n.name, arguments);
    }
    case Node::Iif:
        // Only the chosen branch is evaluated.
        return ReportValue::isTrue(evaluateNode(*n.children[0], scope)) ? evaluateNode(*n.children[1], scope)
                                                                        : evaluateNode(*n.children[2], scope);
    case Node::Aggregate:
        return n.slot < 0 ? QVariant() : scope.aggregate(n.slot);
    case Node::Negate:
        return ReportValue::negate(evaluateNode(*n.children[0], scope));
    case Node::Not:
        return !ReportValue::isTrue(evaluateNode(*n.children[0], scope));
    case Node::Binary:
        return evaluateBinary(n, scope);
    }
    return {};
}

// Walks the tree depth-first, each node before its children, and keeps duplicates. IIF and the
// aggregates are not Call nodes, so only functions for the scope are listed. A field is listed as
// "set.alias".
void collect(const Node &n, QStringList &fields, QStringList &functions) {
    if (n.kind == Node::Field)
        fields << n.name + u'.' + n.alias;
    else if (n.kind == Node::Call)
        functions << n.name;
    for (const NodePtr &c : n.children)
        collect(*c, fields, functions);
}

} // namespace

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(const Expression &) = default;
Expression &Expression::operator=(const Expression &) = default;

// On failure the target expression keeps its old tree, because m_root is assigned only after a
// full parse. Calls appended by the failed attempt are cut off, so the list holds only calls from
// expressions that parsed.
bool Expression::parse(const QString &text, Expression &expression, QString *error,
                       QList<AggregateCall> *aggregates) {
    const qsizetype aggregatesBefore = aggregates ? aggregates->size() : 0;
    try {
        ExpressionParser parser(text, aggregates);
        expression.m_root = parser.parse();
        return true;
    } catch (const std::runtime_error &e) {
        if (aggregates)
            aggregates->resize(aggregatesBefore);
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
}

// Returns an empty value for an empty expression. Money overflow and division by zero go to
// scope.warn and also return an empty value; any other exception passes through.
QVariant Expression::evaluate(ExpressionScope &scope) const {
    if (!m_root)
        return {};
    try {
        return evaluateNode(*m_root, scope);
    } catch (const MoneyOverflow &) {
        scope.warn(QStringLiteral("计算结果超出范围"));
    } catch (const std::domain_error &) {
        scope.warn(QStringLiteral("除数为零"));
    }
    return {};
}

// True only when the whole expression is a bare field reference.
bool Expression::isField(QString *dataSet, QString *alias) const {
    if (!m_root || m_root->kind != Node::Field)
        return false;
    if (dataSet)
        *dataSet = m_root->name;
    if (alias)
        *alias = m_root->alias;
    return true;
}

namespace {

// The field whose display format a value takes: the field itself, the one a total adds up, a
// negated one, or that of either branch of an IIF.
const Node *formatSource(const Node &n) {
    // For an IIF the then-branch wins when both branches have a field: "IIF(x, -a.b, c.d)" takes
    // a.b. COUNT-style aggregates have no child, so they give nothing.
    switch (n.kind) {
    case Node::Field:
        return &n;
    case Node::Aggregate:
    case Node::Negate:
        return n.children.isEmpty() ? nullptr : formatSource(*n.children.first());
    case Node::Iif:
        if (const Node *f = formatSource(*n.children[1]))
            return f;
        return formatSource(*n.children[2]);
    default:
        return nullptr;
    }
}

} // namespace

bool Expression::formatField(QString *dataSet, QString *alias) const {
    const Node *f = m_root ? formatSource(*m_root) : nullptr;
    if (!f)
        return false;
    if (dataSet)
        *dataSet = f->name;
    if (alias)
        *alias = f->alias;
    return true;
}

void Expression::references(QStringList &fields, QStringList &functions) const {
    if (m_root)
        collect(*m_root, fields, functions);
}

// The names the parser handles itself rather than passing them to the scope as calls.
const QStringList &Expression::builtInFunctions() {
    static const QStringList names{QStringLiteral("IIF"), QStringLiteral("SUM"), QStringLiteral("COUNT"),
                                   QStringLiteral("PAGESUM"), QStringLiteral("PAGECOUNT")};
    return names;
}

// The parser does not check this list: any bare identifier becomes a Variable node.
const QStringList &Expression::variables() {
    static const QStringList names{QStringLiteral("Page#"), QStringLiteral("TotalPages#"),
                                   QStringLiteral("Line#"), QStringLiteral("Date"), QStringLiteral("Time")};
    return names;
}
