/*
 * Anchors the delegate's virtual table by defining its destructor out of line.
 */
#include "core/settings/LanguageHandlerDelegate.h"

LanguageHandlerDelegate::~LanguageHandlerDelegate() = default;
