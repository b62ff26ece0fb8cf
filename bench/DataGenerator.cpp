/*
 * Fills an account set's database with reproducible invented business data: first categories,
 * customers, carriers, employees and products, then notes with their lines in date order. All
 * randomness comes from one seeded Random, so the same options give the same rows. Rows are
 * written as SQL text through a Writer, which packs statements into execute blocks and commits
 * every twenty blocks on one Qt SQL connection. After that connection is closed and removed,
 * finishBulkWork reopens the file through FirebirdConnection to rebuild the sales summaries and
 * index statistics.
 */
#include "DataGenerator.h"

#include "Clock.h"
#include "FirebirdConfig.h"
#include "FirebirdConnection.h"
#include "FirebirdError.h"
#include "IndexStatistics.h"
#include "Money.h"
#include "SalesSummaries.h"
#include "StringUtils.h"

#include <QDateTime>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Deterministic on every platform: only the raw engine output is used, never a standard
// distribution (their algorithms differ between libraries).
class Random {
public:
    // The same seed replays the same sequence of draws, so adding, removing or reordering any draw
    // below changes every later value.
    explicit Random(quint32 seed) : m_engine(seed) {}
    // Returns 0 for n of 0 or 1 without drawing; otherwise it takes the raw value modulo n. So
    // between(1, 9) is 1 + below(9), a number from 1 to 9.
    int below(int n) { return n <= 1 ? 0 : int(m_engine() % quint32(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // chance(60) is true for draws 0 to 59 out of 0 to 99, that is, 60 percent of the time.
    bool chance(int percent) { return below(100) < percent; }
    // Goes through below, so picking from a one-element vector consumes no draw.
    template <typename T> const T &pick(const std::vector<T> &v) { return v[size_t(below(int(v.size())))]; }

private:
    std::mt19937 m_engine;
};

const std::vector<QString> Cities = {"深圳", "广州", "东莞", "佛山", "中山", "珠海", "惠州",
                                     "上海", "杭州", "苏州", "宁波", "温州", "厦门", "泉州",
                                     "南京", "无锡", "长沙", "武汉", "成都", "重庆"};
const std::vector<QString> Brands = {"华强", "鑫达",   "宏远", "金源", "恒通", "永盛", "顺发",
                                     "联创", "新世纪", "万佳", "天成", "明辉", "振华", "嘉诚",
                                     "利丰", "大通",   "同心", "荣泰", "盛世", "博远"};
const std::vector<QString> Kinds = {"电子有限公司", "贸易商行",   "五金店",       "实业有限公司",
                                    "机电设备厂",   "建材经营部", "科技有限公司", "电器商行"};
const std::vector<QString> Carriers = {"顺丰速运", "德邦物流", "中通快运", "安能物流", "百世快运",
                                       "申通快递", "韵达快运", "天地华宇", "佳吉快运", "壹米滴答"};
const std::vector<QString> Surnames = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周",
                                       "徐", "孙", "马", "朱", "胡", "郭", "何", "林", "罗", "高"};
const std::vector<QString> Given = {"伟", "芳", "娜", "敏", "静", "强",   "磊",   "军",   "洋",   "勇",
                                    "艳", "杰", "涛", "明", "超", "秀英", "建华", "志强", "丽娟", "海燕"};
struct ProductKind {
    QString name;
    QString unit;
    int category; // index into ProductCategories
    // Price range in cents; the drawn value is multiplied by 100 into Money units.
    int minCents;
    int maxCents;
};
// Product i takes kind (i - 1) modulo these 16 kinds, so this order fixes which kind each product
// code gets.
const std::vector<ProductKind> ProductKinds = {
    {"碳膜电阻", "个", 0, 1, 20},      {"贴片电容", "个", 0, 1, 50},       {"电解电容", "个", 0, 10, 300},
    {"发光二极管", "个", 0, 5, 80},    {"轻触开关", "个", 1, 10, 200},     {"墙壁插座", "个", 1, 800, 3500},
    {"空气开关", "个", 1, 1500, 9000}, {"不锈钢螺丝", "盒", 2, 500, 4000}, {"六角螺母", "盒", 2, 300, 2500},
    {"平垫圈", "盒", 2, 200, 1500},    {"电工胶布", "卷", 3, 150, 800},    {"铜芯电线", "卷", 3, 8000, 45000},
    {"网线", "箱", 3, 15000, 60000},   {"扳手", "把", 4, 1200, 8000},      {"螺丝刀", "把", 4, 500, 3000},
    {"电钻", "台", 4, 15000, 90000},
};
const std::vector<QString> ProductCategories = {"电子元件", "开关插座", "紧固件", "线材胶带", "工具"};

// Zero-pads the number to six digits, so code("KH", 7) gives "KH000007"; larger numbers keep all
// their digits.
QString code(const char *prefix, int n) {
    return QString::fromLatin1(prefix) + QString::number(n).rightJustified(6, u'0');
}

// Collects statement texts and executes them in batches inside the open transaction of its
// connection. The first failure is kept in m_error; after that, add and flush do nothing and
// return false, so callers may ignore single results and check once.
class Writer {
public:
    explicit Writer(QSqlDatabase db) : m_db(std::move(db)) {}

    // Statements are gathered into one execute block (the engine parses one text instead of
    // thousands) and written in transactions of many blocks.
    bool add(const QString &statement) {
        if (!m_error.isEmpty())
            return false;
        const QByteArray bytes = statement.toUtf8();
        // The engine allows 64 KB of text and 256 table contexts per statement.
        if ((m_bytes + bytes.size() > 60000 || m_block.size() >= 200) && !flush())
            return false;
        m_block << statement;
        // Each statement also counts the two characters of the ";\n" that joins it to the next.
        m_bytes += bytes.size() + 2;
        return true;
    }

    bool flush() {
        if (!m_error.isEmpty())
            return false;
        if (m_block.isEmpty())
            return true;
        QSqlQuery q(m_db);
        const QString sql = "execute block as begin\n" + m_block.join(";\n") + ";\nend";
        m_block.clear();
        // The 200 is reserved for the execute block's own opening and closing text, the same start
        // value as the member.
        m_bytes = 200;
        if (!q.exec(sql)) {
            // The message keeps the first 2000 characters of the failing block for diagnosis.
            m_error = q.lastError().text() + "\n" + sql.left(2000);
            return false;
        }
        // Every twentieth executed block ends the transaction, which bounds how much one
        // transaction holds.
        if (++m_blocksInTransaction >= 20)
            return commit();
        return true;
    }

    bool commit() {
        m_blocksInTransaction = 0;
        // Ends the current transaction and at once starts the next, so later statements still run
        // inside a transaction; the counter is reset even if this fails.
        if (!m_db.commit() || !m_db.transaction()) {
            m_error = m_db.lastError().text();
            return false;
        }
        return true;
    }

    const QString &error() const { return m_error; }

private:
    QSqlDatabase m_db;
    QStringList m_block;
    qsizetype m_bytes = 200;
    int m_blocksInTransaction = 0;
    QString m_error;
};

QString values(const QStringList &items) {
    return " values (" + items.join(", ") + ")";
}

// An empty text becomes SQL null rather than an empty string literal.
QString nullable(const QString &text) {
    return text.isEmpty() ? QStringLiteral("null") : sqlQuote(text);
}

// The sales statistics' sums made once from the notes rather than from a million waiting
// changes, and the index statistics of the grown tables.
bool finishBulkWork(const QString &dataFile, QString *error) {
    try {
        FirebirdConnection connection;
        connection.open(dataFile);
        SalesSummaries::rebuild(connection);
        IndexStatistics::recompute(connection, Clock::now());
    } catch (const FirebirdError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

} // namespace

bool GenerateAccountSetData(const QString &dataFile, const DataGeneratorOptions &o, QString *error,
                            const std::function<void(int)> &progress) {
    // The UUID-based name keeps this Qt connection apart from any other named connection in the
    // process.
    const QString connection = "datagen-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = FirebirdConfig::configure(connection, dataFile);
        if (!db.open() || !db.transaction()) {
            if (error)
                *error = db.lastError().text();
        } else {
            // Seeded from the options, so equal options reproduce the same data.
            Random rnd(o.seed);
            Writer w(db);
            auto fail = [&]() {
                if (error)
                    *error = w.error();
                db.rollback();
                return false;
            };
            // Returns false at the first failure; `fail` then copies the Writer's error and rolls
            // back the open transaction.
            ok = [&]() {
                // Categories: partners, products, employees.
                const QStringList partnerCats = {"客户", "华南客户", "华东客户", "物流公司"};
                // These adds ignore their results: a failure stays in the Writer and surfaces at
                // the flush and commit before the notes.
                w.add("insert into wldwfl (lbbh, lbmc, flbh, cc)" + values({"'WF1'", "'客户'", "null", "1"}));
                w.add("insert into wldwfl (lbbh, lbmc, flbh, cc)" +
                      values({"'WF2'", "'华南客户'", "'WF1'", "2"}));
                w.add("insert into wldwfl (lbbh, lbmc, flbh, cc)" +
                      values({"'WF3'", "'华东客户'", "'WF1'", "2"}));
                w.add("insert into wldwfl (lbbh, lbmc, flbh, cc)" +
                      values({"'WF4'", "'物流公司'", "null", "1"}));
                w.add("insert into spfl (lbbh, lbmc, flbh, cc)" +
                      values({"'SF0'", "'电工电料'", "null", "1"}));
                // Categories SF000001 upward sit under SF0; each product refers to one of them
                // through ProductKind::category + 1.
                for (size_t i = 0; i < ProductCategories.size(); ++i)
                    w.add("insert into spfl (lbbh, lbmc, flbh, cc)" +
                          values({sqlQuote(code("SF", int(i) + 1)), sqlQuote(ProductCategories[i]), "'SF0'",
                                  "2"}));
                w.add("insert into ygfl (lbbh, lbmc, flbh, cc)" + values({"'YF1'", "'销售部'", "null", "1"}));
                w.add("insert into ygfl (lbbh, lbmc, flbh, cc)" + values({"'YF2'", "'仓库'", "null", "1"}));

                // Customers with unique names.
                std::vector<QString> customers;
                // One set of taken names serves both customers and employees, so no employee
                // shares a customer's name either.
                QSet<QString> taken;
                for (int i = 1; i <= o.customers; ++i) {
                    QString name = rnd.pick(Cities) + rnd.pick(Brands) + rnd.pick(Kinds);
                    // A repeated name gets the customer's running number appended.
                    if (taken.contains(name))
                        name += QString::number(i);
                    taken.insert(name);
                    customers.push_back(name);
                    // About 60 percent go to WF2, 32 percent (80 percent of the remaining 40) to
                    // WF3, and 8 percent to WF1.
                    const QString category = rnd.chance(60) ? "'WF2'" : (rnd.chance(80) ? "'WF3'" : "'WF1'");
                    const QString person = rnd.pick(Surnames) + rnd.pick(Given);
                    // The phone number adds below(89999999) to 10000000, giving eight digits from
                    // 10000000 to 99999998 after the 138.
                    w.add("insert into wldwzl (id, dwmc, lxr, lxdh, lxdz, lbbh, jm, iskh, isgys, iswlgs)" +
                          values({sqlQuote(code("KH", i)), sqlQuote(name), sqlQuote(person),
                                  sqlQuote(QString("138%1").arg(10000000 + rnd.below(89999999))),
                                  sqlQuote(name.left(2) + "市" + rnd.pick(Brands) + "路" +
                                           QString::number(rnd.between(1, 999)) + "号"),
                                  category, sqlQuote(QString("KH%1").arg(i)), "1", "0", "0"}));
                }
                std::vector<QString> carriers;
                for (int i = 1; i <= o.carriers; ++i) {
                    // Carriers cycle through the ten names; from the eleventh on, the number is
                    // appended, so carrier 12 takes the second name followed by 12.
                    QString name = Carriers[size_t(i - 1) % Carriers.size()];
                    if (i > int(Carriers.size()))
                        name += QString::number(i);
                    carriers.push_back(name);
                    w.add("insert into wldwzl (id, dwmc, lxdh, lbbh, iskh, isgys, iswlgs)" +
                          values({sqlQuote(code("WL", i)), sqlQuote(name),
                                  sqlQuote(QString("400%1").arg(1000000 + i)), "'WF4'", "0", "0", "1"}));
                }
                // Employees, besides the default operator.
                std::vector<QString> employees{QStringLiteral("默认员工")};
                for (int i = 1; i <= o.employees; ++i) {
                    QString name = rnd.pick(Surnames) + rnd.pick(Given);
                    if (taken.contains(name))
                        name += QString::number(i);
                    taken.insert(name);
                    employees.push_back(name);
                    w.add("insert into ygzl (id, ygxm, xb, lbbh, kdl)" +
                          values({sqlQuote(code("YG", i)), sqlQuote(name), rnd.chance(50) ? "'男'" : "'女'",
                                  rnd.chance(80) ? "'YF1'" : "'YF2'", "0"}));
                }
                // Products: kinds times models.
                struct Product {
                    QString name, model, unit;
                    Money price;
                };
                std::vector<Product> products;
                for (int i = 1; i <= o.products; ++i) {
                    // Product 17 takes kind 0 again with series 2, so its model is LM-0002; name
                    // and model together stay distinct.
                    const ProductKind &k = ProductKinds[size_t(i - 1) % ProductKinds.size()];
                    const int series = (i - 1) / int(ProductKinds.size()) + 1;
                    const Product p{k.name, QString("LM-%1").arg(series, 4, 10, QChar(u'0')), k.unit,
                                    Money::fromUnits(qint64(rnd.between(k.minCents, k.maxCents)) * 100)};
                    products.push_back(p);
                    w.add("insert into spzl (id, spmc, xhgg, dw, dj, lbbh, jm)" +
                          values({sqlQuote(code("SP", i)), sqlQuote(p.name), sqlQuote(p.model),
                                  sqlQuote(p.unit), p.price.toPlainString(),
                                  sqlQuote(code("SF", k.category + 1)), sqlQuote(QString("SP%1").arg(i))}));
                }
                // Master data is committed before the notes are written, and this is the first
                // point where a failed add is noticed.
                if (!w.flush() || !w.commit())
                    return false;

                // How many lines each note gets: 1 to 9 at random, then nudged to the exact total.
                std::vector<int> lineCounts(size_t(std::max(o.notes, 0)));
                long long total = 0;
                for (int &c : lineCounts) {
                    c = rnd.between(1, 9);
                    total += c;
                }
                // Each step picks a random note and moves its count one line toward the target,
                // staying within 1 to 20. With 2700 notes averaging five lines, about 13500 falls
                // to 10800. The guard of 100 × lines steps ends the loop when the target cannot be
                // reached, for example with fewer lines than notes, and leaves the total off
                // target.
                for (long long guard = 0; total != o.lines && !lineCounts.empty() && guard < 100LL * o.lines;
                     ++guard) {
                    int &c = lineCounts[size_t(rnd.below(int(lineCounts.size())))];
                    if (total < o.lines && c < 20) {
                        ++c;
                        ++total;
                    } else if (total > o.lines && c > 1) {
                        --c;
                        --total;
                    }
                }

                // Notes in date order, evenly over the period, numbered per month as the
                // default rule "No-" + yyyymm + 4 digits does.
                const qint64 days = std::max<qint64>(1, o.firstDay.daysTo(o.lastDay) + 1);
                int monthSequence = 0;
                QString currentMonth;
                QDateTime previous;
                for (int n = 0; n < o.notes; ++n) {
                    // Spreads the notes evenly in order: with 1096 days and 2700 notes, note 1000
                    // falls 1000 × 1096 / 2700 = 405 days after firstDay.
                    const QDate day = o.firstDay.addDays(qint64(n) * days / std::max(1, o.notes));
                    // A time from 08:00:00 up to 18:00:00 plus at most 999 ms.
                    QDateTime stamp(day,
                                    QTime(8, 0).addMSecs(rnd.between(0, 36000) * 1000 + rnd.below(1000)));
                    if (previous.isValid() && stamp <= previous)
                        stamp = previous.addMSecs(1 + rnd.below(5000));
                    // Today's notes were entered before now, so that a note typed next sorts after
                    // them; a millisecond is left for each note still to come.
                    if (o.latest.isValid())
                        stamp = std::min(stamp, o.latest.addMSecs(-(o.notes - n)));
                    // The clamp only lowers a stamp to latest minus the number of notes still to
                    // come, and that bound grows by one millisecond per note. So stamps stay
                    // strictly increasing, and each serialKey below is unique.
                    previous = stamp;
                    const QString month = day.toString("yyyyMM");
                    // Notes come in date order, so the sequence restarts once per month, and each
                    // month's first note ends in 0001.
                    if (month != currentMonth) {
                        currentMonth = month;
                        monthSequence = 0;
                    }
                    // The key keeps milliseconds, which makes it unique per note; the header row
                    // and all of its lines share it.
                    const QString serialKey = stamp.toString("yyyyMMddhhmmsszzz");
                    const QString djbh =
                        "No-" + month + QString::number(++monthSequence).rightJustified(4, u'0');

                    Money sum;
                    QStringList lines;
                    // The lines are built before the header so that the header can carry their
                    // sum; they are written after it.
                    for (int x = 1; x <= lineCounts[size_t(n)]; ++x) {
                        const Product &p = rnd.pick(products);
                        const Money quantity = Money::fromInteger(rnd.between(1, 200));
                        // Each line amount is quantity times price, and the header total is the
                        // sum of these amounts.
                        const Money amount = quantity.times(p.price, 2);
                        sum += amount;
                        lines << "insert into shdcb (lsh, xh, spmc, xhgg, dw, dj, sl, je)" +
                                     values({sqlQuote(serialKey), QString::number(x), sqlQuote(p.name),
                                             sqlQuote(p.model), sqlQuote(p.unit), p.price.toPlainString(),
                                             quantity.toPlainString(), amount.toPlainString()});
                    }
                    // One note in ten gets a discount of 1 to 50 whole units, which is subtracted
                    // to give the amount due.
                    const Money discount = rnd.chance(10) ? Money::fromInteger(rnd.between(1, 50)) : Money();
                    const Money due = sum - discount;
                    // paidChoice 0 to 5 (60 percent) pays the due amount in full, 6 and 7 pay half
                    // of its whole units, and 8 and 9 pay nothing.
                    int paidChoice = rnd.below(10);
                    const bool shipped = rnd.chance(30);
                    const bool valid = !rnd.chance(2);
                    bool audited = rnd.chance(80);
                    // Notes more than openDays before lastDay are nearly all settled: 94 percent
                    // paid in full, 4 percent half paid, 2 percent unpaid, and 98 percent audited.
                    if (o.openDays > 0 && day.daysTo(o.lastDay) > o.openDays) {
                        // Drawn only then, so that the default mix stays the same data.
                        const int settled = rnd.below(100);
                        paidChoice = settled < 94 ? 0 : settled < 98 ? 6 : 9;
                        audited = !rnd.chance(2);
                    }
                    // Half payment halves the whole part of `due` by integer division, so a due of
                    // 125.50 gives 125 / 2 = 62.
                    const Money paid = paidChoice < 6 ? due
                                       : paidChoice < 8
                                           ? Money::fromInteger((due.units() / Money::UnitsPerOne) / 2)
                                           : Money();
                    const QString customer = rnd.pick(customers);
                    const QString time = sqlQuote(stamp.toString("yyyy-MM-dd hh:mm:ss"));
                    // Unlike the master data adds, this result is checked, so a failure stops the
                    // notes at once.
                    if (!w.add(
                            "insert into shdzb (lsh, djbh, ddh, wldw, jsr, cydw, cyr, cydh, ydhm, yf, djje, "
                            "yhje, yjje, "
                            "ywrq, lrsj, lry, bz, wldwxx, wlxx, yx, ysh, shr, shsj)" +
                            values({sqlQuote(serialKey),
                                    sqlQuote(djbh),
                                    rnd.chance(30) ? sqlQuote(QString("PO%1").arg(n + 1)) : "null",
                                    sqlQuote(customer),
                                    sqlQuote(rnd.pick(employees)),
                                    shipped ? sqlQuote(rnd.pick(carriers)) : "null",
                                    shipped ? sqlQuote(rnd.pick(Surnames) + "师傅") : "null",
                                    shipped ? sqlQuote(QString("139%1").arg(10000000 + rnd.below(89999999)))
                                            : "null",
                                    shipped ? sqlQuote(QString("YD%1").arg(serialKey.right(10))) : "null",
                                    shipped ? QString::number(rnd.between(10, 300)) : "0",
                                    sum.toPlainString(),
                                    discount.toPlainString(),
                                    paid.toPlainString(),
                                    sqlDate(day),
                                    time,
                                    "'默认员工'",
                                    nullable(rnd.chance(10) ? QStringLiteral("请尽快送货") : QString()),
                                    "0",
                                    shipped ? "1" : "0",
                                    valid ? "1" : "0",
                                    audited ? "1" : "0",
                                    audited ? "'默认员工'" : "null",
                                    audited ? time : "null"})))
                        return false;
                    for (const QString &line : std::as_const(lines))
                        if (!w.add(line))
                            return false;
                    // Progress is reported every 10000 notes with the count done so far; with
                    // fewer notes it is never called.
                    if (progress && (n + 1) % 10000 == 0)
                        progress(n + 1);
                }
                // Executes the last partial block and commits the last transaction; only then does
                // the lambda return true.
                return w.flush() && db.commit();
            }();
            // The rollback discards only what is not yet committed; earlier commits, such as the
            // master data, stay in the file.
            if (!ok)
                fail();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    // Summaries and statistics are rebuilt only after the inserts succeeded and the Qt connection
    // is gone.
    if (ok)
        ok = finishBulkWork(dataFile, error);
    return ok;
}
