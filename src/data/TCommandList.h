#pragma once

#include "TCommandInfo.h"
#include "VariantArray.h"

#include <QList>
#include <QMutex>

// The queue of executed commands, oldest first, waiting for the dispatch timer. Every method
// holds the lock for its whole duration.
class TCommandList final {
public:
    TCommandList() = default;
    TCommandList(const TCommandList &) = delete;
    TCommandList &operator=(const TCommandList &) = delete;

    // Appends a new record (CtrlFormHandle 0).
    void AddCommand(int messageId, const QVariant &par1, const QVariant &par2, const VariantArray &neiRon);
    // Appends a copy of the record.
    void AddCommand(const TCommandInfo &cmd);
    // Removes the oldest record; nothing when empty.
    void DelFirstCommand();
    int CmdCount() const;
    // The oldest record into `cmd`; false when the queue is empty.
    bool FirstCommand(TCommandInfo &cmd) const;
    // The command packet of record `inx`; throws std::out_of_range("Inx Is Biger than Count")
    // for an index that is not a record (negative ones included).
    VariantArray ToOlle(int inx) const;

    // A command as a five-element packet, bounds 0..4: MessageID, Par1, Par2, NeiRon,
    // CtrlFormHandle.
    static VariantArray CmdInfoToOle(const TCommandInfo &cmdInfo);
    // Back from a packet. Anything but a five-element list (bounds of any base) gives a record
    // with MessageID -1 and nothing else read.
    static TCommandInfo CmdInfoFromOle(const VariantArray &varOle);

private:
    mutable QMutex m_cmdLock;
    QList<TCommandInfo> m_commandListInfo;
};
