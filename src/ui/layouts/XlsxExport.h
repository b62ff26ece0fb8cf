#pragma once

#include "DisplayFormat.h"

#include <QList>
#include <QString>
#include <QVariant>

// Writes one sheet of a real .xlsx workbook: a bold title row, the data rows and an optional
// footer row. Money and integers become numbers carrying their column's decimal places as
// number format (the number is taken from the exact decimal text); dates become dates; text
// stays text (never a formula). The file is written beside the target and renamed over it, so
// a failed export leaves an existing file untouched.
class XlsxExport final {
public:
    void addColumn(const QString &title, int widthPixels, const DisplayFormat &format);
    void addRow(const QVariantList &values);
    // Values of the footer row (Money for sums, text for fixed texts); empty: no footer.
    void setFooter(const QVariantList &values) { m_footer = values; }

    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return int(m_rows.size()); }

    // False and a message for the user when the file cannot be written.
    bool save(const QString &path, QString *errorMessage = nullptr) const;

private:
    struct Column {
        QString title;
        int widthPixels = 80;
        DisplayFormat format;
    };

    QList<Column> m_columns;
    QList<QVariantList> m_rows;
    QVariantList m_footer;
};
