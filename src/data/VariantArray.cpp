/*
 * Implements a list with a chosen lower bound: element i is stored at m_values[i - m_lowBound]. at
 * and operator[] throw std::out_of_range when contains(index) is false.
 */
#include "VariantArray.h"

#include <stdexcept>
#include <string>

VariantArray VariantArray::withBounds(int lowBound, int highBound) {
    VariantArray a;
    a.m_isArray = true;
    a.m_lowBound = lowBound;
    // Example: bounds 1..3 give three empty elements. Bounds 3..1 give an empty list that still
    // counts as a list.
    a.m_values.resize(highBound >= lowBound ? qsizetype(highBound) - lowBound + 1 : 0);
    return a;
}

VariantArray::VariantArray(std::initializer_list<QVariant> values) : m_isArray(true), m_values(values) {}

VariantArray VariantArray::fromList(const QVariantList &values, int lowBound) {
    // withBounds(low, low - 1) yields an empty list that keeps the bound; the given values then
    // replace its storage.
    VariantArray a = withBounds(lowBound, lowBound - 1);
    a.m_values = values;
    return a;
}

VariantArray VariantArray::fromStrings(const QStringList &values, int lowBound) {
    VariantArray a = withBounds(lowBound, lowBound - 1);
    a.m_values.reserve(values.size());
    for (const QString &s : values)
        a.m_values.append(s);
    return a;
}

VariantArray VariantArray::fromVariant(const QVariant &value) {
    // Any other QVariant, a null one included, gives a value that is not a list.
    if (value.metaType() == QMetaType::fromType<VariantArray>())
        return value.value<VariantArray>();
    return {};
}

QVariant VariantArray::toVariant() const {
    // A non-list becomes a null QVariant, and fromVariant turns that back into a non-list.
    return m_isArray ? QVariant::fromValue(*this) : QVariant();
}

const QVariant &VariantArray::at(int index) const {
    if (!contains(index))
        throw std::out_of_range("index " + std::to_string(index) + " outside the bounds of the list");
    return m_values[index - m_lowBound];
}

QVariant &VariantArray::operator[](int index) {
    if (!contains(index))
        throw std::out_of_range("index " + std::to_string(index) + " outside the bounds of the list");
    return m_values[index - m_lowBound];
}
