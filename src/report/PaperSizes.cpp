/*
 * A fixed table of named papers, built once on first use. find looks a paper up by its key, and
 * keyOf matches a size in either orientation within 0.05 mm, falling back to the custom key.
 */
#include "PaperSizes.h"

#include <cmath>

const QList<PaperSize> &PaperSizes::all() {
    static const QList<PaperSize> sizes{
        {QStringLiteral("A4"), QStringLiteral("A4 (210×297)"), 210, 297},
        {QStringLiteral("A5"), QStringLiteral("A5 (148×210)"), 148, 210},
        {QStringLiteral("B5"), QStringLiteral("B5 (182×257)"), 182, 257},
        {QStringLiteral("Letter"), QStringLiteral("Letter (215.9×279.4)"), 215.9, 279.4},
        {QStringLiteral("Continuous"), QStringLiteral("连续纸 (241×279.4)"), 241, 279.4},
        {QStringLiteral("ContinuousHalf"), QStringLiteral("二等分 (241×139.7)"), 241, 139.7},
        {QStringLiteral("ContinuousThird"), QStringLiteral("三等分 (241×93.1)"), 241, 93.1},
    };
    return sizes;
}

// The pointer points into the static list, so it stays valid for the rest of the program.
const PaperSize *PaperSizes::find(const QString &key) {
    for (const PaperSize &p : all())
        if (p.key == key)
            return &p;
    return nullptr;
}

QString PaperSizes::keyOf(double width, double height) {
    // E.g. 297 × 210 matches A4 turned sideways, and 210.04 × 297 still counts as A4.
    const auto same = [](double a, double b) { return std::abs(a - b) < 0.05; };
    for (const PaperSize &p : all())
        if ((same(p.width, width) && same(p.height, height)) ||
            (same(p.width, height) && same(p.height, width)))
            return p.key;
    return customKey();
}
