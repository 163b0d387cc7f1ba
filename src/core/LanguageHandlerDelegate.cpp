/*
 * Holds the out-of-line definition of the defaulted destructor.
 */
#include "core/LanguageHandlerDelegate.h"

LanguageHandlerDelegate::~LanguageHandlerDelegate() = default;
