/*
 * Runs the template commands of one type against a TemplateStore taken from the data module's
 * template connection, and turns each store failure into a message or a logged error report for
 * the operator. Every command returns a bool, puts its result in an out parameter and reports its
 * own failure, so callers only redraw on true. extract builds on fetch and writes the single
 * working file of the account set. remove, rename and add ask the operator first; calling
 * mayManage is left to the caller.
 */
#include "TemplateCommands.h"

#include "DataModule.h"
#include "DialogService.h"
#include "GlobalInfo.h"
#include "Operator.h"
#include "Permissions.h"
#include "TemplateTypes.h"
#include "TemplateXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Error numbers passed with each report so the log tells the failures apart; remove and rename
// share ChangeFailed.
constexpr qint64 ListFailed = 201104140956;
constexpr qint64 FetchFailed = 201104141011;
constexpr qint64 WriteFailed = 201104141016;
constexpr qint64 ChangeFailed = 201104171008;

// Longest name the rename box accepts; add does not use it.
constexpr int MaxNameLength = 10;

} // namespace

TemplateCommands::TemplateCommands(DataModule &dm, const QString &type)
    : m_dm(dm), m_type(type), m_store(dm.templateConnection()) {}

bool TemplateCommands::mayManage(DataModule &dm) {
    const quint8 permission = Permissions::TemplateManagement;
    // The permission held by the operator in memory is checked first, and the database is asked
    // only when that passes.
    if (!currentOperator().hasPermission(permission)) {
        showInfo(QStringLiteral("此操作需要：") + Permissions::name(permission) + QStringLiteral(" 权限！"));
        return false;
    }
    // Checked against the database too: a permission withdrawn meanwhile counts.
    QString error;
    VariantArray user = currentOperator().toPacket();
    if (!dm.checkPermission(error, user, permission)) {
        showInfo(error);
        return false;
    }
    return true;
}

QString TemplateCommands::workingFile() {
    // One file per account set: each extract overwrites the last one, so a caller reads it before
    // extracting again.
    return currentAccountSet().path + QStringLiteral("temp.fr3");
}

QString TemplateCommands::defaultFolder(const QString &type) {
    return appPaths().programFolder + QStringLiteral("templates/") + type;
}

bool TemplateCommands::list(QStringList &names) {
    QString error;
    if (m_store.names(m_type, names, error))
        return true;
    showError(QStringLiteral("取得模板列表失败！"), error, appPaths().logFile, ListFailed);
    return false;
}

bool TemplateCommands::fetch(const QString &name, QByteArray &content) {
    int rows = 0;
    QString error;
    if (!m_store.fetch(m_type, name, content, rows, error)) {
        showError(QStringLiteral("在取得打印模板时出错！"), error, appPaths().logFile, FetchFailed);
        return false;
    }
    // No row means the name is gone, and more than one row counts the same, so only a single exact
    // match is found.
    if (rows != 1) {
        showInfo(TemplateStore::missingMessage());
        return false;
    }
    return true;
}

bool TemplateCommands::extract(const QString &name, QString &file) {
    QByteArray content;
    if (!fetch(name, content))
        return false;
    const QString path = workingFile();
    QSaveFile out(path);
    // QSaveFile replaces the working file only on commit, so a short write or failed commit leaves
    // the previous file whole and `file` unset.
    if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
        showError(QStringLiteral("在取得打印模板时出错！"), path + QStringLiteral(": ") + out.errorString(),
                  appPaths().logFile, WriteFailed);
        return false;
    }
    file = path;
    return true;
}

bool TemplateCommands::remove(const QString &name) {
    if (!askYesNo(QStringLiteral("模板被删除后将无法恢复！")))
        return false;
    QString error;
    if (m_store.remove(m_type, name, error))
        return true;
    showError(QStringLiteral("模板删除操作出错！"), error, appPaths().logFile, ChangeFailed);
    return false;
}

bool TemplateCommands::rename(const QString &name, QString &newName) {
    QString typed = name;
    if (!inputBox(QStringLiteral("请输入新的模板名："), typed, QChar(), MaxNameLength))
        return false;
    QString message;
    if (!TemplateStore::checkName(typed, message)) {
        if (!message.isEmpty())
            showInfo(message);
        return false;
    }
    // An unchanged name returns false without a message, so the caller leaves its list alone.
    if (typed == name)
        return false;
    QString error;
    if (!m_store.rename(m_type, name, typed, error)) {
        showError(QStringLiteral("模板修改操作出错！"), error, appPaths().logFile, ChangeFailed);
        return false;
    }
    newName = typed;
    return true;
}

bool TemplateCommands::add(QString &name) {
    const QString path = dialogService()->openFileName(
        QStringLiteral("加入模板"), QStringLiteral("打印模板文件(*.fr3)"), defaultFolder(m_type));
    if (path.isEmpty())
        return false;
    QFile file(path);
    ReportTemplate report;
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!TemplateXml::read(content, report)) {
        showInfo(QStringLiteral("此文件不是合法的打印模板文件！"));
        return false;
    }
    // The file must declare this command's type; the message names the type by its caption when
    // TemplateTypes knows it, else by its code.
    if (report.type != m_type) {
        const TemplateType *type = TemplateTypes::find(m_type);
        showInfo(QStringLiteral("此文件不是“%1”的打印模板！").arg(type ? type->caption : m_type));
        return false;
    }
    // The name is the file's name without every occurrence of its extension: a.fr3.fr3 gives a.
    const QFileInfo info(path);
    QString candidate = info.fileName();
    if (!info.suffix().isEmpty())
        candidate.remove(u'.' + info.suffix());
    QString message;
    if (!TemplateStore::checkName(candidate, message)) {
        showInfo(message.isEmpty() ? QStringLiteral("此文件不是合法的打印模板文件！") : message);
        return false;
    }
    QString error;
    // The store's error goes into the message itself rather than through showError.
    if (!m_store.add(m_type, candidate, content, error)) {
        showInfo(QStringLiteral("更新本地模板失败！") + error);
        return false;
    }
    name = candidate;
    return true;
}

bool TemplateCommands::update(const QString &name, const QByteArray &content) {
    QString error;
    if (m_store.update(m_type, name, content, error))
        return true;
    // The detail goes only to the log under ChangeFailed; the operator sees the short message.
    writeErrorLog(QStringLiteral("更新本地模板失败！") + error, appPaths().logFile, ChangeFailed);
    showInfo(QStringLiteral("更新本地模板失败！"));
    return false;
}
