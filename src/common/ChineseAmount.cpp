#include "ChineseAmount.h"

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
    const std::int64_t yuan = n / 100;
    const QString digits = QString::number(n);

    // The yuan read in groups of four digits (个, 万, 亿, 万亿), each digit with 拾/佰/仟 inside its
    // group; then 角 and 分. A run of zeros between two written digits reads as one 零, wherever
    // it lies (101000: 壹拾万零壹仟元, 10.5: 壹拾元零伍角); zeros at the end read as nothing.
    static const std::array<QString, 4> inGroup = {QString(), QStringLiteral("拾"), QStringLiteral("佰"),
                                                   QStringLiteral("仟")};
    const auto groupOf = [&digits](int firstPlace) { // true when any digit of the group is not 0
        for (int p = firstPlace; p < firstPlace + 4; ++p) {
            const int k = p + 2;
            if (k < digits.size() && digits[digits.size() - 1 - k] != u'0')
                return true;
        }
        return false;
    };
    QString result;
    bool zeroPending = false;
    for (int k = int(digits.size()) - 1; k >= 0; --k) {
        const int d = digits[digits.size() - 1 - k].unicode() - u'0';
        if (d == 0) {
            zeroPending = !result.isEmpty();
        } else {
            if (zeroPending)
                result += QStringLiteral("零");
            zeroPending = false;
            result += chineseDigit(d);
            if (k == 1)
                result += QStringLiteral("角");
            else if (k == 0)
                result += QStringLiteral("分");
            else
                result += inGroup[(k - 2) % 4];
        }
        if (k < 2 || (k - 2) % 4 != 0)
            continue;
        // The last digit of a group: the group's unit, when the group holds a digit.
        switch ((k - 2) / 4) {
        case 0:
            if (yuan > 0)
                result += QStringLiteral("元");
            break;
        case 1:
            if (groupOf(4))
                result += QStringLiteral("万");
            break;
        case 2:
            if (groupOf(8))
                result += QStringLiteral("亿");
            break;
        default:
            // 壹拾贰万叁仟亿: the 亿 of the group below stands for both.
            if (groupOf(12))
                result += groupOf(8) ? QStringLiteral("万") : QStringLiteral("万亿");
            break;
        }
    }
    result += QStringLiteral("整");
    return fen < 0 ? QStringLiteral("负") + result : result;
}
