#pragma once

// Symbols of the core library are the only ones libvantrel.so exports.
#define VANTREL_API __attribute__((visibility("default")))
