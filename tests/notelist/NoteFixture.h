#pragma once

#include "TestSession.h"

#include <QStringList>

// The master data the notes of the list tests name: customers 甲公司 (category 华东, code 01),
// 乙公司 (上海, 0101, below 华东), O'Brien Ltd (华北, 02) and 丙公司 (no category); handlers
// 张三 (销售部, S) and 李四 (none).
inline void addNoteMasterData(TestSession &s) {
    s.exec({"insert into wldwfl (lbbh, lbmc, flbh, cc) values ('01', '华东', null, 1)",
            "insert into wldwfl (lbbh, lbmc, flbh, cc) values ('0101', '上海', '01', 2)",
            "insert into wldwfl (lbbh, lbmc, flbh, cc) values ('02', '华北', null, 1)",
            "insert into wldwzl (id, dwmc, iskh, lbbh) values ('W1', '甲公司', 1, '01')",
            "insert into wldwzl (id, dwmc, iskh, lbbh) values ('W2', '乙公司', 1, '0101')",
            "insert into wldwzl (id, dwmc, iskh, lbbh) values ('W3', 'O''Brien Ltd', 1, '02')",
            "insert into wldwzl (id, dwmc, iskh) values ('W4', '丙公司', 1)",
            "insert into ygfl (lbbh, lbmc, flbh, cc) values ('S', '销售部', null, 1)",
            "insert into ygzl (id, ygxm, lbbh) values ('E1', '张三', 'S')",
            "insert into ygzl (id, ygxm) values ('E2', '李四')"});
}

// One note header; amounts as SQL literals ("null" for none).
struct NoteRow {
    QString lsh;
    QString djbh;
    QString customer;
    QString handler;
    QString date; // yyyy-MM-dd
    QString amount = "100";
    QString discount = "0";
    QString received = "0";
    int valid = 1;
    int audited = 0;
};

inline QString insertNote(const NoteRow &n) {
    return QString(
               "insert into shdzb (lsh, djbh, wldw, jsr, ywrq, djje, yhje, yjje, yx, ysh, lrsj, lry) values "
               "('%1', '%2', '%3', '%4', '%5', %6, %7, %8, %9, %10, '%5 10:00:00', '默认员工')")
        .arg(n.lsh, n.djbh, QString(n.customer).replace("'", "''"), n.handler, n.date, n.amount, n.discount,
             n.received)
        .arg(n.valid)
        .arg(n.audited);
}

inline QString insertLine(const QString &lsh, int xh, const QString &product, const QString &quantity,
                          const QString &amount) {
    return QString("insert into shdcb (lsh, xh, spmc, dj, sl, je) values ('%1', %2, '%3', 1, %4, %5)")
        .arg(lsh)
        .arg(xh)
        .arg(product, quantity, amount);
}
