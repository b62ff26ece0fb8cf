/*
 * Reads and replaces numbering rules in bhgz, keyed by the STM column. load decodes the matched
 * rows through numberingRuleFromRows. save deletes the key's row and inserts the new one in a
 * single execute call, whose command no window reacts to.
 */
#include "NumberingRuleStore.h"

#include "DataModule.h"
#include "DataPacket.h"
#include "Permissions.h"
#include "StringUtils.h"

namespace {

QString whereKey(const QString &key) {
    return QStringLiteral(" where STM = ") + sqlQuote(key);
}

} // namespace

bool NumberingRuleStore::load(const QString &key, NumberingRule &rule) {
    VariantArray results;
    // Read under NoneNeeded; result 0 is the packet of the single query.
    if (!m_dm.readBinary({QStringLiteral("select * from bhgz") + whereKey(key)}, results,
                         Permissions::NoneNeeded))
        return false;
    DataTable rows;
    if (!DataPacket::load(results.value(0), rows))
        return false;
    rule = numberingRuleFromRows(rows, key);
    return true;
}

bool NumberingRuleStore::save(const NumberingRule &rule, QString &error) {
    // Delete then insert, so a key without a row gets one. The insert can fail on the prefix
    // constraint that isPrefixTaken looks for.
    const VariantArray statements{QStringLiteral("delete from bhgz") + whereKey(rule.key),
                                  QStringLiteral("insert into bhgz (qz,bhw,STM) values (") +
                                      sqlQuote(rule.prefix) + u',' + sqlQuote(encodeNumberingRule(rule)) +
                                      u',' + sqlQuote(rule.key) + u')'};
    Command cmd;
    cmd.messageId = MessageIds::NoReaction;
    cmd.senderHandle = m_sender;
    return m_dm.execute(statements, {}, error, cmd, Permissions::NumberingRules);
}

bool NumberingRuleStore::isPrefixTaken(const QString &error) {
    // Upper-casing the error text makes the constraint-name match case-insensitive.
    return error.toUpper().contains(QStringLiteral("UNQ1_BHGZ"));
}
