#include "NoteStore.h"

#include "DataModule.h"
#include "DataPacket.h"
#include "DialogService.h"
#include "GlobalInfo.h"
#include "MasterDataAdds.h"
#include "Money.h"
#include "NoteStatements.h"
#include "Operator.h"
#include "Permissions.h"
#include "SaveErrors.h"
#include "StringUtils.h"
#include "TypedNumber.h"

#include <QSet>

namespace {

// The product lines' names and models, each pair once.
using ProductKey = QPair<QString, QString>;

QString permissionRefusal(quint8 permission) {
    return QStringLiteral("当前用户没有“") + Permissions::name(permission) + QStringLiteral("”权限！");
}

} // namespace

bool NoteStore::load(const QString &serialKey, const ColumnSet &lineColumns, DataTable &header,
                     DataTable &lines) {
    VariantArray results;
    if (!m_dm.readBinary({NoteStatements::headerQuery(serialKey),
                          NoteStatements::linesQuery(lineColumns.selectClause(), serialKey)},
                         results, Permissions::NoneNeeded))
        return false;
    if (!DataPacket::load(results.at(0), header) || !DataPacket::load(results.at(1), lines))
        return false;
    if (header.rowCount() != 1) {
        showInfo(QStringLiteral("此记录在数据库中不存在！"));
        return false;
    }
    return true;
}

NoteStore::Found NoteStore::exists(const QString &query) {
    VariantArray results;
    DataTable rows;
    if (!m_dm.readBinary({query}, results, Permissions::NoneNeeded) || !DataPacket::load(results.at(0), rows))
        return Found::Unknown;
    return rows.rowCount() == 1 ? Found::Yes : Found::No;
}

// False when the operator's answer or the permissions end the save.
bool NoteStore::checkHandler(const QString &name, MasterDataAdds &adds) {
    const Found found = exists("select id, ygxm from ygzl where ygxm = " + sqlQuote(name));
    if (found == Found::Unknown) {
        showInfo(QStringLiteral("检查经手人资料情况失败！"));
        return true;
    }
    // Without 自动记住新员工 an unknown handler is refused by the database: "经手人不存在！".
    if (found == Found::Yes || !systemSettings().autoAddEmployees)
        return true;
    if (!askYesNo(QStringLiteral("经手人在员工资料中并不存在，需要加入吗？")))
        return true;
    QString error;
    VariantArray user = currentOperator().toPacket();
    if (!m_dm.checkPermission(error, user, Permissions::EmployeeAdd)) {
        showInfo(QStringLiteral("添加员工资料失败！") + error);
        return true;
    }
    adds.addEmployee(name);
    return true;
}

void NoteStore::checkPartner(const PartnerInfo &partner, const QString &word, MasterDataAdds &adds) {
    // Without 自动记住新往来单位 an unknown partner is refused by the database.
    if (!systemSettings().autoAddPartners)
        return;
    const Found found = exists("select id, dwmc from wldwzl where dwmc = " + sqlQuote(partner.name));
    if (found == Found::Unknown) {
        showInfo(QStringLiteral("检查") + word + QStringLiteral("资料情况失败！"));
        return;
    }
    if (found == Found::Yes)
        return;
    QString error;
    VariantArray user = currentOperator().toPacket();
    if (!m_dm.checkPermission(error, user, Permissions::PartnerAdd)) {
        showInfo(QStringLiteral("添加不存在的") + word + QStringLiteral("资料失败！") + error);
        return;
    }
    adds.addPartner(partner);
}

bool NoteStore::checkLines(const NoteLines &lines) {
    bool any = false;
    for (int r = 0; r < lines.rowCount(); ++r) {
        if (!lines.isLine(r))
            continue;
        any = true;
        if (readTypedNumber(lines.value(r, QStringLiteral("sl")), Money::Scale).value_or(Money()).isZero()) {
            showInfo(QStringLiteral("第") + QString::number(r + 1) + QStringLiteral("行商品数量不能为0!"));
            return false;
        }
    }
    if (!any)
        showInfo(QStringLiteral("至少有一个商品条目！"));
    return any;
}

void NoteStore::checkProducts(const NoteLines &lines, MasterDataAdds &adds) {
    if (!systemSettings().autoAddProducts)
        return;
    QList<ProductKey> named;
    QStringList units;
    for (int r = 0; r < lines.rowCount(); ++r) {
        if (!lines.isLine(r))
            continue;
        const ProductKey key{lines.value(r, QStringLiteral("spmc")), lines.value(r, QStringLiteral("xhgg"))};
        if (named.contains(key))
            continue;
        named << key;
        units << lines.value(r, QStringLiteral("dw"));
    }
    // One read for all lines: each product by name and model, through the unique index on both
    // (a name alone may stand for thousands of models).
    QStringList queries, pairs;
    for (int i = 0; i < named.size(); ++i) {
        pairs << "(spmc = " + sqlQuote(named[i].first) + " and xhgg = " + sqlQuote(named[i].second) + ')';
        if (pairs.size() == 100 || i == named.size() - 1) {
            queries << "select spmc, xhgg from spzl where " + pairs.join(QLatin1String(" or "));
            pairs.clear();
        }
    }
    VariantArray results;
    QSet<ProductKey> existing;
    bool read = m_dm.readBinary(VariantArray::fromStrings(queries), results, Permissions::NoneNeeded);
    for (int q = 0; read && q < queries.size(); ++q) {
        DataTable known;
        read = DataPacket::load(results.at(q), known);
        for (int r = 0; read && r < known.rowCount(); ++r)
            existing.insert({known.value(r, 0).toString(), known.value(r, 1).toString()});
    }
    if (!read) {
        showInfo(QStringLiteral("检查商品资料情况时失败！"));
        return;
    }
    QList<int> missing;
    for (int i = 0; i < named.size(); ++i)
        if (!existing.contains(named[i]))
            missing << i;
    if (missing.isEmpty())
        return;
    QString error;
    VariantArray user = currentOperator().toPacket();
    if (!m_dm.checkPermission(error, user, Permissions::ProductAdd)) {
        showInfo(QStringLiteral("添加不存在的商品资料时失败！") + error);
        return;
    }
    for (int i : missing)
        adds.addProduct(named[i].first, named[i].second, units[i]);
}

bool NoteStore::save(NoteHeader header, const NoteLines &lines, QString &serialKey, qintptr senderHandle,
                     qint64 version) {
    const bool adding = serialKey.isEmpty();
    // Before anything is asked or added: a number that does not read is never stored as 0.
    if (!NoteStatements::numbersRead(header, lines)) {
        showInfo(numberRefusalMessage());
        return false;
    }
    header.number.remove(u' ');
    if (header.number.isEmpty()) {
        showInfo(QStringLiteral("单据编号不能为空！"));
        return false;
    }
    if (header.handler.isEmpty()) {
        showInfo(QStringLiteral("经手人不能为空！"));
        return false;
    }
    MasterDataAdds adds;
    if (!checkHandler(header.handler, adds))
        return false;
    if (header.customer.isEmpty()) {
        showInfo(QStringLiteral("客户名称不能为空！"));
        return false;
    }
    PartnerInfo customer{header.customer, QString(), QString(), QString(), true, false};
    if (header.partnerDetails) {
        customer.address = header.deliveryAddress;
        customer.phone = header.consigneePhone;
        customer.contact = header.consignee;
    }
    checkPartner(customer, QStringLiteral("客户资料"), adds);
    if (header.logistics) {
        if (header.carrier.isEmpty()) {
            showInfo(QStringLiteral("使用物流信息为勾选状态，则承运单位一栏不能为空！"));
            return false;
        }
        checkPartner({header.carrier, QString(), header.carrierPhone, header.carrierContact, false, true},
                     QStringLiteral("承运单位"), adds);
    }
    if (!checkLines(lines))
        return false;
    checkProducts(lines, adds);

    QString error;
    const std::optional<QStringList> note =
        NoteStatements::build(header, lines, adding ? QString() : serialKey, currentOperator().name, error);
    if (!note) {
        showInfo(error);
        return false;
    }
    const VariantArray statements = VariantArray::fromStrings(adds.statements() + *note);
    const VariantArray followUps{NoteStatements::followUp(adding ? QString() : serialKey)};
    Command cmd;
    cmd.messageId = adding ? MessageIds::RecordAdded : MessageIds::RecordChanged;
    cmd.param1 = NoteStatements::HeaderView;
    cmd.senderHandle = senderHandle;
    const bool saved =
        adding ? m_dm.saveNewDocument(statements, followUps, serialKey, error, NoteStatements::HeaderView,
                                      cmd, Permissions::DeliveryNoteAdd)
               : m_dm.saveDocument(statements, followUps, error, serialKey, NoteStatements::HeaderView, cmd,
                                   Permissions::DeliveryNoteChange, version);
    if (!saved) {
        if (adding)
            serialKey.clear(); // nothing was stored under the key drawn for it
        showInfo(saveErrorMessage(error));
        return false;
    }
    adds.publish(m_dm, senderHandle);
    // Another window may have stored the number shown before: the operator learns the one
    // the note got.
    const QString number = adding ? storedNumber(cmd, serialKey) : header.number;
    showInfo(number.isEmpty() || number == header.number ? QStringLiteral("保存成功！")
                                                         : QStringLiteral("保存成功！单据编号为：") + number);
    return true;
}

QString NoteStore::storedNumber(const Command &cmd, const QString &serialKey) {
    DataTable row;
    if (cmd.packets.isArray() && DataPacket::load(cmd.packets.at(cmd.packets.lowBound()), row) &&
        row.rowCount() == 1)
        return row.value(0, QStringLiteral("djbh")).toString();
    VariantArray results;
    if (!m_dm.readBinary({"select djbh from shdzb where lsh = " + sqlQuote(serialKey)}, results,
                         Permissions::NoneNeeded) ||
        !DataPacket::load(results.at(0), row) || row.rowCount() != 1)
        return {};
    return row.value(0, 0).toString();
}

bool NoteStore::audit(const QString &serialKey, qintptr senderHandle, QString &error) {
    if (!currentOperator().hasPermission(Permissions::DeliveryNoteAudit)) {
        error = permissionRefusal(Permissions::DeliveryNoteAudit);
        return false;
    }
    Command cmd;
    cmd.messageId = MessageIds::RecordChanged;
    cmd.param1 = NoteStatements::HeaderView;
    cmd.senderHandle = senderHandle;
    return m_dm.setAudited(Permissions::DeliveryNoteAudit, error, {NoteStatements::followUp(serialKey)}, true,
                           cmd, NoteStatements::HeaderTable, serialKey);
}
