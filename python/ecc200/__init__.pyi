# Type hints of the ecc200 package (Data Matrix ECC 200 symbols).
from os import PathLike
from typing import BinaryIO, Iterable, Literal, NamedTuple, Optional, Sequence, TextIO, Tuple, Union

import numpy as np
import numpy.typing as npt

__version__: str
MAX_INPUT_BYTES: int

Data = Union[str, bytes, bytearray, memoryview]
Segments = Sequence[Tuple[Optional[int], Data]]
Size = Union[str, int, Tuple[int, int], None]
Colour = Union[str, Tuple[int, int, int], Tuple[int, int, int, int], None]
# The layout of every file (the library's OutputOptions): whole pixels (scale, 1 by default, and
# border) unless module_size, margin_x or margin_y is given (or scale=0): millimetres at dpi.
ShapeName = Literal["square", "rectangle", "rect", "any"]
EncodationName = Literal["standard", "optimal", "ascii", "c40", "text", "x12", "edifact", "base256"]
SchemeName = Literal["ascii", "c40", "text", "x12", "edifact", "base256"]
FormatName = Literal["png", "svg", "eps", "ps", "pdf", "pbm", "txt", "terminal", "zpl", "bmp", "tiff", "gif"]
# A length: mm, or a str with its unit ("0.33mm", "13mil", "0.013in"); a resolution: dpi, or "300dpi", "12dpmm".
Length = Union[float, str]
PixelRule = Literal["whole", "kzpb7"]
Target = Union[str, bytes, PathLike, BinaryIO, TextIO]
FORMATS: Tuple[str, ...]

class Error(Exception): ...
class InputTooLong(Error): ...
class DataTooLong(Error): ...
class InvalidSize(Error, ValueError): ...
class InvalidOption(Error, ValueError): ...
class InvalidGS1(Error, ValueError): ...
class InvalidText(Error, ValueError): ...
class InvalidHIBC(Error, ValueError): ...
class OutOfMemory(Error, MemoryError): ...
class InternalError(Error): ...

class Segment(NamedTuple):
    scheme: SchemeName
    input_begin: int
    input_end: int
    codeword_begin: int
    codeword_end: int
    eci: Optional[int]
    character_set: str

class ElementString(NamedTuple):
    ai: str
    data: str
    title: str

class DigitalLink(NamedTuple):
    stem: str
    elements: list[ElementString]
    element_strings: str

def gs1_digital_link_uri(element_strings: str, stem: str, *, tilde: bool = False) -> str: ...
def read_gs1_digital_link(uri: str) -> DigitalLink: ...
def hibc_message(data: str, *, tilde: bool = False) -> str: ...

class Symbol:
    """A Data Matrix ECC 200 symbol."""
    @property
    def rows(self) -> int: ...
    @property
    def cols(self) -> int: ...
    @property
    def modules(self) -> npt.NDArray[np.bool_]:
        """rows x cols, True dark, read-only, over the symbol's memory; no quiet zone."""
    @property
    def codewords(self) -> bytes: ...
    @property
    def data_codewords(self) -> int: ...
    @property
    def used_data_codewords(self) -> int: ...
    @property
    def blocks(self) -> int: ...
    @property
    def segments(self) -> list[Segment]: ...
    def raster(self, scale: int = 1, border: int = 2, dark: Colour = "black",
               light: Colour = "white") -> npt.NDArray[np.uint8]: ...
    def png(self, *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
            margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, dark: Colour = "black",
            light: Colour = "white", rotate: int = 0, depth: Literal[1, 8] = 1) -> bytes: ...
    def svg(self, *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
            margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, dark: Colour = "black",
            light: Colour = "white", rotate: int = 0) -> str: ...
    def svg_inline(self, *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
                   margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, dark: Colour = "black",
                   light: Colour = "white", rotate: int = 0) -> str: ...
    def svg_data_uri(self, *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
                     margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, dark: Colour = "black",
                     light: Colour = "white", rotate: int = 0) -> str: ...
    def png_data_uri(self, *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
                     margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, dark: Colour = "black",
                     light: Colour = "white", rotate: int = 0, depth: Literal[1, 8] = 1) -> str: ...
    def eps(self, *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
            margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, dark: Colour = "black",
            light: Colour = "white", rotate: int = 0) -> str: ...
    def postscript(self, *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
                   margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, dark: Colour = "black",
                   light: Colour = "white", rotate: int = 0) -> str: ...
    def pdf(self, *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
            margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, dark: Colour = "black",
            light: Colour = "white", rotate: int = 0) -> bytes: ...
    def pbm(self, *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
            margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, rotate: int = 0,
            plain: bool = False) -> bytes: ...
    def zpl(self, *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
            margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, rotate: int = 0,
            pixel_rule: PixelRule = "whole", ink_spread: float = 0.0, dots: float = 0.0) -> str: ...
    def bmp(self, *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
            margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, dark: Colour = "black",
            light: Colour = "white", rotate: int = 0, depth: Literal[1, 8] = 1, pixel_rule: PixelRule = "whole",
            ink_spread: float = 0.0, dots: float = 0.0) -> bytes: ...
    def tiff(self, *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
             margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, rotate: int = 0,
             pixel_rule: PixelRule = "whole", ink_spread: float = 0.0, dots: float = 0.0) -> bytes: ...
    def gif(self, *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
            margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, dark: Colour = "black",
            light: Colour = "white", rotate: int = 0, pixel_rule: PixelRule = "whole", ink_spread: float = 0.0,
            dots: float = 0.0) -> bytes: ...
    def txt(self, *, rotate: int = 0) -> str: ...
    def text(self, *, rotate: int = 0) -> str:
        """The same as txt()."""
    def terminal(self, out: Optional[TextIO] = None, *, colour: Optional[bool] = None, border: int = 2,
                 rotate: int = 0) -> Optional[str]:
        """The drawing as a str (out None), else written to out."""
    def to_pil(self, scale: int = 1, border: int = 2, dark: Colour = "black", light: Colour = "white",
               dpi: Optional[float] = None): ...
    def save(self, target: Target, format: Optional[FormatName] = None, *, scale: Optional[int] = ...,
             border: int = 2, module_size: Length = 1.0, margin_x: Length = 5.0, margin_y: Length = 5.0,
             dpi: Length = 300.0, dark: Colour = "black", light: Colour = "white", rotate: int = 0,
             depth: Literal[1, 8] = 1, plain: bool = False, colour: Optional[bool] = None,
             pixel_rule: PixelRule = "whole", ink_spread: float = 0.0, dots: float = 0.0) -> None: ...
    def _repr_png_(self) -> bytes: ...
    def _repr_svg_(self) -> str: ...

def save(target: Target, symbols: Union[Symbol, Iterable[Symbol]], format: Optional[FormatName] = None, *,
         scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0, margin_x: Length = 5.0,
         margin_y: Length = 5.0, dpi: Length = 300.0, dark: Colour = "black", light: Colour = "white",
         rotate: int = 0, depth: Literal[1, 8] = 1, plain: bool = False, colour: Optional[bool] = None,
             pixel_rule: PixelRule = "whole", ink_spread: float = 0.0, dots: float = 0.0) -> None: ...
def pdf(symbols: Iterable[Symbol], *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
        margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, dark: Colour = "black",
        light: Colour = "white", rotate: int = 0) -> bytes: ...
def postscript(symbols: Iterable[Symbol], *, scale: Optional[int] = ..., border: int = 2, module_size: Length = 1.0,
               margin_x: Length = 5.0, margin_y: Length = 5.0, dpi: Length = 300.0, dark: Colour = "black",
               light: Colour = "white", rotate: int = 0) -> str: ...

def encode(data: Union[Data, Segments], *, shape: ShapeName = "square", size: Size = None, min_size: Size = None,
           encodation: EncodationName = "optimal", gs1: bool = False, gs1_validation: bool = True,
           eci: Optional[int] = None, tilde: Optional[bool] = None,
           dm144_order: Literal["iso", "industry"] = "iso", dmre: bool = False,
           reader_programming: bool = False, macros: bool = True, gs1_digital_link: bool = False,
           hibc: bool = False, gs_separator: bool = False) -> Symbol: ...

def encode_many(items: Iterable[Data], *, workers: Optional[int] = None, shape: ShapeName = "square",
                size: Size = None, min_size: Size = None, encodation: EncodationName = "optimal",
                gs1: bool = False, gs1_validation: bool = True, eci: Optional[int] = None,
                tilde: Optional[bool] = None, dm144_order: Literal["iso", "industry"] = "iso",
                dmre: bool = False, reader_programming: bool = False,
                macros: bool = True, gs1_digital_link: bool = False, hibc: bool = False,
                gs_separator: bool = False) -> list[Symbol]: ...

def encode_structured_append(data: Data, *, shape: ShapeName = "square", size: Size = None,
                             min_size: Size = None, encodation: EncodationName = "optimal",
                             gs1: bool = False, gs1_validation: bool = True, eci: Optional[int] = None,
                             tilde: Optional[bool] = None,
                             dm144_order: Literal["iso", "industry"] = "iso", dmre: bool = False,
                             reader_programming: bool = False, macros: bool = True,
                             gs1_digital_link: bool = False, hibc: bool = False, gs_separator: bool = False,
                             symbols: Optional[int] = None,
                             file_id: Optional[int] = None) -> list[Symbol]: ...
