/*
 * Collects the employees, partners and products a note's save must create, each under a fresh
 * serial key. It turns them into inserts and, after the commit, into one RecordAdded command per
 * record. The add methods deduplicate by exact name, and products by name and model together, so
 * each record appears once however often a note names it. `statements()` and `publish()` walk the
 * same three lists in the same order. `publish()` belongs after a successful commit, because its
 * query reads the inserted row back by id.
 */
#include "MasterDataAdds.h"

#include "DataModule.h"
#include "DefaultColumnSets.h"
#include "DocumentNumbering.h"
#include "NoteStatements.h"
#include "StringUtils.h"

namespace {

QString quote(const QString &text) {
    return NoteStatements::quoteText(text);
}

QString flag(bool on) {
    // Boolean columns are written as the literals 1 and 0.
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The new record as its master-data list reads it.
QString selectBack(DefaultColumns columns, const QString &table, const QString &id) {
    ColumnSet set;
    columns(set);
    // Selects exactly the columns of that list's default column set, for the one new id.
    return set.selectClause() + " from " + table + " where id = " + sqlQuote(id);
}

void publishOne(DataModule &dm, qintptr senderHandle, const QString &table, const QString &query) {
    Command cmd;
    cmd.messageId = MessageIds::RecordAdded;
    cmd.param1 = table;
    cmd.senderHandle = senderHandle;
    // The select-back runs as the command's follow-up before the command is queued.
    dm.runFollowUps(cmd, {query});
    dm.commandQueue().add(cmd);
}

} // namespace

void MasterDataAdds::addEmployee(const QString &name) {
    // The comparison is exact and case-sensitive, so "张三" and "张三 " make two employees.
    for (const Employee &e : std::as_const(m_employees))
        if (e.name == name)
            return;
    m_employees << Employee{newSerialKey(), name};
}

void MasterDataAdds::addPartner(const PartnerInfo &partner) {
    for (Partner &p : m_partners)
        if (p.info.name == partner.name) {
            // Flags are OR'd: the same name seen first as customer, then as carrier, yields one
            // partner with both flags. Address, phone and contact keep the first call's values.
            p.info.customer = p.info.customer || partner.customer;
            p.info.carrier = p.info.carrier || partner.carrier;
            return;
        }
    m_partners << Partner{newSerialKey(), partner};
}

void MasterDataAdds::addProduct(const QString &name, const QString &model, const QString &unit) {
    for (const Product &p : std::as_const(m_products))
        if (p.name == name && p.model == model)
            return;
    m_products << Product{newSerialKey(), name, model, unit};
}

QStringList MasterDataAdds::statements() const {
    QStringList sqls;
    for (const Employee &e : m_employees)
        sqls << "insert into ygzl(id, ygxm) values (" + sqlQuote(e.id) + ',' + quote(e.name) + ')';
    for (const Partner &p : m_partners)
        sqls << "insert into wldwzl(id, dwmc, lxr, lxdh, lxdz, iskh, isgys, iswlgs) values (" +
                    sqlQuote(p.id) + ',' + quote(p.info.name) + ',' + quote(p.info.contact) + ',' +
                    quote(p.info.phone) + ',' + quote(p.info.address) + ',' + flag(p.info.customer) + ",0," +
                    flag(p.info.carrier) + ')';
    for (const Product &p : m_products)
        sqls << "insert into spzl(id, spmc, xhgg, dw) values (" + sqlQuote(p.id) + ',' + quote(p.name) + ',' +
                    quote(p.model) + ',' + quote(p.unit) + ')';
    return sqls;
}

void MasterDataAdds::publish(DataModule &dm, qintptr senderHandle) const {
    for (const Employee &e : m_employees)
        publishOne(dm, senderHandle, QStringLiteral("ygzl"),
                   selectBack(defaultEmployeeColumns, "ygzl", e.id));
    for (const Partner &p : m_partners)
        publishOne(dm, senderHandle, QStringLiteral("wldwzl"),
                   selectBack(defaultPartnerColumns, "wldwzl", p.id));
    for (const Product &p : m_products)
        publishOne(dm, senderHandle, QStringLiteral("spzl"), selectBack(defaultProductColumns, "spzl", p.id));
}
