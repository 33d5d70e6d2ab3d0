#include "simplelexer.h"
