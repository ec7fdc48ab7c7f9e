#pragma once

// Everything of the CNT machine file set in one include.
#include "cntformat/CntFile.h"
#include "cntformat/CntRecords.h"
#include "cntformat/FormatLimit.h"
#include "cntformat/PatFile.h"
#include "cntformat/SideFiles.h"
