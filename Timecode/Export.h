#pragma once

// Symbols of libTavroTimecode.so: everything is hidden unless marked.
#define TAVRO_TIMECODE_API __attribute__((visibility("default")))
