/*
 * Gives the defaulted destructor its single, out-of-line definition.
 */
#include "core/SwipeRecognizingViewTarget.h"

SwipeRecognizingViewTarget::~SwipeRecognizingViewTarget() = default;
