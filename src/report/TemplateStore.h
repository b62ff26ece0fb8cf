#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class FirebirdConnection;

// The print templates of an account set (table dymb of dymb.mdb, on the data module's template
// connection): listed per template type, fetched, added, renamed, deleted and updated by the pair
// (type, name). Each call is one transaction of its own; nothing is broadcast to the windows.
// Failures return false with the engine's text in `error`; an update or rename that finds no
// template is a failure too ("打印模板不存在！").
class TemplateStore final {
public:
    explicit TemplateStore(FirebirdConnection &connection) : m_connection(connection) {}

    // The names of a type in ascending order.
    bool names(const QString &type, QStringList &names, QString &error);
    // The content and the number of rows found (the caller refuses anything but one).
    bool fetch(const QString &type, const QString &name, QByteArray &content, int &rows, QString &error);
    bool add(const QString &type, const QString &name, const QByteArray &content, QString &error);
    bool rename(const QString &type, const QString &oldName, const QString &newName, QString &error);
    bool remove(const QString &type, const QString &name, QString &error);
    bool update(const QString &type, const QString &name, const QByteArray &content, QString &error);

    // Template names become parts of INI keys: trimmed, and refused when they hold "=", "[",
    // "]" or a line break. Empty after trimming: `message` stays empty (the caller cancels);
    // otherwise false with the message to show.
    static bool checkName(QString &name, QString &message);
    static QString missingMessage() { return QStringLiteral("打印模板不存在！"); }

private:
    bool run(const QString &sql, const QVariantList &parameters, int *rows, QString &error);

    FirebirdConnection &m_connection;
};
