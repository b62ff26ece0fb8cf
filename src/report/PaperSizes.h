#pragma once

#include <QList>
#include <QString>

// The named papers a page can take: the office sizes and the continuous forms of dot-matrix
// printers (241 mm wide, whole, halved and in thirds). Sizes are portrait, in millimetres.
struct PaperSize {
    QString key;     // stored in template files
    QString caption; // shown in the designer
    double width = 0;
    double height = 0;
};

class PaperSizes final {
public:
    PaperSizes() = delete;

    static const QList<PaperSize> &all();
    // The paper with this key, or null.
    static const PaperSize *find(const QString &key);
    // The key of the paper of this size (either orientation), or "Custom".
    static QString keyOf(double width, double height);
    static QString customKey() { return QStringLiteral("Custom"); }
};
