/*
 * Gives the protocol interface's virtual destructor its one out-of-line definition.
 */
#include "core/catalogue/CardSetsProtocol.h"

CardSetsProtocol::~CardSetsProtocol() = default;
