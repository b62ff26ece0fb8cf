#pragma once

#include "ReportData.h"

struct SystemSettings;

// The data set "系统设置" every printout offers: one row with the company's details from the
// system settings as they are now, and the logged-in operator. The texts are offered whole, as
// long as the settings let them be (no cut to narrower print fields).
// "gsm=公司名称" and the rest: the field aliases of that data set.
QStringList companyFieldAliases();
ReportDataSet companyDataSet(const SystemSettings &settings, const QString &operatorName);
