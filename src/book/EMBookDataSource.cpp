/*
 * Defines the virtual destructor, through which an implementation can be deleted as its base.
 */
#include "book/EMBookDataSource.h"

EMBookDataSource::~EMBookDataSource() = default;
