#pragma once

// The classes windows use with the data module: the in-memory data set, the command queue and
// its receivers, the operator.
#include "TCommandList.h"
#include "TCommandReceiver.h"
#include "TMyDataSet.h"
#include "TUser.h"
