#pragma once

// Everything of the CNT machine file set in one include.
#include "cntcompiler/fileset/CntFile.h"
#include "cntcompiler/fileset/CntRecords.h"
#include "cntcompiler/fileset/FormatLimit.h"
#include "cntcompiler/fileset/PatFile.h"
#include "cntcompiler/fileset/SideFiles.h"
