#pragma once

#include "ReportDocument.h"

#include <QByteArray>
#include <QString>

// The report as rich text (RTF): each text in a frame placed on the page in twips, with its
// font, alignment and borders; lines and rectangles as drawing objects; pictures as PNG; a page
// break between pages. Non-ASCII characters are written as \uN? so any reader shows Chinese.
class RtfExport final {
public:
    RtfExport() = delete;
    static QByteArray toRtf(const ReportDocument &document);
    static bool write(const ReportDocument &document, const QString &path, QString *error = nullptr);
    // A text as RTF characters: \, { and } escaped, line breaks as \line, others as \uN?.
    static QByteArray escape(const QString &text);
};
