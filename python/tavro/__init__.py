"""Exact timecode for Python, on Tavro's timecode library.

Frame rates are exact values (30000/1001, never 29.97 as a float), timecodes
are values with exact arithmetic, every display of the tavro command is
written and read, strictly by default, and the batch functions convert numpy
arrays with the GIL released. See help(tavro._tavro) for examples.
"""

from tavro._tavro import (
    DisplayFormat,
    ErrorCode,
    FrameRate,
    LtcFrame,
    LtcRecording,
    LtcRun,
    Timecode,
    TimecodeError,
    __version__,
    calc,
    convert,
    format,
    format_many,
    formats,
    handler,
    handlers,
    ltc_read,
    ltc_write,
    note,
    parse,
    parse_many,
)

__all__ = [
    "DisplayFormat",
    "ErrorCode",
    "FrameRate",
    "LtcFrame",
    "LtcRecording",
    "LtcRun",
    "Timecode",
    "TimecodeError",
    "calc",
    "convert",
    "format",
    "format_many",
    "formats",
    "handler",
    "handlers",
    "ltc_read",
    "ltc_write",
    "note",
    "parse",
    "parse_many",
]
