/*
 * Writes a built document as plain text, with one line per page and one line per item, giving
 * positions and sizes to two decimals. For text items it adds the printed text, and adds the font
 * size and wrapped lines where they differ from a single line at the template size.
 */
#include "ReportDocument.h"

namespace {

QString mm(qreal v) {
    return QString::number(v, 'f', 2);
}

QString kindName(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Text:
        return QStringLiteral("text");
    case ObjectKind::Line:
        return QStringLiteral("line");
    case ObjectKind::Rectangle:
        return QStringLiteral("rect");
    case ObjectKind::Picture:
        return QStringLiteral("picture");
    }
    // A kind not listed gives an empty name.
    return {};
}

} // namespace

QString ReportDocument::dump() const {
    QString out;
    for (int p = 0; p < pages.size(); ++p) {
        const ReportPage &page = pages[p];
        out +=
            QStringLiteral("page %1 %2x%3\n").arg(p + 1).arg(mm(page.size.width()), mm(page.size.height()));
        for (const PageItem &item : page.items) {
            out += QStringLiteral("  %1 %2,%3 %4x%5")
                       .arg(kindName(item.object->kind), mm(item.rect.x()), mm(item.rect.y()),
                            mm(item.rect.width()), mm(item.rect.height()));
            if (item.object->kind == ObjectKind::Text) {
                // Newlines are written as \n, so each item stays on one line.
                out +=
                    QStringLiteral(" \"%1\"").arg(QString(item.text).replace(u'\n', QStringLiteral("\\n")));
                // Added only when the text wraps or was printed at a size other than the
                // template's. For example, " 8pt "a|b"" means lines a and b at 8 pt.
                if (item.lines.size() > 1 || (item.fontSize > 0 && item.fontSize != item.object->fontSize))
                    out += QStringLiteral(" %1pt \"%2\"").arg(item.fontSize).arg(item.lines.join(u'|'));
            }
            out += u'\n';
        }
    }
    return out;
}
