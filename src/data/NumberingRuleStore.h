#pragma once

#include "DocumentNumbering.h"

#include <QString>
#include <QtGlobal>

class DataModule;

// The numbering rules as the settings dialog edits them: one bhgz row per rule key, read and
// replaced through the data module. (The numbering reads the rule in the transaction that
// draws a number: readNumberingRule.)
//
//     NumberingRuleStore store(dm, handle());
//     NumberingRule rule;
//     if (store.load("shdzbst", rule)) ...
class NumberingRuleStore final {
public:
    NumberingRuleStore(DataModule &dm, qintptr senderHandle) : m_dm(dm), m_sender(senderHandle) {}

    // The rule of `key`: its row decoded, the default rule when it has none (or several). False
    // when bhgz cannot be read (the data module has told the operator).
    bool load(const QString &key, NumberingRule &rule);
    // Puts `rule` in place of the row of rule.key, under the permission 编号规则设置. False with
    // the data module's `error` when refused or failed; isPrefixTaken(error) tells a prefix
    // that another rule has.
    bool save(const NumberingRule &rule, QString &error);
    static bool isPrefixTaken(const QString &error);

private:
    DataModule &m_dm;
    qintptr m_sender;
};
