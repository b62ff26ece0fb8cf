#pragma once

// The data module and what its callers need with it.
#include "DataPacket.h"
#include "GlobalInfo.h"
#include "Permissions.h"
#include "TCommandInfo.h"
#include "TDm1.h"
#include "TUser.h"
#include "VariantArray.h"
