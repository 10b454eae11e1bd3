import enum
import os
from typing import Iterable, Literal, SupportsIndex, Union, final, overload

import numpy as np
import numpy.typing as npt

__version__: str

_Fps = Union[FrameRate, str, int]
_Display = Union[str, int]
_Meter = Union[str, tuple[int, int]]
_Ticks = Union[int, Literal["decimal"]]
_Rounding = Literal["nearest", "down", "up"]
_DropFrameStyle = Literal["frames", "all"]
_Positions = Union[Iterable[SupportsIndex], npt.NDArray[np.int64]]
_Texts = Union[Iterable[str], npt.NDArray[np.bytes_]]

class ErrorCode(enum.IntEnum):
    EMPTY_TEXT = 1
    STRAY_CHARACTER = 2
    WRONG_FIELD_COUNT = 3
    WRONG_SEPARATOR = 4
    FIELD_OUT_OF_RANGE = 5
    NO_SUCH_DROP_FRAME_LABEL = 6
    NOT_WHOLE_NUMBER = 7
    OUT_OF_RANGE = 8
    BAD_FRAME_RATE = 9
    NO_DROP_FRAME_AT_RATE = 10
    BAD_SAMPLE_RATE = 11
    BAD_METER = 12
    BAD_SETTINGS = 13
    RATE_MISMATCH = 14
    NEGATIVE_RESULT = 15
    BAD_EXPRESSION = 16
    NO_SUCH_NOTE = 17
    NO_SUCH_HANDLER = 18
    AUDIO_FILE = 19
    NO_LTC = 20
    NOT_IN_RECORDING = 21
    CANCELLED = 22
    EMPTY_RANGE = 23
    DISJOINT_RANGES = 24
    BAD_EDL = 25
    FILE = 26

class TimecodeError(ValueError):
    code: ErrorCode | None
    text: str | None
    index: int | None

@final
class FrameRate:
    @overload
    def __new__(cls, text: str) -> FrameRate: ...
    @overload
    def __new__(cls, numerator: SupportsIndex, denominator: SupportsIndex = 1, drop_frame: bool = False) -> FrameRate: ...
    @property
    def numerator(self) -> int: ...
    @property
    def denominator(self) -> int: ...
    @property
    def nominal(self) -> int: ...
    @property
    def fractional(self) -> bool: ...
    @property
    def drop_frame(self) -> bool: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

@final
class Timecode:
    def __new__(cls, position: Union[SupportsIndex, str], fps: _Fps = 30, *, lenient: bool = False) -> Timecode: ...
    @staticmethod
    def from_samples(samples: SupportsIndex, *, rate: int = 48000, fps: _Fps = 30) -> Timecode: ...
    @property
    def frames(self) -> int: ...
    @property
    def fps(self) -> FrameRate: ...
    def first_sample(self, rate: int = 48000) -> int: ...
    def to_string(self, *, wrap_24h: bool = False, drop_frame_style: _DropFrameStyle = "frames") -> str: ...
    def format(
        self,
        *,
        format: _Display = "smpte",
        rate: int = 48000,
        tempo: float | None = None,
        meter: _Meter = "4/4",
        ticks: _Ticks = 100,
        offset_ms: float = 0.0,
        duration: bool = False,
        wrap_24h: bool = False,
        decimals: int = 3,
        drop_frame_style: _DropFrameStyle = "frames",
        plain: bool = False,
    ) -> str: ...
    def convert_to(self, fps: _Fps, rounding: _Rounding = "nearest") -> Timecode: ...
    def plus(
        self, other: Union[Timecode, SupportsIndex], *, wrap_24h: bool = False, allow_negative: bool = True
    ) -> Timecode: ...
    def minus(
        self, other: Union[Timecode, SupportsIndex], *, wrap_24h: bool = False, allow_negative: bool = True
    ) -> Timecode: ...
    def __add__(self, other: Union[Timecode, SupportsIndex]) -> Timecode: ...
    def __radd__(self, other: SupportsIndex) -> Timecode: ...
    def __sub__(self, other: Union[Timecode, SupportsIndex]) -> Timecode: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    def __lt__(self, other: Timecode) -> bool: ...
    def __le__(self, other: Timecode) -> bool: ...
    def __gt__(self, other: Timecode) -> bool: ...
    def __ge__(self, other: Timecode) -> bool: ...
    def __hash__(self) -> int: ...
    def identical(self, other: Timecode, /) -> bool: ...

@final
class DisplayFormat:
    def __new__(
        cls,
        *,
        format: _Display = "smpte",
        rate: int = 48000,
        fps: _Fps = 30,
        tempo: float | None = None,
        meter: _Meter = "4/4",
        ticks: _Ticks = 100,
        offset_ms: float = 0.0,
        duration: bool = False,
        wrap_24h: bool = False,
        decimals: int = 3,
        drop_frame_style: _DropFrameStyle = "frames",
        plain: bool = False,
    ) -> DisplayFormat: ...
    @property
    def format_name(self) -> str: ...
    @property
    def rate(self) -> int: ...
    @property
    def fps(self) -> FrameRate: ...
    def format(self, position: SupportsIndex) -> str: ...
    def parse(self, text: str, *, lenient: bool = False) -> int: ...
    @overload
    def format_many(self, positions: _Positions, *, output: Literal["list"] = "list") -> list[str]: ...
    @overload
    def format_many(self, positions: _Positions, *, output: Literal["array"]) -> npt.NDArray[np.bytes_]: ...
    def parse_many(self, texts: _Texts, *, lenient: bool = False) -> npt.NDArray[np.int64]: ...
    def __eq__(self, other: object) -> bool: ...
    def __ne__(self, other: object) -> bool: ...
    def __hash__(self) -> int: ...

def format(
    position: SupportsIndex,
    *,
    format: _Display = "smpte",
    rate: int = 48000,
    fps: _Fps = 30,
    tempo: float | None = None,
    meter: _Meter = "4/4",
    ticks: _Ticks = 100,
    offset_ms: float = 0.0,
    duration: bool = False,
    wrap_24h: bool = False,
    decimals: int = 3,
    drop_frame_style: _DropFrameStyle = "frames",
    plain: bool = False,
) -> str: ...
def parse(
    text: str,
    *,
    lenient: bool = False,
    format: _Display = "smpte",
    rate: int = 48000,
    fps: _Fps = 30,
    tempo: float | None = None,
    meter: _Meter = "4/4",
    ticks: _Ticks = 100,
    offset_ms: float = 0.0,
    duration: bool = False,
    wrap_24h: bool = False,
    decimals: int = 3,
    drop_frame_style: _DropFrameStyle = "frames",
    plain: bool = False,
) -> int: ...
def convert(
    text: str,
    *,
    from_: _Display = "smpte",
    to: _Display = "decimal",
    lenient: bool = False,
    rounding: _Rounding | None = None,
    rate: int = 48000,
    fps: _Fps = 30,
    from_rate: int | None = None,
    to_rate: int | None = None,
    from_fps: _Fps | None = None,
    to_fps: _Fps | None = None,
    tempo: float | None = None,
    meter: _Meter = "4/4",
    ticks: _Ticks = 100,
    offset_ms: float = 0.0,
    duration: bool = False,
    wrap_24h: bool = False,
    decimals: int = 3,
    drop_frame_style: _DropFrameStyle = "frames",
    plain: bool = False,
) -> str: ...
def calc(
    expression: str,
    end: str | None = None,
    *,
    diff: bool = False,
    fps: _Fps = 30,
    frames: bool = False,
    wrap_24h: bool = False,
    no_negative: bool = False,
    lenient: bool = False,
    drop_frame_style: _DropFrameStyle = "frames",
) -> str: ...
def note(frequency: float, *, flats: bool = False, ascii: bool = False) -> str: ...
def handler(name_or_guid: str) -> str: ...
def handlers() -> list[tuple[str, str]]: ...
def formats() -> list[tuple[int, str, str]]: ...
@overload
def format_many(
    positions: _Positions,
    *,
    output: Literal["list"] = "list",
    format: _Display = "smpte",
    rate: int = 48000,
    fps: _Fps = 30,
    tempo: float | None = None,
    meter: _Meter = "4/4",
    ticks: _Ticks = 100,
    offset_ms: float = 0.0,
    duration: bool = False,
    wrap_24h: bool = False,
    decimals: int = 3,
    drop_frame_style: _DropFrameStyle = "frames",
    plain: bool = False,
) -> list[str]: ...
@overload
def format_many(
    positions: _Positions,
    *,
    output: Literal["array"],
    format: _Display = "smpte",
    rate: int = 48000,
    fps: _Fps = 30,
    tempo: float | None = None,
    meter: _Meter = "4/4",
    ticks: _Ticks = 100,
    offset_ms: float = 0.0,
    duration: bool = False,
    wrap_24h: bool = False,
    decimals: int = 3,
    drop_frame_style: _DropFrameStyle = "frames",
    plain: bool = False,
) -> npt.NDArray[np.bytes_]: ...
def parse_many(
    texts: _Texts,
    *,
    lenient: bool = False,
    format: _Display = "smpte",
    rate: int = 48000,
    fps: _Fps = 30,
    tempo: float | None = None,
    meter: _Meter = "4/4",
    ticks: _Ticks = 100,
    offset_ms: float = 0.0,
    duration: bool = False,
    wrap_24h: bool = False,
    decimals: int = 3,
    drop_frame_style: _DropFrameStyle = "frames",
    plain: bool = False,
) -> npt.NDArray[np.int64]: ...

@final
class LtcFrame:
    @property
    def timecode(self) -> Timecode: ...
    @property
    def user_bits(self) -> int: ...
    @property
    def drop_frame(self) -> bool: ...
    @property
    def colour_frame(self) -> bool: ...
    @property
    def first_sample(self) -> int: ...
    @property
    def last_sample(self) -> int: ...
    @property
    def direction(self) -> Literal["forward", "reverse"]: ...
    @property
    def suspect(self) -> bool: ...

@final
class LtcRun:
    @property
    def first_sample(self) -> int: ...
    @property
    def last_sample(self) -> int: ...
    @property
    def first_timecode(self) -> Timecode: ...
    @property
    def last_timecode(self) -> Timecode: ...
    @property
    def frame_count(self) -> int: ...
    @property
    def speed(self) -> float: ...
    @property
    def direction(self) -> Literal["forward", "reverse"]: ...

@final
class LtcRecording:
    @property
    def sample_rate(self) -> int: ...
    @property
    def fps(self) -> FrameRate: ...
    @property
    def sample_count(self) -> int: ...
    @property
    def frames(self) -> list[LtcFrame]: ...
    @property
    def runs(self) -> list[LtcRun]: ...
    @property
    def warnings(self) -> list[str]: ...
    def timecode_at(self, sample: int) -> Timecode: ...
    def sample_of(self, timecode: Union[Timecode, str]) -> int: ...

@overload
def ltc_write(
    start: Union[Timecode, str],
    frames: int | None = None,
    *,
    duration: Union[Timecode, str, None] = None,
    fps: _Fps | None = None,
    rate: int = 48000,
    level: float = -6.0,
    user_bits: int = 0,
    colour_frame: bool = False,
    path: None = None,
    overwrite: bool = False,
) -> npt.NDArray[np.float32]: ...
@overload
def ltc_write(
    start: Union[Timecode, str],
    frames: int | None = None,
    *,
    duration: Union[Timecode, str, None] = None,
    fps: _Fps | None = None,
    rate: int = 48000,
    level: float = -6.0,
    user_bits: int = 0,
    colour_frame: bool = False,
    path: Union[str, bytes, os.PathLike[str], os.PathLike[bytes]],
    overwrite: bool = False,
) -> None: ...
def ltc_read(
    source: Union[str, bytes, os.PathLike[str], os.PathLike[bytes], npt.ArrayLike],
    *,
    rate: int | None = None,
    fps: _Fps | None = None,
    channel: int = 0,
) -> LtcRecording: ...
