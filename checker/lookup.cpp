#include "checker/lookup.h"
