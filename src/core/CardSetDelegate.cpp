/*
 * Defines the defaulted destructor out of line, in one place.
 */
#include "core/CardSetDelegate.h"

CardSetDelegate::~CardSetDelegate() = default;
