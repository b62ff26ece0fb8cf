#include "ChineseAmount.h"

#include <QStringList>

#include <array>

QString chineseDigit(int digit) {
    static const std::array<QString, 10> numerals = {
        QStringLiteral("零"), QStringLiteral("壹"), QStringLiteral("贰"), QStringLiteral("叁"),
        QStringLiteral("肆"), QStringLiteral("伍"), QStringLiteral("陆"), QStringLiteral("柒"),
        QStringLiteral("捌"), QStringLiteral("玖")};
    const int d = digit < 0 ? -digit : digit;
    return d <= 9 ? numerals[d] : QString();
}

QString amountInCapitals(Money amount) {
    const std::int64_t fen = amount.roundedHalfEven(2).units() / 100; // signed count of fen
    if (fen == 0)
        return QStringLiteral("零元整");
    const std::int64_t n = fen < 0 ? -fen : fen;
    // The whole yuan of the rounded amount, so that 9.999 reads 壹拾元整 and not 壹拾整.
    const std::int64_t yuan = n / 100;
    const QString s = QString::number(n);
    auto digitAt = [&s](int k) { return k < s.size() ? s[s.size() - 1 - k].unicode() - u'0' : 0; };
    auto yuanIf = [yuan](std::int64_t divisor) {
        return yuan % divisor == 0 ? QStringLiteral("元") : QString();
    };

    QString result;
    bool zeroPending = digitAt(0) == 0;
    for (int k = 0; k < s.size(); ++k) {
        const int d = digitAt(k);
        if (d != 0) {
            // Each piece goes in front of what is there, so a unit list reads right to left.
            QStringList units;
            auto add = [&units](const QString &piece) {
                if (!piece.isEmpty())
                    units << piece;
            };
            switch (k) {
            case 0:
                add(QStringLiteral("分"));
                break;
            case 1:
                add(QStringLiteral("角"));
                break;
            case 2:
                add(QStringLiteral("元"));
                break;
            case 3:
                add(yuanIf(10));
                add(QStringLiteral("拾"));
                break;
            case 4:
                add(yuanIf(100));
                add(QStringLiteral("佰"));
                break;
            case 5:
                add(yuanIf(1000));
                add(QStringLiteral("仟"));
                break;
            case 6:
                add(yuanIf(10000));
                add(QStringLiteral("万"));
                break;
            case 7:
                if (digitAt(6) != 0) {
                    add(QStringLiteral("拾"));
                } else {
                    add(yuanIf(100000));
                    add(QStringLiteral("拾万"));
                }
                break;
            case 8:
                if (!(digitAt(7) != 0 && digitAt(6) != 0)) {
                    add(yuanIf(1000000));
                    if ((yuan / 10000) % 100 == 0)
                        add(QStringLiteral("万"));
                }
                add(QStringLiteral("佰"));
                break;
            case 9:
                if (!(digitAt(8) != 0 && digitAt(7) != 0 && digitAt(6) != 0)) {
                    add(yuanIf(10000000));
                    if ((yuan / 10000) % 1000 == 0)
                        add(QStringLiteral("万"));
                }
                add(QStringLiteral("仟"));
                break;
            case 10:
                add(yuanIf(100000000));
                add(QStringLiteral("亿"));
                break;
            case 11:
                if (digitAt(10) != 0) {
                    add(QStringLiteral("拾"));
                } else {
                    add(yuanIf(1000000000));
                    add(QStringLiteral("拾亿"));
                }
                break;
            default:
                break; // no unit beyond the 十亿 place
            }
            for (const QString &piece : std::as_const(units))
                result.prepend(piece);
            result.prepend(chineseDigit(d));
            zeroPending = false;
        } else {
            if (!zeroPending)
                result.prepend(QStringLiteral("零"));
            zeroPending = true;
        }
    }
    result += QStringLiteral("整");
    return fen < 0 ? QStringLiteral("负") + result : result;
}
