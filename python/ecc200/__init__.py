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
``encode_many`` encodes on as many cores as the batch is worth.
"""

from __future__ import annotations

import ast as _ast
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
    InternalError,
    InvalidGS1,
    InvalidHIBC,
    InvalidOption,
    InvalidSize,
    InvalidText,
    OutOfMemory,
    Symbol,
)

__all__ = [
    "encode", "encode_many", "encode_structured_append", "Symbol", "Segment", "MAX_INPUT_BYTES", "Error",
    "InputTooLong", "DataTooLong", "InvalidSize", "InvalidOption", "InvalidGS1", "InvalidText", "OutOfMemory", "InternalError",
    "pdf", "postscript", "save", "FORMATS", "__version__", "InvalidHIBC", "gs1_digital_link_uri",
    "read_gs1_digital_link", "hibc_message", "DigitalLink", "ElementString",
]

__version__ = _ecc200.__version__  # the project's version, as CMakeLists.txt gives it

Segment = _collections.namedtuple(
    "Segment", ["scheme", "input_begin", "input_end", "codeword_begin", "codeword_end", "eci", "character_set"])
Segment.__doc__ = """How one stretch of the input was encoded: the scheme ("ascii", "c40", "text",
"x12", "edifact", "base256"), byte offsets into the (escaped) input (a str: into its UTF-8) and
offsets into the data codewords, latch included; the ECI in force (None: none) and the character
set readers read it in ("ISO-8859-1" without an ECI, "ISO-8859-5", "Shift_JIS", "UTF-8"; "" for
an ECI of no character set)."""


def _parameters(append=False):
    """The keyword-only parameters of the options, as the compiled module reads them."""
    return [_inspect.Parameter(name, _inspect.Parameter.KEYWORD_ONLY, default=_ast.literal_eval(default))
            for name, default in _ecc200._keywords(append)]


_ENCODE_DOC = """Encode ``data`` into a Data Matrix ECC 200 symbol.

    data: ``str``, text: in ISO-8859-1 without an ECI designator when every character is in it,
    else in the ECI character sets that make the smallest symbol (several where switching
    part-way is smaller), or with ``eci`` converted to that ECI's set (InvalidOption naming the
    first character it lacks); or bytes-like, encoded as they stand (behind ``eci`` if given);
    or a list of ``(eci, data)`` segments, each behind its own ECI designator (None: none, the
    first segment only), a str segment converted to its ECI's set.
    shape: "square" (the default), "rectangle" (or "rect") or "any" (the smallest by area).
    size: exactly this size ("16x48", (16, 48) or a square's side); the data must fit.
    min_size: the smallest allowed size at least this large.
    encodation: "optimal" (the default, fewest codewords), "standard" (the fixed look-ahead
    planner of the KZPB7 functions) or one
    scheme forced: "ascii", "c40", "text", "x12", "edifact", "base256".
    gs1: GS1 element strings, FNC1 first; gs1_validation checks them against the dictionary;
    gs_separator: the byte GS after a variable-length field instead of FNC1.
    gs1_digital_link: a GS1 Digital Link URI, checked as read_gs1_digital_link checks it and
    encoded as plain data. hibc: HIBC data without the flag and the check character, which
    are added (see hibc_message).
    eci: an ECI designator (0..999999) at the start.
    tilde: "~ddd" writes byte ddd; None is the library's default.
    dm144_order: "iso" or "industry", the order of the check words at 144 x 144.
    dmre: also the rectangles of ISO/IEC 21471; reader_programming: codeword 234 first;
    macros: 05/06 macro headers when the data allow.

    Returns a :class:`Symbol`. Raises :class:`InputTooLong`, :class:`DataTooLong`,
    :class:`InvalidSize`, :class:`InvalidOption`, :class:`InvalidGS1`, :class:`InvalidText`
    (data behind ECI 26 that are not UTF-8), :class:`InvalidHIBC` or :class:`OutOfMemory` (all
    :class:`Error`), with the library's message (behind the keyword's name for a bad value: "eci:
    1000000 is out of range (0 to 999999)"); TypeError for data of another type.
    """


def encode_many(items, *, workers=None, **options):
    """Encode every item of an iterable with the same options, on ``workers`` threads (None:
    as many as the batch is worth, at most one per core: a thread for every 64 KiB or so of
    input, so a small batch is never slower than a loop of encode), without the GIL. Returns
    the symbols in input order, a list. The first item that fails raises its error, its
    message starting "item N: "; no list is returned then.
    The options are those of :func:`encode`."""
    if workers is not None and (not isinstance(workers, int) or isinstance(workers, bool) or workers < 1):
        raise InvalidOption(f"workers must be a positive int or None, not {workers!r}")
    return _ecc200._encode_many(items, options, workers or 0)


def encode_structured_append(data, **options):
    """Encode ``data`` over a structured append set of 2 to 16 symbols that readers join back
    into one message; a list of :class:`Symbol` in order. ``symbols``: how many (2..16), or None
    for as few as needed (split evenly); ``file_id``: the set's file identification
    (1..64516), or None for one derived from the data. The other options are those of
    :func:`encode` (not reader_programming; never macros). Raises as :func:`encode` does."""
    return _ecc200._encode_structured_append(data, options)


# encode is compiled (no Python frame between the call and the encoder), its keywords read by
# the library's parsers; its signature, for help() and inspect, heads its docstring.
encode = _ecc200._encoder(_ENCODE_DOC)
encode_many.__signature__ = _inspect.Signature(
    [_inspect.Parameter("items", _inspect.Parameter.POSITIONAL_OR_KEYWORD),
     _inspect.Parameter("workers", _inspect.Parameter.KEYWORD_ONLY, default=None)]
    + _parameters())
encode_structured_append.__signature__ = _inspect.Signature(
    [_inspect.Parameter("data", _inspect.Parameter.POSITIONAL_OR_KEYWORD)]
    + _parameters(True))


ElementString = _collections.namedtuple("ElementString", ["ai", "data", "title"])
ElementString.__doc__ = """One GS1 element string: the AI ("01"), its data, and the dictionary's title of the AI."""
DigitalLink = _collections.namedtuple("DigitalLink", ["stem", "elements", "element_strings"])
DigitalLink.__doc__ = """A GS1 Digital Link URI taken apart: the stem (scheme, domain and any path of its
own), the element strings in the URI's order (a list of ElementString), and the same bracketed,
as encode(..., gs1=True) takes them: "[01]09506000134352[17]201225"."""


def gs1_digital_link_uri(element_strings, stem, *, tilde=False):
    """GS1 element strings (bracketed, parenthesised or raw; checked) as a GS1 Digital Link URI
    on ``stem`` ("https://example.com", any path of its own allowed): the primary key and its
    key qualifiers in the path, the other element strings as query parameters. ``tilde``:
    "~ddd" in the element strings writes byte ddd. Raises :class:`InvalidGS1` with the reason."""
    return _ecc200._gs1_digital_link_uri(element_strings, stem, tilde)


def read_gs1_digital_link(uri):
    """A GS1 Digital Link URI checked (scheme, domain, primary key and key qualifiers in the
    dictionary's order, data attributes, every value as the GS1 element strings are checked) and
    taken apart: a :class:`DigitalLink`. Raises :class:`InvalidGS1` naming the part of the URI,
    the AI and the rule."""
    stem, elements, element_strings = _ecc200._read_gs1_digital_link(uri)
    return DigitalLink(stem, [ElementString(*e) for e in elements], element_strings)


def hibc_message(data, *, tilde=False):
    """HIBC data (LIC primary and secondary data, or PAS, as encode(..., hibc=True) takes them) as
    the symbol carries them: the flag '+', the data checked, and the modulo-43 check character
    ("A123BJC5D6E71" gives "+A123BJC5D6E71G"). Raises :class:`InvalidHIBC` with the reason."""
    return _ecc200._hibc_message(data, tilde)


def _segments(self):
    return [Segment(*segment) for segment in self._segments]


Symbol.segments = property(_segments, doc="How the input was encoded, a list of Segment.")

FORMATS = _ecc200.FORMATS
"""The names of the file formats, as ``save`` and ``format=`` take them."""

_LAYOUT_DOC = """
    The page, as keywords (the library's OutputOptions): whole pixels by default, ``scale``
    pixels a module (1) with a quiet zone of ``border`` modules (2); or millimetres, when
    ``module_size``, ``margin_x`` or ``margin_y`` is given (or ``scale=0``), modules of
    ``module_size`` mm (1.0) with margins of ``margin_x`` / ``margin_y`` mm each side (5.0);
    each a number of mm or a str as printers give it ("0.33mm", "13mil", "0.013in").
    ``dpi`` (300, or "300dpi", "12dpmm") is the resolution of the raster formats in millimetres
    and the physical size of a whole pixel (PNG stores it; the vector formats are sized by it).
    In millimetres every module and margin is whole dots at ``dpi`` (``pixel_rule="whole"``),
    or exactly as KZPB7createCode draws (``pixel_rule="kzpb7"``). ``ink_spread`` (0 <= F < 0.5
    of a module) draws the dark areas smaller at each edge toward light; ``dots`` (0 < D <= 1)
    draws each dark module as a disc of D modules. ``dark`` and ``light``: "#rrggbb",
    "#rrggbbaa", "#rgb", "C,M,Y,K" (percent: eps, ps and pdf only), "black", "white",
    "transparent", (r, g, b[, a]) or None (transparent). ``rotate``: 0, 90, 180 or 270 degrees
    clockwise. ``depth`` (PNG and BMP: 1 or 8 bits), ``plain`` (PBM: P1 digits) and ``colour``
    (terminal: ANSI colours).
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
Symbol.zpl = _file("zpl", "The symbol as a ZPL II label, the image one ^GFA graphic field, for a printer "
                   "of dpi; black on white", "str")
Symbol.bmp = _file("bmp", "The symbol as a Windows bitmap of 1 or 8 bits a pixel; opaque colours", "bytes")
Symbol.tiff = _file("tiff", "The symbol as a TIFF of one bit a pixel, CCITT Group 4; black on white", "bytes")
Symbol.gif = _file("gif", "The symbol as a GIF of the two colours, one of them may be transparent", "bytes")
for _name in ("png", "svg", "eps", "postscript", "pdf", "pbm", "txt", "zpl", "bmp", "tiff", "gif"):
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
                                f".png, .svg, .eps, .ps, .pdf, .pbm, .txt, .zpl, .bmp, .tif, .tiff or .gif, "
                                f"or give format=")
        return found
    raise InvalidOption(f"a file object needs format= (one of {', '.join(FORMATS)})")


def save(target, symbols, format=None, **options):
    """Write ``symbols`` (a Symbol, or several as the pages of one pdf or ps file) to ``target``:
    a file name (str, bytes or a path) or a file object (binary; a text one for the text formats),
    in ``format`` (one of FORMATS: "png", "svg", ..., "zpl", "bmp", "tiff", "gif") or, for a file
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
