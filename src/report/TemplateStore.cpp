/*
 * Reads and changes print templates in table dymb, where mblx is the template type, mbm the name
 * and mb the content. Every method opens its own FirebirdTransaction, and the methods that change
 * data go through run, which commits. Any FirebirdError becomes false, with the engine's message
 * in error.
 */
#include "TemplateStore.h"

#include "FirebirdError.h"
#include "FirebirdTransaction.h"
#include "StringUtils.h"

// Executes one statement in a fresh transaction. Passing rows turns on a check: if no row is
// affected, the template is missing, so the call returns false with missingMessage and never
// commits. When rows is null, zero affected rows still count as success.
bool TemplateStore::run(const QString &sql, const QVariantList &parameters, int *rows, QString &error) {
    try {
        FirebirdTransaction tr(m_connection);
        const int affected = tr.execute(sql, parameters);
        if (rows && affected == 0) {
            error = missingMessage();
            return false;
        }
        tr.commit();
        if (rows)
            *rows = affected;
        return true;
    } catch (const FirebirdError &e) {
        error = e.message();
        return false;
    }
}

// names is cleared first, so on failure the caller gets an empty list.
bool TemplateStore::names(const QString &type, QStringList &names, QString &error) {
    names.clear();
    try {
        FirebirdTransaction tr(m_connection, FirebirdTransaction::Mode::ReadOnly);
        const DataTable t = tr.query(QStringLiteral("select mbm from dymb where mblx = ") + sqlQuote(type) +
                                     QStringLiteral(" order by mbm asc"));
        for (int r = 0; r < t.rowCount(); ++r)
            names << t.value(r, 0).toString();
        return true;
    } catch (const FirebirdError &e) {
        error = e.message();
        return false;
    }
}

// A query that finds nothing still succeeds, with rows 0 and content empty. When several rows
// match, content comes from the first.
bool TemplateStore::fetch(const QString &type, const QString &name, QByteArray &content, int &rows,
                          QString &error) {
    content.clear();
    rows = 0;
    try {
        FirebirdTransaction tr(m_connection, FirebirdTransaction::Mode::ReadOnly);
        const DataTable t = tr.query(QStringLiteral("select * from dymb where mblx = ") + sqlQuote(type) +
                                     QStringLiteral(" and mbm = ") + sqlQuote(name));
        rows = t.rowCount();
        if (rows > 0)
            content = t.value(0, QStringLiteral("mb")).toByteArray();
        return true;
    } catch (const FirebirdError &e) {
        error = e.message();
        return false;
    }
}

bool TemplateStore::add(const QString &type, const QString &name, const QByteArray &content, QString &error) {
    // The content is bound to the ? parameter, while the type and name are quoted into the
    // statement text.
    return run(QStringLiteral("insert into dymb(mblx, mbm, mb) values (") + sqlQuote(type) + u',' +
                   sqlQuote(name) + QStringLiteral(", ?)"),
               {content}, nullptr, error);
}

bool TemplateStore::rename(const QString &type, const QString &oldName, const QString &newName,
                           QString &error) {
    // rows is passed only to turn on run's missing-template check; its value is not used
    // afterwards.
    int rows = 0;
    return run(QStringLiteral("update dymb set mbm = ") + sqlQuote(newName) +
                   QStringLiteral(" where mblx = ") + sqlQuote(type) + QStringLiteral(" and mbm = ") +
                   sqlQuote(oldName),
               {}, &rows, error);
}

bool TemplateStore::remove(const QString &type, const QString &name, QString &error) {
    // No rows pointer is passed, so deleting a name that does not exist still returns true.
    return run(QStringLiteral("delete from dymb where mblx = ") + sqlQuote(type) +
                   QStringLiteral(" and mbm = ") + sqlQuote(name),
               {}, nullptr, error);
}

bool TemplateStore::update(const QString &type, const QString &name, const QByteArray &content,
                           QString &error) {
    // As in rename, rows only turns on the missing-template check, so updating a name that does
    // not exist fails.
    int rows = 0;
    return run(QStringLiteral("update dymb set mb = ? where mblx = ") + sqlQuote(type) +
                   QStringLiteral(" and mbm = ") + sqlQuote(name),
               {content}, &rows, error);
}

// A name made only of spaces becomes empty and returns false with message empty. "  月报 " comes
// back as "月报" with true.
bool TemplateStore::checkName(QString &name, QString &message) {
    message.clear();
    name = name.trimmed();
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (c == u'=' || c == u'[' || c == u']' || c == u'\n' || c == u'\r') {
            message = QStringLiteral("模板名不能含有“=”、“[”、“]”或换行！");
            return false;
        }
    return true;
}
