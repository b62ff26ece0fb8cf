#pragma once

#include "ReportTemplate.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// One object as it lands on a page: where (millimetres from the page's top left corner), what
// it says, and the template object that gives its look.
struct PageItem {
    const ReportObject *object = nullptr; // owned by the document's template
    QRectF rect;
    QString text;
    // A text that is one expression: its value (a number stays a number in spreadsheets).
    QVariant value;
    // A text as it prints: the size (points) and the lines it fits its place with. No lines: the
    // renderer fits the text itself (the designer's objects).
    qreal fontSize = 0;
    QStringList lines;
    // Whether the fitted text may reach beyond the item (then it is clipped to it).
    bool overflows = true;
};

struct ReportPage {
    QSizeF size; // millimetres
    QList<PageItem> items;
};

// The built report: its pages of positioned items, ready for the renderer and the exporters.
class ReportDocument final {
public:
    std::shared_ptr<const ReportTemplate> source;
    QList<ReportPage> pages;
    // Fields and functions the template names but the report does not offer, once each.
    QStringList warnings;

    int pageCount() const { return int(pages.size()); }
    // A plain-text picture of the pages, for comparing builds: one line per item with its
    // kind, place and size (0.01 mm) and text; a text that shrank or wrapped adds its size and
    // lines.
    QString dump() const;
};
