"""Data Matrix ECC 200 symbols (ISO/IEC 16022) from text or bytes.

    >>> import ecc200
    >>> symbol = ecc200.encode("Datamatrix")
    >>> symbol.rows, symbol.cols
    (16, 16)
    >>> symbol.save("datamatrix.png", scale=5)      # doctest: +SKIP

``encode`` returns a :class:`Symbol`: its ``modules`` are a read-only NumPy
array of booleans (True dark) over the symbol's own memory; ``save`` writes
PNG, SVG, PDF, EPS, PBM or text chosen by the file's extension. Every error
is an :class:`Error` (``DataTooLong``, ``InvalidGS1``, ...), carrying the
library's message. The encoder releases the GIL (inputs of up to 16 bytes,
a few microseconds' work, keep it); ``encode_many`` encodes on every core.
"""

from __future__ import annotations

import collections as _collections
import inspect as _inspect

from . import _ecc200
from ._ecc200 import (
    MAX_INPUT_BYTES,
    DataTooLong,
    Error,
    InputTooLong,
    InvalidGS1,
    InvalidOption,
    InvalidSize,
    OutOfMemory,
    Symbol,
)
from . import _output

__all__ = [
    "encode", "encode_many", "Symbol", "Segment", "MAX_INPUT_BYTES", "Error", "InputTooLong",
    "DataTooLong", "InvalidSize", "InvalidOption", "InvalidGS1", "OutOfMemory", "__version__",
]

__version__ = _ecc200.__version__  # the project's version, as CMakeLists.txt gives it

Segment = _collections.namedtuple(
    "Segment", ["scheme", "input_begin", "input_end", "codeword_begin", "codeword_end"])
Segment.__doc__ = """How one stretch of the input was encoded: the scheme ("ascii", "c40", "text",
"x12", "edifact", "base256"), byte offsets into the (escaped) input and offsets into the data
codewords, latch included."""

_SHAPES = {"square": 0, "rectangle": 1, "any": 2}
_ENCODATIONS = {"standard": 0, "optimal": 1, "ascii": 2, "c40": 3, "text": 4, "x12": 5,
                "edifact": 6, "base256": 7}
_ORDERS = {"iso": 0, "industry": 1}
_options_cache: dict = {}


def _choice(name, value, table):
    try:
        return table[value.lower()]
    except (KeyError, AttributeError):
        raise InvalidOption(f"{name} must be one of {', '.join(table)}, not {value!r}") from None


def _size(name, value):
    """(rows, cols) of a size given as "16x48", (16, 48), 16 (a square) or None."""
    if value is None:
        return 0, 0
    try:
        if isinstance(value, str):
            rows, cols = (int(part) for part in value.lower().split("x"))
        elif isinstance(value, int):
            rows = cols = value
        else:
            rows, cols = (int(part) for part in value)
    except (TypeError, ValueError):
        raise InvalidSize(f'{name} must be "ROWSxCOLS", (rows, cols) or a side, not {value!r}') from None
    if rows <= 0 or cols <= 0:
        raise InvalidSize(f"{name} must be positive, not {value!r}")
    return rows, cols


def _flag(name, value):
    if not isinstance(value, bool):
        raise InvalidOption(f"{name} must be True or False, not {value!r}")
    return value


def _make_options(key):
    (shape, size, min_size, encodation, gs1, gs1_validation, eci, tilde, dm144_order, dmre,
     reader_programming, macros) = key
    if eci is None:
        eci_value = _ecc200.AUTOMATIC_ECI
    elif isinstance(eci, int) and not isinstance(eci, bool) and 0 <= eci <= 999999:
        eci_value = eci
    else:
        raise InvalidOption(f"eci must be a designator 0..999999 or None, not {eci!r}")
    if tilde is not None:
        tilde = int(_flag("tilde", tilde))
    return _ecc200.Options(
        _choice("dm144_order", dm144_order, _ORDERS), _choice("shape", shape, _SHAPES),
        _flag("dmre", dmre), *_size("size", size), *_size("min_size", min_size),
        _choice("encodation", encodation, _ENCODATIONS), -1 if tilde is None else tilde,
        _flag("gs1", gs1), _flag("gs1_validation", gs1_validation), eci_value,
        _flag("reader_programming", reader_programming), _flag("macros", macros))


def _options(key):
    try:
        return _options_cache[key]
    except KeyError:
        pass
    except TypeError:  # an unhashable value (a list as size): checked, not cached
        return _make_options(key)
    options = _make_options(key)
    if len(_options_cache) > 256:
        _options_cache.clear()
    _options_cache[key] = options
    return options


def _signature(data, *, shape="square", size=None, min_size=None, encodation="standard", gs1=False,
               gs1_validation=True, eci=None, tilde=None, dm144_order="iso", dmre=False,
               reader_programming=False, macros=True):
    """The options of encode and encode_many, in the order of the options' cache key."""


_DEFAULTS = {name: p.default for name, p in _inspect.signature(_signature).parameters.items()
             if p.kind is p.KEYWORD_ONLY}


_given_cache: dict = {}


def _options_of(given, function):
    """The ready options of the keyword arguments `given` of `function`."""
    try:  # the same keywords as before, in the same order: no key to rebuild
        return _given_cache[tuple(given.items())]
    except (KeyError, TypeError):
        pass
    unknown = given.keys() - _DEFAULTS.keys()
    if unknown:
        raise TypeError(f"{function}() got an unexpected keyword argument {sorted(unknown)[0]!r}")
    options = _options(tuple(given.get(name, default) for name, default in _DEFAULTS.items()))
    try:
        if len(_given_cache) > 256:
            _given_cache.clear()
        _given_cache[tuple(given.items())] = options
    except TypeError:  # an unhashable value: not cached
        pass
    return options


_ENCODE_DOC = """Encode ``data`` into a Data Matrix ECC 200 symbol.

    data: ``str`` (encoded as UTF-8; text beyond ASCII gets ECI 26, UTF-8, unless ``eci`` is
    given) or bytes-like (encoded as they stand).
    shape: "square" (the default), "rectangle" or "any" (the smallest by area).
    size: exactly this size ("16x48", (16, 48) or a square's side); the data must fit.
    min_size: the smallest allowed size at least this large.
    encodation: "standard" (the fixed look-ahead planner), "optimal" (fewest codewords) or one
    scheme forced: "ascii", "c40", "text", "x12", "edifact", "base256".
    gs1: GS1 element strings, FNC1 first; gs1_validation checks them against the dictionary.
    eci: an ECI designator (0..999999) at the start.
    tilde: "~ddd" writes byte ddd; None is the library's default.
    dm144_order: "iso" or "industry", the order of the check words at 144 x 144.
    dmre: also the rectangles of ISO/IEC 21471; reader_programming: codeword 234 first;
    macros: 05/06 macro headers when the data allow.

    Returns a :class:`Symbol`. Raises :class:`InputTooLong`, :class:`DataTooLong`,
    :class:`InvalidSize`, :class:`InvalidOption`, :class:`InvalidGS1` or :class:`OutOfMemory`
    (all :class:`Error`), with the library's message; TypeError for data of another type.
    """


def encode_many(items, *, workers=None, **options):
    """Encode every item of an iterable with the same options, on ``workers`` threads (None:
    one per core), without the GIL. Returns the symbols in input order, a list. The first item
    that fails raises its error, its message starting "item N: "; no list is returned then.
    The options are those of :func:`encode`."""
    if workers is not None and (not isinstance(workers, int) or isinstance(workers, bool) or workers < 1):
        raise InvalidOption(f"workers must be a positive int or None, not {workers!r}")
    return _ecc200._encode_many(items, _options_of(options, "encode_many"), workers or 0)


_DEFAULT_OPTIONS = _options(tuple(_DEFAULTS.values()))
# encode is compiled (no Python frame between the call and the encoder): with no keyword given,
# as in most calls, it uses _DEFAULT_OPTIONS; else _options_of makes the options of the keywords.
# Its signature, for help() and inspect, heads its docstring.
encode = _ecc200._encoder(_DEFAULT_OPTIONS, _options_of,
                          f"encode{_inspect.signature(_signature)}\n--\n\n{_ENCODE_DOC}")
encode_many.__signature__ = _inspect.Signature(
    [_inspect.Parameter("items", _inspect.Parameter.POSITIONAL_OR_KEYWORD),
     _inspect.Parameter("workers", _inspect.Parameter.KEYWORD_ONLY, default=None)]
    + [p for p in _inspect.signature(_signature).parameters.values() if p.kind is p.KEYWORD_ONLY])


def _segments(self):
    return [Segment(*segment) for segment in self._segments]


Symbol.segments = property(_segments, doc="How the input was encoded, a list of Segment.")
Symbol.svg = _output.svg
Symbol.png = _output.png
Symbol.pdf = _output.pdf
Symbol.eps = _output.eps
Symbol.pbm = _output.pbm
Symbol.save = _output.save
Symbol.to_pil = _output.to_pil
Symbol.terminal = _output.terminal
Symbol.text = _output.text
