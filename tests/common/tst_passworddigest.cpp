/*
 * Checks passwordDigest against fixed MD5 hex digests of the password's CP936 bytes, which were
 * computed outside the program as the note on the data function records. The rows cover ASCII,
 * Chinese, the euro sign that CP936 encodes, a full-width letter, and characters CP936 cannot
 * encode.
 */
#include "PasswordDigest.h"

#include <QtTest>

class TestPasswordDigest : public QObject {
    Q_OBJECT
private slots:
    void digest_data();
    void digest();
};

// Expected values computed outside the program: printf '%s' TEXT | iconv -f utf-8 -t cp936 | md5sum
void TestPasswordDigest::digest_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("ascii") << "abc123"
                           << "e99a18c428cb38d5f260853678922e03";
    QTest::newRow("chinese") << "密码"
                             << "d2293e30f0c964c5f6242486aa8a483c";
    QTest::newRow("mixed") << "管理员a1"
                           << "f00eac67d8126b984e63f59ecb9b7efe";
    QTest::newRow("euro of cp936") << "€5"
                                   << "af57cbcadf1213a6066c6c4e24ea70f9";
    QTest::newRow("full-width letter") << "ａ"
                                       << "8f85b4786fb7378a7978ab153b5e1482";
    // Characters outside the code page turn into '?' (one per UTF-16 unit) instead of failing.
    QTest::newRow("hangul") << "한"
                            << "d1457b72c3fb323a2671125aef3eab5d";
    // The emoji is two UTF-16 units, so it becomes two '?' after the bytes of the Chinese text.
    QTest::newRow("emoji after chinese") << "密码😀"
                                         << "5baddb549a85e4e1ed216b8b523e2b4f";
    // This expects the same digest as the Hangul row: each input is one UTF-16 unit that turns
    // into a single '?'.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << "d1457b72c3fb323a2671125aef3eab5d";
}

void TestPasswordDigest::digest() {
    QFETCH(QString, password);
    QFETCH(QString, expected);
    QCOMPARE(passwordDigest(password), expected);
}

QTEST_GUILESS_MAIN(TestPasswordDigest)
#include "tst_passworddigest.moc"
