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
} // namespace ErrorNumbers
