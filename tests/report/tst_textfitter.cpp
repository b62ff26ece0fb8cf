// Fitting a text into its object: as designed when it fits; smaller for numbers and for objects
// that ask for it, first on one line, then wrapped within the height, never below the readable
// minimum; wrapped at full size when the object grows; cut (and said so) when nothing helps.
#include "TextFitter.h"

#include <QtTest>

namespace {

ReportObject object(qreal width, qreal height, TextShrink shrink, bool grow = false) {
    ReportObject o;
    o.rect = QRectF(0, 0, width, height);
    o.fontSize = 10;
    o.shrink = shrink;
    o.canGrow = grow;
    return o;
}

const QString Figure = QStringLiteral("99999999999999.99");
const QString Name =
    QStringLiteral("广州金人牌不锈钢内六角圆柱头螺钉组合套装（含平垫弹垫）M6×30黄铜角页镀金加长型工业专用");

} // namespace

class TestTextFitter : public QObject {
    Q_OBJECT

private slots:
    void fits_data();
    void fits();
    void grownHeight();
};

void TestTextFitter::fits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("shrink");
    QTest::addColumn<bool>("grow");
    QTest::addColumn<QString>("expected"); // "as is", "smaller", "wrapped", "cut"
    const int numbers = int(TextShrink::Numbers), always = int(TextShrink::Always),
              never = int(TextShrink::Never);
    QTest::newRow("fits") << QStringLiteral("12.50") << true << 20.0 << numbers << false << "as is";
    QTest::newRow("a number too wide shrinks") << Figure << true << 24.0 << numbers << false << "smaller";
    QTest::newRow("a text too wide is cut by default") << Name << false << 60.0 << numbers << false << "cut";
    QTest::newRow("a number never shrunk is cut") << Figure << true << 20.0 << never << false << "cut";
    QTest::newRow("a text that may shrink: one line")
        << Name.left(20) << false << 60.0 << always << false << "smaller";
    QTest::newRow("too long for one line: wrapped") << Name << false << 60.0 << always << false << "wrapped";
    QTest::newRow("a growing text wraps at its size") << Name << false << 60.0 << never << true << "wrapped";
    QTest::newRow("nothing helps") << Name + Name + Name << false << 30.0 << always << false << "cut";
}

void TestTextFitter::fits() {
    QFETCH(QString, text);
    QFETCH(bool, number);
    QFETCH(qreal, width);
    QFETCH(int, shrink);
    QFETCH(bool, grow);
    QFETCH(QString, expected);
    const ReportObject o = object(width, 5, TextShrink(shrink), grow);
    TextFitter fitter;
    const FittedText f = fitter.fit(o, text, o.rect.size(), number);
    const qreal room = width - 2 * TextFitter::Padding;

    QCOMPARE(f.whole, expected != QLatin1String("cut"));
    QCOMPARE(f.lines.join(QString()), text);
    if (expected == QLatin1String("cut")) {
        // At its own size, or as small as allowed for one that may shrink.
        QCOMPARE(f.fontSize, shrink == int(TextShrink::Always) ? TextFitter::MinimumFontSize : o.fontSize);
        return;
    }
    if (expected == QLatin1String("as is")) {
        QCOMPARE(f.fontSize, o.fontSize);
        QCOMPARE(f.lines.size(), 1);
        return;
    }
    if (expected == QLatin1String("smaller")) {
        QCOMPARE(f.lines.size(), 1);
        QVERIFY(f.fontSize < o.fontSize && f.fontSize >= TextFitter::MinimumFontSize);
        // As large as fits: a tenth of a point more would not.
        QVERIFY(fitter.textWidth(o, text, f.fontSize) <= room);
        QVERIFY(fitter.textWidth(o, text, f.fontSize + 0.25) > room);
    } else {
        QVERIFY(f.lines.size() > 1);
        QCOMPARE(f.fontSize, grow ? o.fontSize : f.fontSize);
        QVERIFY(f.fontSize >= TextFitter::MinimumFontSize);
        if (!grow)
            QVERIFY(f.height() <= o.rect.height());
    }
    for (const QString &line : f.lines)
        QVERIFY2(fitter.textWidth(o, line, f.fontSize) <= room + 0.01, qPrintable(line));
}

void TestTextFitter::grownHeight() {
    TextFitter fitter;
    const ReportObject o = object(40, 8, TextShrink::Numbers, true);
    QCOMPARE(fitter.grownHeight(o, QStringLiteral("螺丝"), false), 8.0);
    const FittedText f = fitter.fit(o, Name, o.rect.size(), false);
    QCOMPARE(fitter.grownHeight(o, Name, false), f.height() + 2 * TextFitter::VerticalPadding);
    QVERIFY(f.height() > 8);
}

QTEST_MAIN(TestTextFitter)
#include "tst_textfitter.moc"
