#pragma once

// The database engine for Qt code: the record file names a member "slots",
// which is a keyword macro of Qt's.
#pragma push_macro("slots")
#undef slots
#include "database/DatabaseDocument.h"
#include "database/DatabaseFind.h"
#pragma pop_macro("slots")
