#pragma once

#include <QString>
#include <QStringList>

// An INI file with the semantics of the Windows profile API: section and key names compared
// without regard to case, the order of sections, keys, comments and unknown lines kept as they
// are, a missing file or key giving the default. Values are written verbatim (no escaping), lines
// end in CR LF and the text is UTF-8. Lines that are neither a section header nor a key are
// carried along untouched, so a damaged file still reads as far as it makes sense.
class IniFile final {
public:
    explicit IniFile(const QString &path);

    const QString &path() const { return m_path; }

    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

    // Writes the file back (atomically); creates the folder if needed. False on failure.
    bool save() const;

private:
    int sectionHeader(const QString &section) const;
    int sectionEnd(int header) const;
    int keyLine(const QString &section, const QString &key) const;

    QString m_path;
    QStringList m_lines;
};

// One-shot access: open the file, do the one read or write, close it.
QString iniReadString(const QString &key, const QString &section, const QString &file,
                      const QString &defaultValue);
int iniReadInteger(const QString &key, const QString &section, const QString &file, int defaultValue);
bool iniReadBool(const QString &key, const QString &section, const QString &file, bool defaultValue);
// The list stored as one comma-separated value; the default list when the value is missing or
// equals the default list's own text.
QStringList iniReadList(const QString &key, const QString &section, const QString &file,
                        const QStringList &defaultList);
bool iniWriteString(const QString &key, const QString &section, const QString &value, const QString &file);
bool iniWriteInteger(const QString &key, const QString &section, int value, const QString &file);
bool iniWriteBool(const QString &key, const QString &section, bool value, const QString &file);
