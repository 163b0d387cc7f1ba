/*
 * Gives both globals the values they hold before start-up.
 */
#include "core/base/Globals.h"

bool isIpad = false;
float displayScale = 1.0f;
