#pragma once

#include "TemplateStore.h"

#include <QString>
#include <QStringList>

class DataModule;

// The commands on the templates of one type, with every message and error report the operator
// sees: listing, extracting one to the working file, adding a template file, renaming,
// deleting and storing a redesigned one. The template chooser and the template manager both
// run them, so each rule lives here once.
//
// Adding, renaming and deleting need permission 39 (打印模板管理), as designing does.
class TemplateCommands final {
public:
    TemplateCommands(DataModule &dm, const QString &type);

    const QString &type() const { return m_type; }
    TemplateStore &store() { return m_store; }

    // Whether the operator may manage templates; says so when not.
    static bool mayManage(DataModule &dm);
    // The working file: "temp.fr3" in the account set's folder.
    static QString workingFile();
    // Where the default templates of a type are shipped (the program folder's templates/).
    static QString defaultFolder(const QString &type);

    // The names, ascending; false after the error report.
    bool list(QStringList &names);
    // The template's content; false after "打印模板不存在！" or the error report.
    bool fetch(const QString &name, QByteArray &content);
    // Writes the template to the working file; false after the message or error report.
    bool extract(const QString &name, QString &file);
    // Asks, then deletes; true when deleted.
    bool remove(const QString &name);
    // Asks for the new name (at most 10 characters); true and `newName` when renamed.
    bool rename(const QString &name, QString &newName);
    // Asks for a template file and adds it under its file name; true and `name` when added.
    bool add(QString &name);
    // Stores changed content; false after "更新本地模板失败！".
    bool update(const QString &name, const QByteArray &content);

private:
    DataModule &m_dm;
    QString m_type;
    TemplateStore m_store;
};
