#pragma once

#include "Command.h"
#include "VariantArray.h"

#include <QList>
#include <QMutex>

// The queue of executed commands, oldest first, waiting for the dispatch timer. Every method
// holds the lock for its whole duration.
class CommandQueue final {
public:
    CommandQueue() = default;
    CommandQueue(const CommandQueue &) = delete;
    CommandQueue &operator=(const CommandQueue &) = delete;

    // Appends a new record (senderHandle 0).
    void add(int messageId, const QVariant &param1, const QVariant &param2, const VariantArray &packets);
    // Appends a copy of the record.
    void add(const Command &cmd);
    // Removes the oldest record; nothing when empty.
    void removeFirst();
    int count() const;
    // The oldest record into `cmd`; false when the queue is empty.
    bool first(Command &cmd) const;
    // The command packet of record `index`; throws std::out_of_range("Inx Is Biger than Count")
    // for an index that is not a record (negative ones included).
    VariantArray packetAt(int index) const;

    // A command as a five-element packet, bounds 0..4: messageId, param1, param2, packets,
    // senderHandle.
    static VariantArray toPacket(const Command &command);
    // Back from a packet. Anything but a five-element list (bounds of any base) gives a record
    // with messageId -1 and nothing else read.
    static Command fromPacket(const VariantArray &packet);

private:
    mutable QMutex m_lock;
    QList<Command> m_commands;
};
