// The identity constants live in the header; this unit keeps the module a file pair like every other.
#include "core/version.h"
