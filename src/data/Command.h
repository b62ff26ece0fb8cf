#pragma once

#include "VariantArray.h"

#include <QVariant>

// What changed, as the sender of a command says it (Command::messageId).
namespace MessageIds {
// Numbering rule saved, template chosen, data cleared, or a follow-up query failed.
inline constexpr int NoReaction = -1;
inline constexpr int OwnPasswordChanged = 0;  // nobody reacts
inline constexpr int CategoryAdded = 1131;    // master-data lists
inline constexpr int CategoryRenamed = 1132;  // master-data lists
inline constexpr int CategoryDeleted = 1133;  // master-data lists
inline constexpr int RecordAdded = 1134;      // new document, or master records added from one
inline constexpr int RecordChanged = 1135;    // a document saved, voided, restored, audited, ...
inline constexpr int RecordDeleted = 1136;    // a master record or a document deleted
inline constexpr int BatchSettled = 1137;     // document lists
inline constexpr int SettingsSaved = 1138;    // the data module reloads the system settings
inline constexpr int OperatorAdded = 1139;    // operator list
inline constexpr int PermissionsSaved = 1140; // param1 operator name, param2 permission string
inline constexpr int OperatorDeleted = 1141;  // operator list
} // namespace MessageIds

// One change, carried from the operation that made it to every open window. The data module
// fills packets with the text packets of the follow-up queries (element i answering query i),
// so that windows merge the change without querying again.
struct Command {
    int messageId = MessageIds::NoReaction;
    QVariant param1;          // chosen by the sender, e.g. the document table or an operator name
    QVariant param2;          // chosen by the sender, e.g. a new permission string
    VariantArray packets;     // text packets of the follow-up queries; "no list" until filled
    qintptr senderHandle = 0; // the window that issued the command (0: none)

    friend bool operator==(const Command &, const Command &) = default;
};
