#pragma once

#include <QDate>
#include <QStringList>

#include <optional>

// The quick periods offered beside a pair of date pickers, as days counted from "today" (read
// from the clock by the caller, so a test can stand on any day). Weeks run Sunday to Saturday.
//
//     const auto period = QuickPeriod::range("上月", Clock::today());   // on 31 March: 1-28/29 Feb
//     from->setDate(period->first); to->setDate(period->last);
class QuickPeriod final {
public:
    struct Range {
        QDate first;
        QDate last;
        friend bool operator==(const Range &, const Range &) = default;
    };

    // "今天", "昨天", "本月", "上月", "本周", "上周", "今年", "去年", in this order.
    static QStringList names();
    // The first and last day of the period `name` on the day `today`; nothing for another name.
    static std::optional<Range> range(const QString &name, const QDate &today);
};
