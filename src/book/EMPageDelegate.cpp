/*
 * Anchors the callback interface's virtual destructor in one source file.
 */
#include "book/EMPageDelegate.h"

EMPageDelegate::~EMPageDelegate() = default;
