#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// The program's functions that templates can call, by name without regard to case. Every
// report offers the standard ones; a print window adds its own (the document print window adds
// the line count and the minimum row count). A call of a name that is not registered gives 0.
class ReportFunctions final {
public:
    using Function = std::function<QVariant(const QVariantList &arguments)>;

    struct Entry {
        QString name;        // as registered, shown in the designer
        QString declaration; // "f数字转大写金额(xx: extended): string"
        QString description;
        Function function;
    };

    // f数字转大写金额 (the amount in capitals, exact) and f单个整数转中文数 (one digit).
    static ReportFunctions standard();

    // Replaces a function of the same name.
    void add(const QString &name, const QString &declaration, const QString &description, Function function);
    bool contains(const QString &name) const;
    const QList<Entry> &entries() const { return m_entries; }

    // The result, or 0 with `found` false for a name that is not registered.
    QVariant call(const QString &name, const QVariantList &arguments, bool *found = nullptr) const;

private:
    int indexOf(const QString &name) const;

    QList<Entry> m_entries;
};
