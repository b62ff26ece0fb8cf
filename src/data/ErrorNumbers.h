#pragma once

#include <QtGlobal>

// The fixed number of each place that reports an error: shown in the error box and written to
// the error log, so that a report from a user leads straight to the place.
namespace ErrorNumbers {
inline constexpr qint64 OwnPasswordChangeFailed = 201005120737;
inline constexpr qint64 UserListFailed = 201101231816;
inline constexpr qint64 UserVerificationFailed = 201101241450;
inline constexpr qint64 QueryFailed = 201101261431; // reads and statements of the data module
inline constexpr qint64 FollowUpQueryFailed = 201101272257;
inline constexpr qint64 ReceiverFailed = 201103041323;
inline constexpr qint64 TemplateDatabaseFailed = 201104140944;
inline constexpr qint64 PoolConnectionFailed = 201110061024;
inline constexpr qint64 SchemaUpgradeFailed = 201111211000; // bringing an older account set up
inline constexpr qint64 SummaryFoldFailed = 201111221000;   // the sales statistics' kept sums
inline constexpr qint64 IndexStatisticsFailed = 201111221010;
// The settings dialogs and the operator window.
inline constexpr qint64 NumberingRuleSaveFailed = 201111150930;
inline constexpr qint64 OperatorAddFailed = 201111151010;
inline constexpr qint64 OperatorDeleteFailed = 201111151020;
inline constexpr qint64 OperatorPasswordFailed = 201111151030; // another operator's password
inline constexpr qint64 OperatorOwnPasswordFailed = 201111151035;
inline constexpr qint64 PermissionsSaveFailed = 201111151040;
inline constexpr qint64 SystemSettingsSaveFailed = 201111151110;
inline constexpr qint64 MiscSettingsSaveFailed = 201111151120;
// A window's settings or column layout not written when it closed.
inline constexpr qint64 SettingsFileNotWritten = 201112131500;
} // namespace ErrorNumbers
