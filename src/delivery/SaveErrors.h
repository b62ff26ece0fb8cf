#pragma once

#include <QString>

// The message a failed save of a document shows, from the error text of the save operation:
// the database's refusals of an unknown handler or partner and of a duplicate number get their
// own words, a document changed since its window read it is said as it is, everything else is
// "保存到数据库失败！" followed by the text (in lower case).
QString saveErrorMessage(const QString &error);
