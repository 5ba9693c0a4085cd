#include "builder/exchange_list.h"
