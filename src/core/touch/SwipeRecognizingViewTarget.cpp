/*
 * Defines the target interface's virtual destructor outside its header.
 */
#include "core/touch/SwipeRecognizingViewTarget.h"

SwipeRecognizingViewTarget::~SwipeRecognizingViewTarget() = default;
