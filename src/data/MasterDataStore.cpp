/*
 * Builds the SQL text of every master-data read and write and hands each write to
 * DataModule::execute, together with a query that reads the changed row back, a Command for the
 * open lists and the caller's permission. The values go into the SQL text as literals made by
 * sqlQuote, sqlDate or Money; they are not bound as parameters. The error text that comes back is
 * matched against constraint words to choose the operator's message. Reads go through readText,
 * and the first packet they return is loaded with DataPacket::load.
 */
#include "MasterDataStore.h"

#include "CategoryTree.h"
#include "ColumnSet.h"
#include "Command.h"
#include "DataModule.h"
#include "DataPacket.h"
#include "DocumentNumbering.h"
#include "Money.h"
#include "Permissions.h"
#include "StringUtils.h"

namespace {

// Error kinds are recognised only by these words appearing, in any case, anywhere in the engine's
// message text.
bool mentions(const QString &error, const char *fragment) {
    return error.contains(QLatin1String(fragment), Qt::CaseInsensitive);
}

QString categorySelectBack(const QString &table, const QString &code) {
    return QStringLiteral("select lbbh, lbmc, flbh, cc from ") + table + QStringLiteral(" where lbbh = ") +
           sqlQuote(code);
}

QString whereId(const QString &id) {
    return QStringLiteral(" where id = ") + sqlQuote(id);
}

// A record's row as the lists show it, which its command carries.
QString selectBack(const MasterDataTables &tables, const QString &id) {
    ColumnSet columns;
    tables.columns(columns);
    return columns.selectClause() + QStringLiteral(" from ") + tables.recordTable + whereId(id);
}

// A value of a record form as an SQL literal.
QString literal(const QVariant &value) {
    if (!value.isValid())
        return QStringLiteral("null");
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toPlainString();
    if (value.metaType() == QMetaType::fromType<QDate>())
        return value.toDate().isValid() ? sqlDate(value.toDate()) : QStringLiteral("null");
    return sqlQuote(value.toString());
}

Command command(int messageId, const QString &param1, const QString &param2, qintptr sender) {
    Command cmd;
    cmd.messageId = messageId;
    cmd.param1 = param1;
    cmd.param2 = param2;
    cmd.senderHandle = sender;
    return cmd;
}

// The missing-record message is passed through unchanged; it is compared first so that its own
// text never reaches the keyword checks.
QString saveFailure(const QString &error) {
    if (error == DataModule::missingRecordMessage())
        return error;
    if (mentions(error, "FOREIGN KEY"))
        return QStringLiteral("所属分类不存在！");
    if (mentions(error, "PRIMARY or UNIQUE KEY"))
        return QStringLiteral("数据库中已存在相同记录！");
    return QStringLiteral("保存到数据库失败！a") + error;
}

// Why a category could not be deleted: the database removes its sub-categories and their
// records with it, and refuses when one of those records is in use.
QString categoryDeleteRefusal(const QString &error) {
    if (mentions(error, "ctrlmembercannotdelete"))
        return QStringLiteral("分类下有操作员，如需删除，请先从操作员管理中删除该员工！");
    if (mentions(error, "foreign"))
        return QStringLiteral("分类下的资料已在单据中使用，如需删除，请先删除所有和这些资料相关的单据！");
    return QStringLiteral("数据库操作失败！");
}

} // namespace

MasterDataStore::Outcome MasterDataStore::addCategory(const QString &table, const QString &name,
                                                      const QString &parentCode, int level,
                                                      Placement placement, quint8 permission) {
    Outcome out;
    out.key = newSerialKey();
    // An empty parent code gives null, which makes the category a top-level one.
    const QString parent = parentCode.isEmpty() ? QStringLiteral("null") : sqlQuote(parentCode);
    // For the name "A" under no parent at level 1, this gives: insert into <table> (lbbh, lbmc,
    // flbh, cc) values (<quoted key>, <quoted "A">, null, 1).
    const QString sql = QStringLiteral("insert into ") + table +
                        QStringLiteral(" (lbbh, lbmc, flbh, cc) values (") + sqlQuote(out.key) + u',' +
                        sqlQuote(name) + u',' + parent + u',' + QString::number(level) + u')';
    Command cmd = command(MessageIds::CategoryAdded, parentCode, table, m_sender);
    QString error;
    // No row rule is passed here, whereas rename and delete pass Rows::AtLeastOne so that a row
    // removed meanwhile comes back as missingRecordMessage().
    out.ok = m_dm.execute({sql}, {categorySelectBack(table, out.key)}, error, cmd, permission);
    if (out.ok)
        out.message = QStringLiteral("分类添加成功！");
    else if (mentions(error, "UNIQUE KEY"))
        out.message = placement == Placement::Sibling ? QStringLiteral("本级分类已存在相同的类别名称！")
                                                      : QStringLiteral("同级分类下已存在相同的类别名称！");
    else
        out.message = QStringLiteral("添加分类失败！") + error;
    return out;
}

MasterDataStore::Outcome MasterDataStore::renameCategory(const QString &table, const QString &code,
                                                         const QString &name, quint8 permission) {
    Outcome out;
    out.key = code;
    const QString sql = QStringLiteral("update ") + table + QStringLiteral(" set lbmc = ") + sqlQuote(name) +
                        QStringLiteral(" where lbbh = ") + sqlQuote(code);
    Command cmd = command(MessageIds::CategoryRenamed, code, table, m_sender);
    QString error;
    out.ok = m_dm.execute({sql}, {categorySelectBack(table, code)}, error, cmd, permission,
                          DataModule::Rows::AtLeastOne);
    if (out.ok)
        out.message = QStringLiteral("分类修改成功！");
    else if (error == DataModule::missingRecordMessage())
        out.message = error;
    else if (mentions(error, "UNIQUE KEY"))
        out.message = QStringLiteral("同级分类下已存在相同的类别名称！");
    else
        out.message = QStringLiteral("修改分类失败！") + error;
    return out;
}

MasterDataStore::Outcome MasterDataStore::deleteCategory(const QString &table, const QString &code,
                                                         quint8 permission) {
    Outcome out;
    out.key = code;
    const QString sql =
        QStringLiteral("delete from ") + table + QStringLiteral(" where lbbh = ") + sqlQuote(code);
    Command cmd = command(MessageIds::CategoryDeleted, code, table, m_sender);
    QString error;
    // A delete has no row to read back, so the select-back list is empty.
    out.ok = m_dm.execute({sql}, {}, error, cmd, permission, DataModule::Rows::AtLeastOne);
    if (out.ok)
        out.message = QStringLiteral("分类删除成功！");
    else if (error == DataModule::missingRecordMessage())
        out.message = error;
    else
        // The engine's words are in the error log; the operator reads why in plain words.
        out.message = QStringLiteral("删除分类失败！") + categoryDeleteRefusal(error);
    return out;
}

MasterDataStore::Outcome MasterDataStore::addRecord(const MasterDataTables &tables, const Values &values,
                                                    quint8 permission) {
    Outcome out;
    // The new key is returned in out.key even when the insert fails.
    out.key = newSerialKey();
    QStringList columns{QStringLiteral("id")};
    QStringList literals{sqlQuote(out.key)};
    // Columns and literals are appended in pairs, so they stay aligned in Values order; id is
    // always first. An empty Values gives an insert of the id alone.
    for (const auto &[column, value] : values) {
        columns << column;
        literals << literal(value);
    }
    const QString sql = QStringLiteral("insert into ") + tables.recordTable + QStringLiteral(" (") +
                        columns.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                        literals.join(QStringLiteral(", ")) + u')';
    Command cmd = command(MessageIds::RecordAdded, tables.recordTable, out.key, m_sender);
    QString error;
    out.ok = m_dm.execute({sql}, {selectBack(tables, out.key)}, error, cmd, permission);
    out.message = out.ok ? QStringLiteral("保存成功！") : saveFailure(error);
    return out;
}

MasterDataStore::Outcome MasterDataStore::changeRecord(const MasterDataTables &tables, const QString &id,
                                                       const Values &values, quint8 permission) {
    Outcome out;
    out.key = id;
    QStringList assignments;
    // Column names go into the SQL as given, without quoting; only the values become literals.
    for (const auto &[column, value] : values)
        assignments << column + QStringLiteral(" = ") + literal(value);
    const QString sql = QStringLiteral("update ") + tables.recordTable + QStringLiteral(" set ") +
                        assignments.join(QStringLiteral(", ")) + whereId(id);
    Command cmd = command(MessageIds::RecordChanged, tables.recordTable, id, m_sender);
    QString error;
    out.ok =
        m_dm.execute({sql}, {selectBack(tables, id)}, error, cmd, permission, DataModule::Rows::AtLeastOne);
    out.message = out.ok ? QStringLiteral("保存成功！") : saveFailure(error);
    return out;
}

MasterDataStore::Outcome MasterDataStore::deleteRecord(const MasterDataTables &tables, const QString &id,
                                                       quint8 permission) {
    Outcome out;
    out.key = id;
    const QString sql = QStringLiteral("delete from ") + tables.recordTable + whereId(id);
    Command cmd = command(MessageIds::RecordDeleted, tables.recordTable, id, m_sender);
    QString error;
    out.ok = m_dm.execute({sql}, {}, error, cmd, permission, DataModule::Rows::AtLeastOne);
    if (out.ok)
        out.message = QStringLiteral("删除成功！");
    else if (error == DataModule::missingRecordMessage())
        out.message = error;
    else if (mentions(error, "ctrlmembercannotdelete"))
        out.message =
            QStringLiteral("此员工为操作员类型，不能被删除，如果需要删除，请先从操作员管理中删除该员工！");
    else if (mentions(error, "foreign"))
        out.message = QStringLiteral("此条记录已在使用中，如需删除，请先删除所有和本记录相关的单据！");
    else
        out.message = QStringLiteral("删除失败！") + error;
    return out;
}

QString MasterDataStore::categoryTreeQuery(const QString &table) {
    // The rows are sorted by cc, the level given at insert, ascending, so every parent's row comes
    // before the rows of its children.
    return QStringLiteral("select lbbh, lbmc, flbh from ") + table + QStringLiteral(" order by cc asc");
}

bool MasterDataStore::readCategoryTree(const QString &table, CategoryTree &tree) {
    VariantArray results;
    DataTable rows;
    // When readText fails, the load is skipped, but build still runs on the empty rows, which
    // leaves the tree with only its root.
    const bool ok = m_dm.readText({categoryTreeQuery(table)}, results, Permissions::NoneNeeded) &&
                    DataPacket::load(results.value(0), rows);
    tree.build(rows);
    return ok;
}

bool MasterDataStore::readRecord(const MasterDataTables &tables, const QString &id, DataTable &record) {
    // The kind's detail function is queried as a selectable procedure with the id and the root
    // caption, which becomes the start of the category path.
    const QString sql = QStringLiteral("select * from ") + tables.detailFunction + u'(' + sqlQuote(id) +
                        u',' + sqlQuote(CategoryTree::rootCaption()) + u')';
    VariantArray results;
    return m_dm.readText({sql}, results, Permissions::NoneNeeded) &&
           DataPacket::load(results.value(0), record);
}
