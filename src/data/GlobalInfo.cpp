#include "GlobalInfo.h"

TAppInfo_lum AppInfo;
TZtInfo ZtInfo;
TXtszInfo XtszInfo;
bool AskOnClose = true;
