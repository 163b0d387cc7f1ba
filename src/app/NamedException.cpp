/*
 * Builds what() as "name: reason", then moves both strings into the members.
 */
#include "app/NamedException.h"

NamedException::NamedException(std::string name, std::string reason)
    : std::runtime_error(name + ": " + reason), name_(std::move(name)), reason_(std::move(reason)) {}
