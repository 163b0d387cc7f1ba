/*
 * Defines the tablet flag and display scale with their initial values.
 */
#include "core/Globals.h"

bool isIpad = false;
float displayScale = 1.0f;
