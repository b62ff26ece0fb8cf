#pragma once

#include <QByteArray>
#include <QColor>
#include <QFlags>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A report template: the page, the bands in their fixed order and the objects placed on them.
// Every length is in millimetres; objects are placed relative to the top left corner of their
// band. A template is a plain value: the designer copies it for undo, the builder reads it.

enum class ObjectKind { Text, Line, Rectangle, Picture };

// Whether a text too wide or too tall for its object prints smaller (down to a readable
// minimum, then on more lines) rather than cut: numbers by default, because a figure printed in
// part is a wrong figure.
enum class TextShrink { Numbers, Always, Never };

enum class FrameSide { Left = 0x1, Top = 0x2, Right = 0x4, Bottom = 0x8 };
Q_DECLARE_FLAGS(FrameSides, FrameSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(FrameSides)

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    // Line: from the top left to the bottom right corner (a zero width or height makes it
    // vertical or horizontal).
    QRectF rect;
    // Text: literal text with [expressions].
    QString text;
    QString fontFamily = defaultFontFamily();
    qreal fontSize = 10.5; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    TextShrink shrink = TextShrink::Numbers;
    // The band grows so that the text, wrapped, shows whole; objects reaching the band's bottom
    // grow with it.
    bool canGrow = false;
    FrameSides frame;         // text: the sides that get a line
    qreal lineWidth = 0.2;    // frames, lines and rectangle outlines
    QColor color = Qt::black; // text and lines
    QColor fill;              // background; invalid: none
    // Display format of the values of the expressions ("0.00", "yyyy-mm-dd"); empty: the
    // format of the data set's column, or the plain value.
    QString format;
    QByteArray picture; // image file bytes (PNG, JPEG)
    bool keepAspect = true;

    static QString defaultFontFamily() { return QStringLiteral("宋体"); }

    friend bool operator==(const ReportObject &, const ReportObject &) = default;
};

// The bands, in the order they print. Values are stored in template files by name.
enum class BandType { ReportTitle, PageHeader, Header, MasterData, Footer, PageFooter, ReportSummary };

struct ReportBand {
    BandType type = BandType::MasterData;
    qreal height = 10;
    // MasterData: the data set whose rows it prints (none: printed once), and the expression
    // giving the least number of rows; empty copies of the band fill up to it.
    QString dataSet;
    QString minimumRows;
    QList<ReportObject> objects;

    friend bool operator==(const ReportBand &, const ReportBand &) = default;
};

struct PageSetup {
    QString paper = QStringLiteral("A4"); // a PaperSizes key, or "Custom"
    qreal width = 210;                    // as the paper is named (portrait)
    qreal height = 297;
    bool landscape = false;
    qreal leftMargin = 10;
    qreal topMargin = 10;
    qreal rightMargin = 10;
    qreal bottomMargin = 10;

    // The page as it prints: width and height swapped in landscape.
    QSizeF size() const { return landscape ? QSizeF(height, width) : QSizeF(width, height); }
    qreal contentWidth() const { return size().width() - leftMargin - rightMargin; }

    friend bool operator==(const PageSetup &, const PageSetup &) = default;
};

class ReportTemplate final {
public:
    QString type; // the template type code ("ShdMb")
    PageSetup page;

    const QList<ReportBand> &bands() const { return m_bands; }
    // The band of this type, or null. At most one band of each type.
    const ReportBand *band(BandType type) const;
    ReportBand *band(BandType type);
    // Adds the band in its place in the print order; replaces a band of the same type.
    ReportBand &setBand(const ReportBand &band);
    void removeBand(BandType type);

    static QString bandName(BandType type);
    // The type of a stored band name; false for an unknown one.
    static bool bandType(const QString &name, BandType &type);
    // The caption the designer shows.
    static QString bandCaption(BandType type);

    friend bool operator==(const ReportTemplate &, const ReportTemplate &) = default;

private:
    QList<ReportBand> m_bands; // in BandType order
};
