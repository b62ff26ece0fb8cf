/*
 * A mutex-guarded first-in, first-out list of command records, plus the conversion of one record
 * to and from a five-element variant packet. Producers append with AddCommand. The dispatcher
 * reads the oldest record with FirstCommand and drops it with DelFirstCommand, so a record stays
 * queued until it has been handled.
 */
#include "TCommandList.h"

#include <QMutexLocker>

#include <stdexcept>

void TCommandList::AddCommand(int messageId, const QVariant &par1, const QVariant &par2,
                              const VariantArray &neiRon) {
    TCommandInfo cmd;
    cmd.MessageID = messageId;
    cmd.Par1 = par1;
    cmd.Par2 = par2;
    cmd.NeiRon = neiRon;
    // Delegates so that the lock is taken in only one place.
    AddCommand(cmd);
}

void TCommandList::AddCommand(const TCommandInfo &cmd) {
    QMutexLocker lock(&m_cmdLock);
    m_commandListInfo.append(cmd);
}

void TCommandList::DelFirstCommand() {
    QMutexLocker lock(&m_cmdLock);
    // The check keeps removeFirst from running on an empty list.
    if (!m_commandListInfo.isEmpty())
        m_commandListInfo.removeFirst();
}

int TCommandList::CmdCount() const {
    QMutexLocker lock(&m_cmdLock);
    return int(m_commandListInfo.size());
}

bool TCommandList::FirstCommand(TCommandInfo &cmd) const {
    QMutexLocker lock(&m_cmdLock);
    if (m_commandListInfo.isEmpty())
        return false;
    // Copied out under the lock, so the caller works on its own record while other threads go on
    // appending.
    cmd = m_commandListInfo.first();
    return true;
}

VariantArray TCommandList::ToOlle(int inx) const {
    QMutexLocker lock(&m_cmdLock);
    if (inx < 0 || inx >= m_commandListInfo.size())
        throw std::out_of_range("Inx Is Biger than Count");
    return CmdInfoToOle(m_commandListInfo[inx]);
}

VariantArray TCommandList::CmdInfoToOle(const TCommandInfo &cmdInfo) {
    return VariantArray{cmdInfo.MessageID, cmdInfo.Par1, cmdInfo.Par2, cmdInfo.NeiRon.toVariant(),
                        QVariant::fromValue(qint64(cmdInfo.CtrlFormHandle))};
}

TCommandInfo TCommandList::CmdInfoFromOle(const VariantArray &varOle) {
    TCommandInfo cmd;
    // Requires five elements whatever the base: bounds 1..5 pass, while 0..3 or a non-array gives
    // the NoReaction record.
    if (!varOle.isArray() || varOle.highBound() - varOle.lowBound() != 4) {
        cmd.MessageID = MessageIds::NoReaction;
        return cmd;
    }
    const int low = varOle.lowBound();
    cmd.MessageID = varOle.at(low).toInt();
    cmd.Par1 = varOle.at(low + 1);
    cmd.Par2 = varOle.at(low + 2);
    cmd.NeiRon = VariantArray::fromVariant(varOle.at(low + 3));
    // The handle travels as a 64-bit integer and is narrowed back to qintptr.
    cmd.CtrlFormHandle = qintptr(varOle.at(low + 4).toLongLong());
    return cmd;
}
