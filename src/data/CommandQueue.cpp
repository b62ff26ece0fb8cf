/*
 * A mutex-guarded first-in-first-out list of Command records, plus their conversion to and from
 * five-element variant packets. Producers append with add. The consumer reads the oldest with
 * first and then drops it with removeFirst, and each call takes the lock on its own.
 */
#include "CommandQueue.h"

#include <QMutexLocker>

#include <stdexcept>

void CommandQueue::add(int messageId, const QVariant &param1, const QVariant &param2,
                       const VariantArray &packets) {
    Command cmd;
    cmd.messageId = messageId;
    cmd.param1 = param1;
    cmd.param2 = param2;
    cmd.packets = packets;
    add(cmd);
}

void CommandQueue::add(const Command &cmd) {
    QMutexLocker lock(&m_lock);
    m_commands.append(cmd);
}

void CommandQueue::removeFirst() {
    QMutexLocker lock(&m_lock);
    if (!m_commands.isEmpty())
        m_commands.removeFirst();
}

int CommandQueue::count() const {
    QMutexLocker lock(&m_lock);
    return int(m_commands.size());
}

bool CommandQueue::first(Command &cmd) const {
    QMutexLocker lock(&m_lock);
    if (m_commands.isEmpty())
        return false;
    cmd = m_commands.first();
    return true;
}

VariantArray CommandQueue::packetAt(int index) const {
    QMutexLocker lock(&m_lock);
    // Index 0 is the oldest record.
    if (index < 0 || index >= m_commands.size())
        throw std::out_of_range("Inx Is Biger than Count");
    return toPacket(m_commands[index]);
}

VariantArray CommandQueue::toPacket(const Command &command) {
    // The handle goes as a qint64 so it fits a variant on any pointer size; the nested packets go
    // as one variant.
    return VariantArray{command.messageId, command.param1, command.param2, command.packets.toVariant(),
                        QVariant::fromValue(qint64(command.senderHandle))};
}

Command CommandQueue::fromPacket(const VariantArray &packet) {
    Command cmd;
    // Only the length is checked, so a list with bounds 1..5 is read starting from index 1.
    if (!packet.isArray() || packet.highBound() - packet.lowBound() != 4) {
        cmd.messageId = MessageIds::NoReaction;
        return cmd;
    }
    const int low = packet.lowBound();
    cmd.messageId = packet.at(low).toInt();
    cmd.param1 = packet.at(low + 1);
    cmd.param2 = packet.at(low + 2);
    cmd.packets = VariantArray::fromVariant(packet.at(low + 3));
    cmd.senderHandle = qintptr(packet.at(low + 4).toLongLong());
    return cmd;
}
