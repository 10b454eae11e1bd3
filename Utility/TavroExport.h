#pragma once

// Marks the functions of the tavro::utility surface; everything else in
// libTavro.so is hidden.
#define TAVRO_API __attribute__((visibility("default")))
