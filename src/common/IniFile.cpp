/*
 * Keeps an INI file as its list of text lines and answers every read and write by scanning those
 * lines, so comments, blank lines and order survive a save. Section and key names match without
 * regard to case, and the first matching section, and within it the first matching key, wins.
 * Changes stay in memory until save writes all lines back as UTF-8 with CR LF, through a temporary
 * file. The free ini* functions load the file afresh for each call, and each of their writes saves
 * at once.
 */
#include "IniFile.h"

#include "StringUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A line is a comment only when its trimmed text starts with ';' or '#'. A ';' later in a line
// stays part of the value.
bool isComment(const QString &trimmed) {
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// The section name of a header line "[name]", or a null string for any other line.
QString headerName(const QString &line) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return {};
    const qsizetype close = t.indexOf(u']');
    // A line without ']' is not a header; "[ a ]b" gives "a".
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line, or a null string.
QString keyName(const QString &line) {
    const QString t = line.trimmed();
    if (t.isEmpty() || isComment(t) || t.startsWith(u'['))
        return {};
    const qsizetype eq = t.indexOf(u'=');
    // A line that starts with '=' or has no '=' has no key.
    if (eq <= 0)
        return {};
    return t.left(eq).trimmed();
}

QString valueOf(const QString &line) {
    // The value is everything after the first '=', so "a=b=c" reads "b=c". "\"x\"" reads x, while
    // "'x\"" stays unchanged.
    QString v = line.mid(line.indexOf(u'=') + 1).trimmed();
    // The profile API drops one pair of enclosing quotes.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

bool sameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// A missing or unreadable file leaves no lines, so everything reads as a default and save creates
// the file. A UTF-8 BOM is dropped, and CR LF and lone CR both become LF. The empty piece after a
// final line break is removed, so a load and save does not add a blank line.
IniFile::IniFile(const QString &path) : m_path(path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    m_lines = text.split(u'\n');
    if (!m_lines.isEmpty() && m_lines.back().isEmpty())
        m_lines.removeLast();
}

int IniFile::sectionHeader(const QString &section) const {
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString name = headerName(m_lines[i]);
        if (!name.isNull() && sameName(name, section))
            return i;
    }
    return -1;
}

// The section runs to the next header or to the end. The result is the index one past its last
// line.
int IniFile::sectionEnd(int header) const {
    int i = header + 1;
    while (i < m_lines.size() && headerName(m_lines[i]).isNull())
        ++i;
    return i;
}

// Lines before the first header belong to no section and are never searched.
int IniFile::keyLine(const QString &section, const QString &key) const {
    const int header = sectionHeader(section);
    if (header < 0)
        return -1;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const QString name = keyName(m_lines[i]);
        if (!name.isNull() && sameName(name, key))
            return i;
    }
    return -1;
}

bool IniFile::hasSection(const QString &section) const {
    return sectionHeader(section) >= 0;
}

bool IniFile::hasKey(const QString &section, const QString &key) const {
    return keyLine(section, key) >= 0;
}

// A section that appears twice is listed twice.
QStringList IniFile::sections() const {
    QStringList out;
    for (const QString &line : m_lines) {
        const QString name = headerName(line);
        if (!name.isNull())
            out << name;
    }
    return out;
}

QStringList IniFile::keys(const QString &section) const {
    QStringList out;
    const int header = sectionHeader(section);
    if (header < 0)
        return out;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const QString name = keyName(m_lines[i]);
        if (!name.isNull())
            out << name;
    }
    return out;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const {
    const int line = keyLine(section, key);
    return line < 0 ? defaultValue : valueOf(m_lines[line]);
}

// Decimal is tried first, then "$1F" or "0x1F" as hex, both giving 31. A missing key reads as
// empty, which fails both and returns the default.
int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const {
    const QString text = readString(section, key);
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok)
        return value;
    if (text.startsWith(u'$') || text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const int hex = text.mid(text.startsWith(u'$') ? 1 : 2).toInt(&ok, 16);
        if (ok)
            return hex;
    }
    return defaultValue;
}

// Any non-zero integer is true; text such as "true" is not an integer and gives the default.
bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const {
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// An existing key keeps the spelling of its name from the file. The spaces around '=' are dropped,
// and the value is written as given, with no quotes added.
void IniFile::writeString(const QString &section, const QString &key, const QString &value) {
    const int existing = keyLine(section, key);
    if (existing >= 0) {
        m_lines[existing] = keyName(m_lines[existing]) + u'=' + value;
        return;
    }
    const QString entry = key + u'=' + value;
    const int header = sectionHeader(section);
    // A new section goes at the end, after a blank line unless the last line is already blank.
    if (header < 0) {
        if (!m_lines.isEmpty() && !m_lines.back().trimmed().isEmpty())
            m_lines << QString();
        m_lines << u'[' + section + u']' << entry;
        return;
    }
    // After the section's last non-blank line, as the profile API does.
    int at = sectionEnd(header);
    // With header at 2, "a=1" at 3, a blank at 4 and the next header at 5, at steps back from 5 to
    // 4, and the entry goes in before the blank.
    while (at > header + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, entry);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Only the first matching line is removed; a repeated key stays.
void IniFile::deleteKey(const QString &section, const QString &key) {
    const int line = keyLine(section, key);
    if (line >= 0)
        m_lines.removeAt(line);
}

// Removes the header and every line up to the next header, blank lines and comments included.
void IniFile::eraseSection(const QString &section) {
    const int header = sectionHeader(section);
    if (header < 0)
        return;
    const int end = sectionEnd(header);
    m_lines.erase(m_lines.begin() + header, m_lines.begin() + end);
}

// If the folder cannot be made, the call returns false without touching the file. Every line, the
// last included, ends in CR LF.
bool IniFile::save() const {
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const QString &line : m_lines)
        out += line.toUtf8() + "\r\n";
    f.write(out);
    return f.commit();
}

QString iniReadString(const QString &key, const QString &section, const QString &file,
                      const QString &defaultValue) {
    return IniFile(file).readString(section, key, defaultValue);
}

int iniReadInteger(const QString &key, const QString &section, const QString &file, int defaultValue) {
    return IniFile(file).readInteger(section, key, defaultValue);
}

bool iniReadBool(const QString &key, const QString &section, const QString &file, bool defaultValue) {
    return IniFile(file).readBool(section, key, defaultValue);
}

QStringList iniReadList(const QString &key, const QString &section, const QString &file,
                        const QStringList &defaultList) {
    // The default goes in as its items joined by ','. When the value read equals that text, the
    // default list is returned as it is, so a missing key gives back the default unchanged.
    const QString defaultText = defaultList.join(u',');
    const QString value = iniReadString(key, section, file, defaultText).trimmed();
    return value == defaultText ? defaultList : splitString(value, QStringLiteral(","));
}

// Each call loads, changes and saves the whole file, and returns the result of save.
bool iniWriteString(const QString &key, const QString &section, const QString &value, const QString &file) {
    IniFile ini(file);
    ini.writeString(section, key, value);
    return ini.save();
}

bool iniWriteInteger(const QString &key, const QString &section, int value, const QString &file) {
    return iniWriteString(key, section, QString::number(value), file);
}

bool iniWriteBool(const QString &key, const QString &section, bool value, const QString &file) {
    return iniWriteString(key, section, value ? QStringLiteral("1") : QStringLiteral("0"), file);
}
