/*
 * Tests the INI reader and writer, both the IniFile object and the free iniRead and iniWrite
 * functions that take a path. The write helper stores raw bytes in a new numbered file inside the
 * temporary directory, so every case reads its own file. The cases cover defaults for a missing
 * file, case-insensitive section and key names, keeping layout and order on save, values stored
 * without escaping, reading damaged input, and comma-separated lists.
 */
#include "IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void missingFileGivesDefaults();
    void namesIgnoreCaseAndOrderIsKept();
    void valuesAreWrittenVerbatim();
    void damagedFileReadsWhatItCan_data();
    void damagedFileReadsWhatItCan();
    void strArray();

private:
    QString write(const QByteArray &bytes);
    QTemporaryDir m_dir;
    int m_files = 0;
};

QString TestIniFile::write(const QByteArray &bytes) {
    // The prefix increment names files f1.ini, f2.ini and so on, so data rows of one test never
    // share a file.
    const QString path = m_dir.filePath(QString("f%1.ini").arg(++m_files));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

void TestIniFile::missingFileGivesDefaults() {
    // The "none" folder does not exist, so the write below must also create it.
    const QString path = m_dir.filePath("none/missing.ini");
    QCOMPARE(iniReadString("k", "s", path, "def"), QString("def"));
    QCOMPARE(iniReadInteger("k", "s", path, 7), 7);
    QCOMPARE(iniReadBool("k", "s", path, true), true);
    QVERIFY(iniWriteBool("k", "s", false, path)); // creates folder and file
    // Reading back with upper-case names shows that lookup ignores case.
    QCOMPARE(iniReadBool("K", "S", path, true), false);
}

void TestIniFile::namesIgnoreCaseAndOrderIsKept() {
    // The expected text keeps the comment, the CRLF line ends, the blank line between sections and
    // each name's spelling; only the changed value and the added lines differ from the input.
    const QString path = write("; comment\r\n[Beta]\r\nzeta=1\r\nAlpha=2\r\n\r\n[alpha]\r\nx=1\r\n");
    IniFile ini(path);
    QCOMPARE(ini.readInteger("BETA", "alpha", 0), 2);
    ini.writeString("beta", "ALPHA", "3"); // replaces, keeps the key's own spelling
    ini.writeString("Beta", "new", "n");   // appended after the section's last key
    ini.writeString("Gamma", "g", "中文"); // new section at the end
    QVERIFY(ini.save());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()), QString("; "
                                                     "comment\r\n[Beta]\r\nzeta=1\r\nAlpha=3\r\nnew="
                                                     "n\r\n\r\n[alpha]\r\nx=1\r\n\r\n[Gamma]\r\ng=中文\r\n"));
    // Sections and keys are listed in file order with the spelling stored in the file.
    QCOMPARE(IniFile(path).sections(), (QStringList{"Beta", "alpha", "Gamma"}));
    QCOMPARE(IniFile(path).keys("beta"), (QStringList{"zeta", "Alpha", "new"}));
}

void TestIniFile::valuesAreWrittenVerbatim() {
    const QString path = m_dir.filePath("verbatim.ini");
    // Commas, semicolons, a backslash, a percent sign and an inner equals sign; the raw file shows
    // none of them quoted or escaped, and reading back shows the line splits at the first '='
    // only.
    const QString value = "a,b;c\\d %e =f";
    QVERIFY(iniWriteString("key", "sec", value, path));
    QCOMPARE(iniReadString("key", "sec", path, {}), value);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("[sec]\r\nkey=a,b;c\\d %e =f\r\n"));
}

void TestIniFile::damagedFileReadsWhatItCan_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("expected");
    // A header without ']' is not a section, so the key is not found; a last line without a line
    // end still counts.
    QTest::newRow("truncated header") << QByteArray("[s\r\nk=5") << -1;
    QTest::newRow("truncated after key") << QByteArray("[s]\r\nk=5") << 5;
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[s]\x00\r\nk=\xff\xff", 15) << -1;
    QTest::newRow("not a number") << QByteArray("[s]\nk=abc\n") << -1;
    // The BOM is skipped, a lone CR ends a line, and blanks around key and value are trimmed, so "
    // 9 " reads as 9.
    QTest::newRow("bare CR lines and BOM") << QByteArray("\xEF\xBB\xBF[s]\rk = 9 \r") << 9;
    QTest::newRow("empty") << QByteArray() << -1;
}

void TestIniFile::damagedFileReadsWhatItCan() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, expected);
    QCOMPARE(iniReadInteger("k", "s", write(bytes), -1), expected);
}

void TestIniFile::strArray() {
    const QString path = m_dir.filePath("arr.ini");
    const QStringList defaults{"a", "b"};
    // A missing key gives the defaults; a stored list splits at commas with items trimmed and
    // inner empty items kept, so " x,,y, " gives x, "", y, and the last empty item is dropped.
    QCOMPARE(iniReadList("k", "s", path, defaults), defaults);
    iniWriteString("k", "s", " x,,y, ", path);
    QCOMPARE(iniReadList("k", "s", path, defaults), (QStringList{"x", "", "y"}));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
