/*
 * Loads stored delivery notes into a DeliveryNote, and checks, saves and audits them through the
 * data module. A save first checks the required texts. It then reads, in one round (readExisting),
 * the handler, partners and products the note names. The check methods queue any missing master
 * records in a MasterDataAdds, and those statements are sent ahead of NoteStatements::build's in a
 * single save call. Messages reach the operator through showInfo, and the queued records are
 * published only after the note itself was stored.
 */
#include "NoteStore.h"

#include "ColumnSet.h"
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

#include <QSet>

namespace {

QString permissionRefusal(quint8 permission) {
    return QStringLiteral("当前用户没有“") + Permissions::name(permission) + QStringLiteral("”权限！");
}

} // namespace

namespace {

// A number as a packet holds it: the money type, or its text.
Money moneyOf(const QVariant &value) {
    // A packet may hold a number either as a Money value or as text; text goes through
    // Money::fromString.
    return value.userType() == qMetaTypeId<Money>() ? value.value<Money>()
                                                    : Money::fromString(value.toString());
}

NoteLine lineOf(const DataTable &lines, int row) {
    NoteLine line;
    // Fields absent from the packet are skipped and keep the line's default, so a read with fewer
    // columns still yields a complete line.
    for (const QString &field : DeliveryNote::allLineFields()) {
        const int c = lines.indexOf(field);
        if (c < 0)
            continue;
        const QVariant v = lines.value(row, c);
        if (DeliveryNote::isNumberField(field))
            line.setNumber(field, moneyOf(v));
        else
            line.setText(field, v.toString());
    }
    return line;
}

} // namespace

std::optional<NoteStore::StoredNote> NoteStore::load(const QString &serialKey, const ColumnSet &lineColumns) {
    VariantArray results;
    DataTable head, lines;
    // Both reads go in one call: results index 0 holds the header packet and index 1 the lines.
    if (!m_dm.readBinary({NoteStatements::headerQuery(serialKey),
                          NoteStatements::linesQuery(lineColumns.selectClause(), serialKey)},
                         results, Permissions::NoneNeeded))
        return std::nullopt;
    if (!DataPacket::load(results.at(0), head) || !DataPacket::load(results.at(1), lines))
        return std::nullopt;
    // Zero rows means the key names no note; only exactly one row is accepted.
    if (head.rowCount() != 1) {
        showInfo(QStringLiteral("此记录在数据库中不存在！"));
        return std::nullopt;
    }
    const auto text = [&head](const char *field) { return head.value(0, QLatin1String(field)).toString(); };
    const auto number = [&head](const char *field) { return moneyOf(head.value(0, QLatin1String(field))); };
    StoredNote stored;
    NoteHeader &h = stored.note.header;
    // The block flags are read first because they decide, below, which texts are taken.
    h.partnerDetails = head.value(0, QStringLiteral("wldwxx")).toInt() == 1;
    h.logistics = head.value(0, QStringLiteral("wlxx")).toInt() == 1;
    h.number = text("djbh");
    h.businessDate = head.value(0, QStringLiteral("ywrq")).toDate();
    h.handler = text("jsr");
    h.customer = text("wldw");
    h.orderNumber = text("ddh");
    h.invoiceNumber = text("fphm");
    h.remarks = text("bz");
    // A block out of use holds nothing, whatever its columns hold.
    if (h.partnerDetails) {
        h.deliveryAddress = text("dfdz");
        h.consignee = text("dflxr");
        h.consigneePhone = text("dfdh");
    }
    if (h.logistics) {
        h.carrier = text("cydw");
        h.carrierContact = text("cyr");
        h.carrierPhone = text("cydh");
        h.waybill = text("ydhm");
    }
    h.freight = number("yf");
    h.noteAmount = number("djje");
    h.discount = number("yhje");
    h.received = number("yjje");
    // bdys and xgcs exist only in the view's row. The version is what a later save of this note
    // must still match.
    stored.receivable = number("bdys");
    stored.version = head.value(0, QStringLiteral("xgcs")).toLongLong();
    // The note lists every line field, whatever subset lineColumns read; lineOf left the others at
    // their defaults.
    stored.note.lineFields = DeliveryNote::allLineFields();
    for (int r = 0; r < lines.rowCount(); ++r)
        stored.note.lines << lineOf(lines, r);
    return stored;
}

// One read for every name the note's checks look up: the handler, the customer and the carrier
// (each by name), and the products of its lines (by name and model, through the unique index on
// both: a name alone may stand for thousands of models), so that the operator is checked once.
NoteStore::Existing NoteStore::readExisting(const DeliveryNote &note) {
    const NoteHeader &h = note.header;
    const SystemSettings &settings = systemSettings();
    Existing found;
    QStringList queries;
    // Returns the index the query will have in `results`, so each check can find its packet later.
    const auto add = [&queries](const QString &query) {
        queries << query;
        return int(queries.size()) - 1;
    };
    // The handler is always looked up, whatever the settings; save has already refused an empty
    // one.
    const int handler = add("select id, ygxm from ygzl where ygxm = " + sqlQuote(h.handler));
    const auto partner = [&](const QString &name) {
        return "select id, dwmc from wldwzl where dwmc = " + sqlQuote(name);
    };
    // Partners are looked up only when they may be added. Otherwise the index stays -1, which
    // one() turns into Unknown.
    const int customer = settings.autoAddPartners && !h.customer.isEmpty() ? add(partner(h.customer)) : -1;
    const int carrier =
        settings.autoAddPartners && h.logistics && !h.carrier.isEmpty() ? add(partner(h.carrier)) : -1;
    // The product queries start at this index and run to the end of the list.
    const int products = int(queries.size());
    if (settings.autoAddProducts) {
        for (const NoteLine &line : note.lines) {
            const Product product{line.productName.trimmed(), line.model.trimmed(), line.unit.trimmed()};
            // Rows without isLine() are skipped, and so are repeats of a name-model pair already
            // seen. For a repeated pair, the unit of its first row is kept.
            if (!line.isLine() ||
                std::any_of(found.named.cbegin(), found.named.cend(), [&](const Product &p) {
                    return p.name == product.name && p.model == product.model;
                }))
                continue;
            found.named << product;
        }
        QStringList pairs;
        for (int i = 0; i < found.named.size(); ++i) {
            pairs << "(spmc = " + sqlQuote(found.named[i].name) +
                         " and xhgg = " + sqlQuote(found.named[i].model) + ')';
            // At most 100 OR terms go into each query: 250 distinct products give three queries of
            // 100, 100 and 50.
            if (pairs.size() == 100 || i == found.named.size() - 1) {
                queries << "select spmc, xhgg from spzl where " + pairs.join(QLatin1String(" or "));
                pairs.clear();
            }
        }
    }

    VariantArray results;
    // When the read fails, every result stays Unknown and productsRead stays false, so the checks
    // report a failure instead of adding anything.
    if (!m_dm.readBinary(VariantArray::fromStrings(queries), results, Permissions::NoneNeeded))
        return found;
    const auto one = [&results](int q) {
        DataTable rows;
        if (q < 0 || !DataPacket::load(results.at(q), rows))
            return Found::Unknown;
        // Only exactly one matching row counts as Yes; no row or several rows count as No.
        return rows.rowCount() == 1 ? Found::Yes : Found::No;
    };
    found.handler = one(handler);
    found.customer = one(customer);
    found.carrier = one(carrier);
    found.productsRead = true;
    // Packets are loaded until one fails; productsRead then turns false and the set keeps what was
    // loaded before. With no product query at all, productsRead stays true and the set is empty.
    for (int q = products; q < queries.size() && found.productsRead; ++q) {
        DataTable known;
        found.productsRead = DataPacket::load(results.at(q), known);
        for (int r = 0; found.productsRead && r < known.rowCount(); ++r)
            found.products.insert({known.value(r, 0).toString(), known.value(r, 1).toString()});
    }
    return found;
}

// False when the operator's answer or the permissions end the save.
bool NoteStore::checkHandler(const QString &name, Found found, const Question &ask, MasterDataAdds &adds) {
    // A failed lookup is reported but does not stop the save.
    if (found == Found::Unknown) {
        showInfo(QStringLiteral("检查经手人资料情况失败！"));
        return true;
    }
    // Without 自动记住新员工 an unknown handler is refused by the database: "经手人不存在！".
    if (found == Found::Yes || !systemSettings().autoAddEmployees)
        return true;
    // A 否 answer, or no callback, leaves the handler out and lets the save go on.
    if (!ask || !ask(QStringLiteral("经手人在员工资料中并不存在，需要加入吗？")))
        return true;
    QString error;
    // The permission is checked for the current operator, sent as a packet, before anything is
    // queued.
    VariantArray user = currentOperator().toPacket();
    if (!m_dm.checkPermission(error, user, Permissions::EmployeeAdd)) {
        showInfo(QStringLiteral("添加员工资料失败！") + error);
        return true;
    }
    // This only queues the record; its insert runs with the note's statements in save.
    adds.addEmployee(name);
    return true;
}

void NoteStore::checkPartner(const PartnerInfo &partner, Found found, const QString &word,
                             MasterDataAdds &adds) {
    // Without 自动记住新往来单位 an unknown partner is refused by the database.
    if (!systemSettings().autoAddPartners)
        return;
    if (found == Found::Unknown) {
        showInfo(QStringLiteral("检查") + word + QStringLiteral("资料情况失败！"));
        return;
    }
    if (found == Found::Yes)
        return;
    QString error;
    VariantArray user = currentOperator().toPacket();
    if (!m_dm.checkPermission(error, user, Permissions::PartnerAdd)) {
        // `word` names the kind of partner in both messages.
        showInfo(QStringLiteral("添加不存在的") + word + QStringLiteral("资料失败！") + error);
        return;
    }
    adds.addPartner(partner);
}

bool NoteStore::checkLines(const QList<NoteLine> &lines) {
    bool any = false;
    for (int r = 0; r < lines.size(); ++r) {
        if (!lines[r].isLine())
            continue;
        any = true;
        // r + 1 counts blank rows too, so rows [blank, product with quantity 0] give 第2行. The
        // first zero quantity ends the check.
        if (lines[r].quantity.isZero()) {
            showInfo(QStringLiteral("第") + QString::number(r + 1) + QStringLiteral("行商品数量不能为0!"));
            return false;
        }
    }
    if (!any)
        showInfo(QStringLiteral("至少有一个商品条目！"));
    return any;
}

void NoteStore::checkProducts(const Existing &found, MasterDataAdds &adds) {
    if (!systemSettings().autoAddProducts)
        return;
    if (!found.productsRead) {
        showInfo(QStringLiteral("检查商品资料情况时失败！"));
        return;
    }
    QList<Product> missing;
    // A name-model pair is missing when no returned row holds both of its values.
    for (const Product &p : found.named)
        if (!found.products.contains({p.name, p.model}))
            missing << p;
    if (missing.isEmpty())
        return;
    QString error;
    VariantArray user = currentOperator().toPacket();
    // One permission check covers every missing product.
    if (!m_dm.checkPermission(error, user, Permissions::ProductAdd)) {
        showInfo(QStringLiteral("添加不存在的商品资料时失败！") + error);
        return;
    }
    for (const Product &p : missing)
        adds.addProduct(p.name, p.model, p.unit);
}

bool NoteStore::save(DeliveryNote note, QString &serialKey, qintptr senderHandle, qint64 version,
                     const Question &ask) {
    const bool adding = serialKey.isEmpty();
    NoteHeader &header = note.header;
    // `note` is a copy, so the caller's number keeps its spaces. The cleaned number is what an
    // update writes and what the success message compares against.
    header.number.remove(u' ');
    if (header.number.isEmpty()) {
        showInfo(QStringLiteral("单据编号不能为空！"));
        return false;
    }
    if (header.handler.isEmpty()) {
        showInfo(QStringLiteral("经手人不能为空！"));
        return false;
    }
    // All lookups run once here, before the handler question; the checks below only read `found`.
    const Existing found = readExisting(note);
    MasterDataAdds adds;
    if (!checkHandler(header.handler, found.handler, ask, adds))
        return false;
    if (header.customer.isEmpty()) {
        showInfo(QStringLiteral("客户名称不能为空！"));
        return false;
    }
    // Without partner details, the customer is added by name only.
    PartnerInfo customer{header.customer, QString(), QString(), QString(), true, false};
    if (header.partnerDetails) {
        customer.address = header.deliveryAddress;
        customer.phone = header.consigneePhone;
        customer.contact = header.consignee;
    }
    checkPartner(customer, found.customer, QStringLiteral("客户资料"), adds);
    // The carrier must be named only while the logistics block is on; when the block is off, the
    // carrier is neither checked nor added.
    if (header.logistics) {
        if (header.carrier.isEmpty()) {
            showInfo(QStringLiteral("使用物流信息为勾选状态，则承运单位一栏不能为空！"));
            return false;
        }
        checkPartner({header.carrier, QString(), header.carrierPhone, header.carrierContact, false, true},
                     found.carrier, QStringLiteral("承运单位"), adds);
    }
    if (!checkLines(note.lines))
        return false;
    // This runs only after checkLines passed, so product adds are queued only for a note with at
    // least one line.
    checkProducts(found, adds);

    QString error;
    // A new note is built with an empty key, which makes build write the placeholders.
    const QStringList noteStatements =
        NoteStatements::build(note, adding ? QString() : serialKey, currentOperator().name);
    // The master-data statements go first, so a handler, partner or product the note names exists
    // before the note's rows are written.
    const VariantArray statements = VariantArray::fromStrings(adds.statements() + noteStatements);
    const VariantArray followUps{NoteStatements::followUp(adding ? QString() : serialKey)};
    Command cmd;
    cmd.messageId = adding ? MessageIds::RecordAdded : MessageIds::RecordChanged;
    cmd.param1 = NoteStatements::HeaderView;
    cmd.senderHandle = senderHandle;
    // A new note receives its key into serialKey; a changed note is stored only at the version the
    // window read.
    const bool saved =
        adding ? m_dm.saveNewDocument(statements, followUps, serialKey, error, NoteStatements::HeaderView,
                                      cmd, Permissions::DeliveryNoteAdd)
               : m_dm.saveDocument(statements, followUps, error, serialKey, NoteStatements::HeaderView, cmd,
                                   Permissions::DeliveryNoteChange, version);
    if (!saved) {
        if (adding)
            serialKey.clear(); // nothing was stored under the key drawn for it
        // saveErrorMessage turns the data module's error into the operator's text.
        showInfo(saveErrorMessage(error));
        return false;
    }
    // The queued master records are announced only once the note is stored.
    adds.publish(m_dm, senderHandle);
    // Another window may have stored the number shown before: the operator learns the one
    // the note got.
    const QString number = adding ? storedNumber(cmd, serialKey) : header.number;
    // An empty number, from a failed read-back, gives the plain message.
    showInfo(number.isEmpty() || number == header.number ? QStringLiteral("保存成功！")
                                                         : QStringLiteral("保存成功！单据编号为：") + number);
    return true;
}

QString NoteStore::storedNumber(const Command &cmd, const QString &serialKey) {
    DataTable row;
    // The command's first packet, taken from lowBound, is used when it holds exactly one header
    // row; otherwise djbh is read back from shdzb by key.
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
    // The permission is checked here first, so a refusal gets the local message and the data
    // module is not called.
    if (!currentOperator().hasPermission(Permissions::DeliveryNoteAudit)) {
        error = permissionRefusal(Permissions::DeliveryNoteAudit);
        return false;
    }
    Command cmd;
    cmd.messageId = MessageIds::RecordChanged;
    cmd.param1 = NoteStatements::HeaderView;
    cmd.senderHandle = senderHandle;
    // The note's follow-up header query goes with the audit call, so the command can carry the
    // changed row.
    return m_dm.setAudited(Permissions::DeliveryNoteAudit, error, {NoteStatements::followUp(serialKey)}, true,
                           cmd, NoteStatements::HeaderTable, serialKey);
}
