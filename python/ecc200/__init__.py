"""Data Matrix ECC 200 symbols (ISO/IEC 16022) from text or bytes.

    >>> import ecc200
    >>> symbol = ecc200.encode("Datamatrix")
    >>> symbol.rows, symbol.cols
    (16, 16)
    >>> symbol.save("datamatrix.png", scale=5)      # doctest: +SKIP

``encode`` returns a :class:`Symbol`: its ``modules`` are a read-only NumPy
array of booleans (True dark) over the symbol's own memory; ``save`` writes
PNG, SVG, EPS, PostScript, PDF, PBM, text or the terminal drawing, chosen by
the file's extension, byte for byte the files of the ecc200 tool and the C
API for the same options. Every error is an :class:`Error` (``DataTooLong``,
``InvalidGS1``, ...), carrying the library's message. The encoder releases
the GIL (inputs of up to 16 bytes, a few microseconds' work, keep it);
``encode_many`` encodes on every core.
"""

from __future__ import annotations

import base64 as _base64
import collections as _collections
import inspect as _inspect
import io as _io
import os as _os
import urllib.parse as _urllib_parse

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

__all__ = [
    "encode", "encode_many", "Symbol", "Segment", "MAX_INPUT_BYTES", "Error", "InputTooLong",
    "DataTooLong", "InvalidSize", "InvalidOption", "InvalidGS1", "OutOfMemory", "pdf", "postscript",
    "save", "FORMATS", "__version__",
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

FORMATS = _ecc200.FORMATS
"""The names of the file formats, as ``save`` and ``format=`` take them."""

_LAYOUT_DOC = """
    The page, as keywords (the library's OutputOptions): whole pixels by default, ``scale``
    pixels a module (1) with a quiet zone of ``border`` modules (2); or millimetres, when
    ``module_size``, ``margin_x`` or ``margin_y`` is given (or ``scale=0``), modules of
    ``module_size`` mm (1.0) with margins of ``margin_x`` / ``margin_y`` mm each side (5.0).
    ``dpi`` (300) is the resolution of the raster formats in millimetres and the physical size
    of a whole pixel (PNG stores it; the vector formats are sized by it). ``dark`` and
    ``light``: "#rrggbb", "#rrggbbaa", "#rgb", "black", "white", "transparent", (r, g, b[, a])
    or None (transparent). ``rotate``: 0, 90, 180 or 270 degrees clockwise. ``depth`` (PNG: 1
    or 8 bits), ``plain`` (PBM: P1 digits) and ``colour`` (terminal: ANSI colours).
    """


def _file(format, doc, returns):
    def write(self, **options):
        return _ecc200._write(self, format, options, write.__name__)
    write.__doc__ = f"{doc} ({returns}).\n{_LAYOUT_DOC}"
    return write


Symbol.png = _file("png", "The symbol as a PNG file: 1- or 8-bit grey in black and white, a two-colour "
                   "palette in other colours, the resolution stored", "bytes")
Symbol.svg = _file("svg", "The symbol as an SVG document sized in millimetres, the dark modules one path",
                   "str")
Symbol.eps = _file("eps", "The symbol as an Encapsulated PostScript file; colours opaque or fully "
                   "transparent", "str")
Symbol.postscript = _file("ps", "The symbol as a one-page PostScript file; colours as EPS", "str")
Symbol.pdf = _file("pdf", "The symbol as a one-page PDF file, the page its size", "bytes")
Symbol.pbm = _file("pbm", "The symbol as a PBM file, P4 (or P1 with plain=True), 1 dark", "bytes")
Symbol.txt = _file("txt", "The bit pattern: a line of '0'/'1' a row, '1' dark, no quiet zone", "str")
for _name in ("png", "svg", "eps", "postscript", "pdf", "pbm", "txt"):
    getattr(Symbol, _name).__name__ = _name
Symbol.text = Symbol.txt


def _terminal(self, out=None, *, colour=None, **options):
    """The symbol drawn for a terminal in half blocks, two rows of modules a line, with a
    quiet zone of ``border`` modules (2). With ``out`` (a text file such as sys.stdout) the
    drawing is written there, in ANSI colours (black on bright white, whatever the terminal's
    own colours) when ``colour`` is True, or None and ``out`` is a terminal; without ``out``
    it is returned as a str, in colours only when ``colour`` is True."""
    if out is None:
        return _ecc200._write(self, "terminal", {**options, "colour": bool(colour)}, "terminal")
    if colour is None:
        colour = _is_terminal(out)
    out.write(_ecc200._write(self, "terminal", {**options, "colour": colour}, "terminal"))
    return None


def _is_terminal(out):
    try:
        return bool(out.isatty())
    except (AttributeError, ValueError, OSError):
        return False


Symbol.terminal = _terminal
_terminal.__name__ = "terminal"


def _svg_inline(self, **options):
    """The SVG document without its XML declaration, to put inside HTML."""
    document = _ecc200._write(self, "svg", options, "svg_inline")
    return document[document.index("<svg"):]


def _svg_data_uri(self, **options):
    """The SVG document as a data: URI (percent-encoded UTF-8), for an <img src>."""
    document = _ecc200._write(self, "svg", options, "svg_data_uri")
    return "data:image/svg+xml;charset=utf-8," + _urllib_parse.quote(document, safe="")


def _png_data_uri(self, **options):
    """The PNG file as a data: URI (base64)."""
    return "data:image/png;base64," + _base64.b64encode(_ecc200._write(self, "png", options,
                                                                       "png_data_uri")).decode("ascii")


# How a symbol shows itself in Jupyter and other rich displays: four pixels a module at 96 dpi.
_DISPLAY = {"scale": 4, "dpi": 96}
Symbol.svg_inline = _svg_inline
Symbol.svg_data_uri = _svg_data_uri
Symbol.png_data_uri = _png_data_uri
Symbol._repr_svg_ = lambda self: _svg_inline(self, **_DISPLAY)
Symbol._repr_png_ = lambda self: _ecc200._write(self, "png", _DISPLAY, "_repr_png_")


def _target_format(target, format):
    """The name of the format to write to `target`: `format`, else by the file name's extension."""
    if format is not None:
        return str(format)
    if isinstance(target, (str, bytes, _os.PathLike)):
        path = _os.fsdecode(target)
        found = _ecc200._format_of(path)
        if found is None:
            raise InvalidOption(f"cannot tell the format of {path!r} from its name: end it in "
                                f".png, .svg, .eps, .ps, .pdf, .pbm or .txt, or give format=")
        return found
    raise InvalidOption(f"a file object needs format= (one of {', '.join(FORMATS)})")


def save(target, symbols, format=None, **options):
    """Write ``symbols`` (a Symbol, or several as the pages of one pdf or ps file) to ``target``:
    a file name (str, bytes or a path) or a file object (binary; a text one for the text formats),
    in ``format`` ("png", "svg", "eps", "ps", "pdf", "pbm", "txt", "terminal") or, for a file
    name, the format of its extension. The terminal drawing is in colour when ``colour`` is
    True, or not given and the file is a terminal.
    """
    format = _target_format(target, format)
    named = isinstance(target, (str, bytes, _os.PathLike))
    if format.lower() == "terminal" and options.get("colour") is None:
        options["colour"] = not named and _is_terminal(target)
    data = _ecc200._write(symbols, format, options, "save")
    if named:
        with open(target, "wb") as out:
            out.write(data.encode("utf-8") if isinstance(data, str) else data)
    elif isinstance(target, _io.TextIOBase):
        if not isinstance(data, str):
            raise TypeError(f"{format} is binary: give a binary file (opened with 'wb'), not a text one")
        target.write(data)
    else:
        target.write(data.encode("utf-8") if isinstance(data, str) else data)


def _save(self, target, format=None, **options):
    save(target, self, format, **options)


save.__doc__ += _LAYOUT_DOC
_save.__doc__ = save.__doc__.replace("``symbols`` (a Symbol, or several as the pages of one pdf or ps file)",
                                     "the symbol")
_save.__name__ = "save"
Symbol.save = _save


def pdf(symbols, **options):
    """A PDF file of a page per symbol (an iterable of Symbols), each page its symbol's size."""
    return _ecc200._write(list(symbols), "pdf", options, "pdf")


def postscript(symbols, **options):
    """A PostScript file (str) of a page per symbol, each page its symbol's size; colours
    opaque or fully transparent."""
    return _ecc200._write(list(symbols), "ps", options, "postscript")


pdf.__doc__ += _LAYOUT_DOC
postscript.__doc__ += _LAYOUT_DOC


def _to_pil(self, scale=1, border=2, dark="black", light="white", dpi=None):
    """The symbol as a Pillow image ("L", or "RGBA" with colours); needs Pillow installed."""
    try:
        from PIL import Image
    except ImportError as error:
        raise ImportError("to_pil needs Pillow (Debian: python3-pil)") from error
    pixels = self.raster(scale, border, dark, light)
    image = Image.fromarray(pixels, "RGBA" if pixels.ndim == 3 else "L")
    if dpi is not None:
        image.info["dpi"] = (float(dpi), float(dpi))
    return image


_to_pil.__name__ = "to_pil"
Symbol.to_pil = _to_pil
