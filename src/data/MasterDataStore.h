#pragma once

#include "DataModule.h"
#include "MasterDataTables.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <utility>

class CategoryTree;
class DataTable;

// The reads and writes of the master-data windows (products, partners, employees and their
// categories), the one place their SQL is written. Each write runs through the data module under
// its permission, with the select-back query and the command that lets every open list merge the
// change, and each refusal of the database becomes the message the operator reads.
//
//     MasterDataStore store(dm, handle());
//     const auto done = store.renameCategory("spfl", code, name, changePermission);
//     showInfo(done.message);
class MasterDataStore final {
public:
    // `senderHandle` goes out with every command: the window the change is made for.
    MasterDataStore(DataModule &dm, qintptr senderHandle) : m_dm(dm), m_sender(senderHandle) {}

    struct Outcome {
        bool ok = false;
        QString message; // what to tell the operator, success included
        QString key;     // the code or id of a new category or record
    };

    // Categories ---------------------------------------------------------------------------
    // A new category is a sibling of the selected one or a child of it: the placement decides
    // only which message a duplicate name gives.
    enum class Placement { Sibling, Child };
    // Adds `name` under `parentCode` ("" for the top level) at `level` (1 for the top level), with
    // a fresh code; command 1131 (param1 the parent code, param2 the table).
    Outcome addCategory(const QString &table, const QString &name, const QString &parentCode, int level,
                        Placement placement, quint8 permission);
    // Command 1132 (param1 the code). A category deleted meanwhile: missingRecordMessage(), no
    // command, as for every change and delete below.
    Outcome renameCategory(const QString &table, const QString &code, const QString &name, quint8 permission);
    // Deletes the category; the database removes its sub-categories and their records. Command
    // 1133 (param1 the code). Refused with "删除分类失败！" and the reason in plain words when one of
    // those records is used by notes or is an operator (the engine's text goes to the error log).
    Outcome deleteCategory(const QString &table, const QString &code, quint8 permission);

    // The categories of `table` as CategoryTree::build takes them, in their order.
    static QString categoryTreeQuery(const QString &table);
    // Reads them into `tree`; false when they cannot be read (the data module has told the
    // operator), the tree then holds the root only.
    bool readCategoryTree(const QString &table, CategoryTree &tree);

    // Records ------------------------------------------------------------------------------
    // Column name and value of each field a record form writes, in order: a text, a QDate (an
    // invalid one for none), a Money, or an invalid QVariant for null.
    using Values = QList<std::pair<QString, QVariant>>;
    // The record `id` with its category path (its row of the kind's detail function); false when
    // it cannot be read (the data module has told the operator). No row: it is gone.
    bool readRecord(const MasterDataTables &tables, const QString &id, DataTable &record);
    // Inserts a record under a fresh id; command 1134 carrying its row in the list's columns as
    // its packet (param1 the record table, param2 the id).
    Outcome addRecord(const MasterDataTables &tables, const Values &values, quint8 permission);
    // Updates the record `id`; command 1135. A record deleted meanwhile is refused with
    // "此记录在数据库中不存在！" and no command goes out.
    Outcome changeRecord(const MasterDataTables &tables, const QString &id, const Values &values,
                         quint8 permission);
    // Deletes the record `id`; command 1136 (param1 the record table, param2 the id).
    Outcome deleteRecord(const MasterDataTables &tables, const QString &id, quint8 permission);

    static QString missingRecordMessage() { return DataModule::missingRecordMessage(); }

private:
    DataModule &m_dm;
    qintptr m_sender;
};
