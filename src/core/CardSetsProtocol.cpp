/*
 * Defines the defaulted destructor here instead of in the header.
 */
#include "core/CardSetsProtocol.h"

CardSetsProtocol::~CardSetsProtocol() = default;
