/*
 * Gives the delegate interface its defaulted virtual destructor, defined out of line.
 */
#include "core/catalogue/CardSetDelegate.h"

CardSetDelegate::~CardSetDelegate() = default;
