#pragma once

#include <QMetaType>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>

// The lists the data module takes and returns (statements, queries, their results, the
// elements of a command or operator packet): a one-dimensional array of values with its own
// lower and upper bound, normally 0 and n-1. A default-constructed VariantArray is "no list",
// the value a caller passes (as the integer 0) where a list is optional; an empty list is a
// list with no element (bounds 0 and -1), which is something else.
//
//     dm.readText({sqlPage, sqlCount}, results, 2);  // a list of two queries, bounds 0..1
//     dm.execute(statements, {}, error, cmd, 8);     // no follow-up list
class VariantArray final {
public:
    // No list.
    VariantArray() = default;
    // A list from lowBound to highBound (highBound = lowBound - 1: empty), invalid elements.
    static VariantArray withBounds(int lowBound, int highBound);
    // A list of these values, bounds 0..n-1.
    VariantArray(std::initializer_list<QVariant> values);
    static VariantArray fromList(const QVariantList &values, int lowBound = 0);
    static VariantArray fromStrings(const QStringList &values, int lowBound = 0);
    // The list a variant holds; "no list" for anything else (the integer 0, a null variant).
    static VariantArray fromVariant(const QVariant &value);
    // A variant holding the list; a null variant for "no list".
    QVariant toVariant() const;

    bool isArray() const { return m_isArray; }
    int lowBound() const { return m_lowBound; }
    int highBound() const { return m_lowBound + int(m_values.size()) - 1; }
    int count() const { return int(m_values.size()); }
    bool contains(int index) const { return m_isArray && index >= lowBound() && index <= highBound(); }

    // The element at `index` (between the bounds); throws std::out_of_range otherwise.
    const QVariant &at(int index) const;
    QVariant &operator[](int index);
    // The element at `index`, or an invalid variant outside the bounds.
    QVariant value(int index) const { return contains(index) ? m_values[index - m_lowBound] : QVariant(); }
    // The elements from the lower to the upper bound.
    const QVariantList &values() const { return m_values; }

    friend bool operator==(const VariantArray &, const VariantArray &) = default;

private:
    bool m_isArray = false;
    int m_lowBound = 0;
    QVariantList m_values;
};

Q_DECLARE_METATYPE(VariantArray)
