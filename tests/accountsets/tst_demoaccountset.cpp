// The demonstration account set: what it holds, and that a program folder makes it once.
#include "DemoAccountSet.h"
#include "DemoMaker.h"
#include "FirebirdConnection.h"
#include "FirebirdTransaction.h"
#include "GlobalInfo.h"
#include "IniFile.h"
#include "Operator.h"
#include "PasswordDigest.h"
#include "Permissions.h"
#include "TestHome.h"
#include "UserVerification.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <memory>

class TestDemoAccountSet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void madeForThreeYearsUpToNow();
    void madeOnceAtTheFirstStart();

private:
    QVariant scalar(const QString &sql);
    QStringList column(const QString &sql);

    std::unique_ptr<TestHome> m_home;
    QString m_folder;
    std::unique_ptr<FirebirdConnection> m_connection;
    // Monday 7 November 2011, 9:00: the moment the demonstration is made.
    const QDateTime m_now{QDate(2011, 11, 7), QTime(9, 0)};
};

void TestDemoAccountSet::initTestCase() {
    m_home = std::make_unique<TestHome>();
    m_folder = m_home->path() + QStringLiteral("data/demo/");
    QString error;
    QVERIFY2(DemoMaker::make(m_folder, m_home->path() + QStringLiteral("defzt"), m_now, &error),
             qPrintable(error));
    m_connection = std::make_unique<FirebirdConnection>();
    m_connection->open(m_folder + QStringLiteral("data.mdb"));
}

QVariant TestDemoAccountSet::scalar(const QString &sql) {
    FirebirdTransaction t(*m_connection, FirebirdTransaction::Mode::ReadOnly);
    return t.query(sql).value(0, 0);
}

QStringList TestDemoAccountSet::column(const QString &sql) {
    FirebirdTransaction t(*m_connection, FirebirdTransaction::Mode::ReadOnly);
    const DataTable rows = t.query(sql);
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, 0).toString().trimmed();
    return out;
}

void TestDemoAccountSet::madeForThreeYearsUpToNow() {
    QVERIFY(!QDir(m_home->path() + QStringLiteral("data/demo.partial")).exists());

    // Three years of notes, none entered later than the moment the demonstration was made, so
    // that a note typed next sorts after all of them.
    QCOMPARE(scalar(QStringLiteral("select min(ywrq) from shdzb")).toDate(), QDate(2008, 11, 8));
    QCOMPARE(scalar(QStringLiteral("select max(ywrq) from shdzb")).toDate(), m_now.date());
    QVERIFY(scalar(QStringLiteral("select max(lrsj) from shdzb")).toDateTime() <= m_now);
    QVERIFY(scalar(QStringLiteral("select max(lsh) from shdzb")).toString() <=
            m_now.toString(QStringLiteral("yyyyMMddhhmmsszzz")));
    QVERIFY(scalar(QStringLiteral("select count(*) from shdzb")).toInt() >= 2000);

    // Old notes audited and paid, as a shop's are; the last two months still being worked on;
    // a few voided.
    const QString old = QStringLiteral(" from shdzbst where ywrq < '2011-09-01' and yx = 1");
    const QString recent = QStringLiteral(" from shdzbst where ywrq > '2011-09-10' and yx = 1");
    const auto share = [this](const QString &part, const QString &whole) {
        return scalar(QStringLiteral("select count(*)") + part).toDouble() /
               scalar(QStringLiteral("select count(*)") + whole).toDouble();
    };
    QVERIFY(share(old + QStringLiteral(" and ysh = 1"), old) > 0.95);
    QVERIFY(share(old + QStringLiteral(" and yjq = 1"), old) > 0.9);
    QVERIFY(share(recent + QStringLiteral(" and ysh = 0"), recent) > 0.1);
    QVERIFY(share(recent + QStringLiteral(" and yjje > 0 and yjq = 0"), recent) > 0.1);
    QVERIFY(share(recent + QStringLiteral(" and yjje = 0 and bdys > 0"), recent) > 0.1);
    const double voided = share(QStringLiteral(" from shdzb where yx = 0"), QStringLiteral(" from shdzb"));
    QVERIFY2(voided > 0.005 && voided < 0.05, qPrintable(QString::number(voided)));

    // Every partner, product and employee in a category, in trees of more than one level.
    for (const char *uncategorized : {"wldwzl where lbbh is null", "spzl where lbbh is null",
                                      "ygzl where lbbh is null and ygxm <> '默认员工'"})
        QCOMPARE(scalar(QStringLiteral("select count(*) from ") + QString::fromUtf8(uncategorized)).toInt(),
                 0);
    for (const char *table : {"wldwfl", "spfl"})
        QVERIFY(
            scalar(QStringLiteral("select count(*) from %1 where flbh is not null").arg(QLatin1String(table)))
                .toInt() > 0);

    // Two operators with the empty password; the second may write notes but not audit them, see
    // the sales statistics or change settings.
    QCOMPARE(column(QStringLiteral("select ygxm from ygzl where kdl = 1 order by ygxm")),
             (QStringList{DemoMaker::clerkName(), QStringLiteral("默认员工")}));
    Operator clerk;
    clerk.name = DemoMaker::clerkName();
    clerk.passwordDigest = passwordDigest(QString());
    VariantArray packet = clerk.toPacket();
    QString error;
    QVERIFY2(verifyOperator(*m_connection, packet, error), qPrintable(error));
    clerk.fromPacket(packet);
    for (const quint8 granted :
         {Permissions::DeliveryNoteAdd, Permissions::DeliveryNotePrint, Permissions::Reconciliation})
        QVERIFY(clerk.hasPermission(granted));
    for (const quint8 refused :
         {Permissions::DeliveryNoteAudit, Permissions::DeliveryNoteVoid, Permissions::DeliveryNoteDelete,
          Permissions::SalesStatistics, Permissions::SystemSettings, Permissions::Operators,
          Permissions::ClearAllData})
        QVERIFY2(!clerk.hasPermission(refused), qPrintable(QString::number(refused)));

    // Lookup hints on, the first operator proposed at the login, and the database again
    // waiting for the disk at every write.
    const IniFile ini(m_folder + QStringLiteral("Set.Ini"));
    QVERIFY(ini.readBool(QStringLiteral("sys"), QStringLiteral("QiYonShiShiTiShi"), false));
    QCOMPARE(ini.readString(QStringLiteral("FrmDenLu"), QStringLiteral("LastUser")),
             QStringLiteral("默认员工"));
    QCOMPARE(scalar(QStringLiteral("select mon$forced_writes from mon$database")).toInt(), 1);
}

void TestDemoAccountSet::madeOnceAtTheFirstStart() {
    TestHome home;
    initAppPaths({QStringLiteral("lumora"), QStringLiteral("--home"), home.path()});
    QVERIFY(DemoAccountSet::isDue());
    home.addAccountSet(DemoAccountSet::folder());
    QVERIFY(!DemoAccountSet::isDue());
    DemoAccountSet::listOnFirstStart();
    // Deleted by the operator after it was offered: it is not made again.
    QVERIFY(QDir(appPaths().dataFolder + DemoAccountSet::folder()).removeRecursively());
    QVERIFY(!DemoAccountSet::isDue());

    // Nothing to make it from.
    TestHome bare;
    initAppPaths({QStringLiteral("lumora"), QStringLiteral("--home"), bare.path()});
    QVERIFY(QDir(bare.path() + QStringLiteral("defzt")).removeRecursively());
    QVERIFY(!DemoAccountSet::isDue());

    // A folder that cannot be made in leaves nothing behind.
    QString error;
    QVERIFY(!DemoMaker::make(bare.path() + QStringLiteral("data/demo"), bare.path() + QStringLiteral("defzt"),
                             m_now, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QDir(bare.path() + QStringLiteral("data/demo")).exists());
    QVERIFY(!QDir(bare.path() + QStringLiteral("data/demo.partial")).exists());
}

QTEST_GUILESS_MAIN(TestDemoAccountSet)
#include "tst_demoaccountset.moc"
