"""What a symbol is drawn as, read back by zxing-cpp and libdmtx: rasters, PNG, PBM, SVG, PDF,
EPS (rasterised by rsvg-convert, pdftoppm and Ghostscript), Pillow, text and the terminal; the
layout keywords, data URIs and the rich display. (test_faces.py holds the files to the tool's and
the C API's, byte for byte.) "Datamatrix" is drawn by the standard planner, 16 x 16 modules, the size
the layouts below are figured for."""

import base64
import inspect
import io
import re
import shutil
import subprocess
import urllib.parse
import zlib

import numpy as np
import pytest
from PIL import Image

import ecc200

from conftest import read_with_dmtx, read_with_zxing

INPUTS = [
    ("Datamatrix", b"Datamatrix"),
    ("digits", b"0123456789" * 5),
    ("label", b"SHIP TO: ACME Corp., 1 Main St., Springfield 12345"),
    ("bytes 128-255", bytes(range(128, 256))),
    ("1000 printable", bytes(32 + i % 94 for i in range(1000))),  # no tilde: escapes may apply
]


@pytest.mark.parametrize("name, data", INPUTS, ids=[i[0] for i in INPUTS])
def test_raster_round_trip(name, data, readers):
    symbol = ecc200.encode(data)
    pixels = symbol.raster(scale=4)
    assert pixels.shape == ((symbol.rows + 4) * 4, (symbol.cols + 4) * 4) and pixels.dtype == np.uint8
    assert set(np.unique(pixels)) <= {0, 255}
    for reader_name, read in readers.items():
        if reader_name == "libdmtx" and len(data) > 500:
            continue  # libdmtx's reader is slow at the large sizes; zxing-cpp reads them
        assert read(pixels) == data, reader_name


def test_encode_many_round_trip(readers):
    items = [f"TUBE-{n:05d}" for n in range(0, 5000, 250)] + [bytearray(b"mutable bytes"), b"\xe9t\xe9"]
    for item, symbol in zip(items, ecc200.encode_many(items)):
        expected = item.encode() if isinstance(item, str) else bytes(item)
        assert read_with_zxing(symbol.raster(scale=3)) == expected
        assert read_with_dmtx(symbol.raster(scale=3)) == expected


def test_raster_layout_and_colours():
    symbol = ecc200.encode("Datamatrix", encodation="standard")
    plain = symbol.raster(scale=1, border=0)
    assert np.array_equal(plain == 0, symbol.modules)
    rgba = symbol.raster(scale=2, border=1, dark="#102030", light=None)
    assert rgba.shape == (36, 36, 4)
    assert tuple(rgba[0, 0]) == (255, 255, 255, 0)  # the quiet zone, transparent
    assert tuple(rgba[2, 2]) == (0x10, 0x20, 0x30, 255)  # module (0, 0), dark
    for bad in [dict(scale=0), dict(scale=10001), dict(border=-1), dict(dark="#12345"), dict(light=(1, 2))]:
        with pytest.raises(ValueError):
            symbol.raster(**bad)
    # Images too large: the library's limit of a side (under 2 GiB in all), then the 2 GiB.
    wide = ecc200.encode("A", shape="rectangle", dmre=True, size="8x120")
    with pytest.raises(ecc200.InvalidOption, match="more than 100000 pixels a side"):
        wide.raster(scale=1000, border=0)
    with pytest.raises(ValueError, match="larger than 2 GiB"):
        wide.raster(scale=1000, border=1000)


def test_raster_arguments_as_a_python_method_takes_them():
    symbol = ecc200.encode("Datamatrix", encodation="standard")
    assert str(inspect.signature(ecc200.Symbol.raster)) == "(self, /, scale=1, border=2, dark='black', light='white')"
    assert np.array_equal(symbol.raster(3, 1, "black", "white"), symbol.raster(light="white", border=1, scale=3))
    assert np.array_equal(ecc200.Symbol.raster(symbol, 2), symbol.raster(scale=2))
    assert np.array_equal(symbol.raster(dark="#000", light="#fff"), symbol.raster())  # black and white: grey
    assert symbol.raster(dark=(0, 0, 0), light=None).shape == (20, 20, 4)
    cases = [((1, 2, "black", "white", 5), {}, "takes from 1 to 5 positional arguments but 6 were given"),
             ((2,), dict(scale=3), "got multiple values for argument 'scale'"),
             ((), dict(size=3), "got an unexpected keyword argument 'size'"),
             ((1.5,), {}, "'float' object cannot be interpreted as an integer"),
             ((), dict(border="2"), "an integer is required|'str' object cannot be interpreted as an integer")]
    for args, keywords, message in cases:
        with pytest.raises(TypeError, match=message):
            symbol.raster(*args, **keywords)


def test_raster_matches_the_plain_drawing():
    # The plain method, in NumPy: each module a scale x scale square, the quiet zone around.
    for data in [b"", b"Datamatrix", b"7" * 3116]:
        symbol = ecc200.encode(data)
        for scale in [1, 2, 3, 7, 8, 9, 16]:
            for border in [0, 1, 2]:
                light = np.pad(~symbol.modules, border, constant_values=True)
                grey = np.kron(light, np.ones((scale, scale), bool)).astype(np.uint8) * 255
                assert np.array_equal(symbol.raster(scale=scale, border=border), grey), (len(data), scale, border)
                rgba = symbol.raster(scale=scale, border=border, dark="#ff000080", light="#0000ff")
                expected = np.where(grey[..., None] == 0, [255, 0, 0, 128], [0, 0, 255, 255])
                assert np.array_equal(rgba, expected), (len(data), scale, border)


def _decode_png(data):
    image = Image.open(io.BytesIO(data))
    image.load()
    return image


def test_png(tmp_path):
    symbol = ecc200.encode("Datamatrix", encodation="standard")
    path = tmp_path / "d.png"
    symbol.save(path, scale=5, dpi=600)
    image = _decode_png(path.read_bytes())
    assert image.size == (100, 100) and image.mode == "1"
    assert round(image.info["dpi"][0]) == 600
    grey = np.array(image.convert("L"))
    assert np.array_equal(grey, symbol.raster(scale=5))
    assert read_with_zxing(grey) == b"Datamatrix" and read_with_dmtx(grey) == b"Datamatrix"
    # Other colours: a two-colour palette, as the tool writes it.
    coloured = _decode_png(symbol.png(scale=3, dark="#800000", light="#ffffc0"))
    assert coloured.mode == "P" and coloured.convert("RGBA").getpixel((6, 6)) == (128, 0, 0, 255)
    assert read_with_zxing(np.array(coloured.convert("L"))) == b"Datamatrix"
    # Millimetres at a dpi, turned: the raster of KZPB7createCode's rule, 1 mm modules and 5 mm margins.
    turned = _decode_png(symbol.png(module_size=1, dpi=254, rotate=90, depth=8))
    assert turned.size == (260, 260) and turned.mode == "L"
    assert read_with_zxing(np.array(turned)) == b"Datamatrix" and read_with_dmtx(np.array(turned)) == b"Datamatrix"


def test_pbm_txt_and_file_objects(tmp_path):
    symbol = ecc200.encode("Datamatrix", encodation="standard")
    symbol.save(tmp_path / "d.pbm", scale=2)
    image = Image.open(tmp_path / "d.pbm")
    assert image.size == (40, 40)
    assert np.array_equal(np.array(image.convert("L")), symbol.raster(scale=2))
    assert symbol.pbm(scale=2, plain=True).startswith(b"P1\n40 40\n")
    symbol.save(tmp_path / "d.txt")
    rows = (tmp_path / "d.txt").read_text().splitlines()
    assert rows == ["".join("1" if m else "0" for m in row) for row in symbol.modules]
    assert symbol.txt() == symbol.text() == (tmp_path / "d.txt").read_text()
    out = io.BytesIO()
    symbol.save(out, format="png")
    assert out.getvalue() == symbol.png()
    text = io.StringIO()
    symbol.save(text, format="svg")
    assert text.getvalue() == symbol.svg()
    symbol.save(str(tmp_path / "d.ps").encode())  # a bytes path
    assert (tmp_path / "d.ps").read_text() == symbol.postscript()
    with pytest.raises(ecc200.InvalidOption, match="cannot tell the format of .* from its name"):
        symbol.save(tmp_path / "d.jpg")
    with pytest.raises(ecc200.InvalidOption, match="a file object needs format="):
        symbol.save(io.BytesIO())
    with pytest.raises(TypeError, match="png is binary"):
        symbol.save(io.StringIO(), format="png")
    with pytest.raises(ecc200.InvalidOption, match="the format must be one of png, svg, eps, ps, pdf, pbm, txt"):
        symbol.save(io.BytesIO(), format="jpg")


def _rasterise(tool, path, tmp_path):
    """A vector file drawn at 72 dpi by an independent renderer, as a grey array."""
    out = tmp_path / "page.png"
    if tool == "rsvg-convert":
        command = ["rsvg-convert", "-d", "72", "-p", "72", "-o", str(out), str(path)]
    elif tool == "pdftoppm":
        command = ["pdftoppm", "-r", "72", "-png", "-singlefile", str(path), str(out)[:-4]]
    else:
        command = ["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray", "-r72",
                   f"-sOutputFile={out}", str(path)]
    subprocess.run(command, check=True, capture_output=True)
    return np.array(Image.open(out).convert("L"))


VECTORS = [("svg", "rsvg-convert"), ("pdf", "pdftoppm"), ("eps", "gs")]


@pytest.mark.parametrize("kind, tool", VECTORS, ids=[v[0] for v in VECTORS])
def test_vector_formats_round_trip(kind, tool, tmp_path):
    if shutil.which(tool) is None:
        pytest.skip(f"{tool} is not installed")
    for name, data in INPUTS[:4]:
        symbol = ecc200.encode(data)
        path = tmp_path / f"symbol.{kind}"
        symbol.save(path, scale=4, dpi=72)
        pixels = _rasterise(tool, path, tmp_path)
        # 4 pixels (points) a module at 72 dpi: the raster's size, but for the rounding of a page
        # edge in millimetres to whole pixels.
        side = ((symbol.rows + 4) * 4, (symbol.cols + 4) * 4)
        assert all(abs(got - want) <= 1 for got, want in zip(pixels.shape, side)), (name, pixels.shape)
        assert read_with_zxing(pixels) == data, name
        assert read_with_dmtx(pixels) == data, name


def test_vector_sizes():
    symbol = ecc200.encode("Datamatrix", encodation="standard")  # 16 x 16, 20 x 20 modules with the quiet zone
    svg = symbol.svg(scale=10, dpi=254)  # 200 pixels at 254 dpi: 20 mm
    assert 'width="20mm" height="20mm" viewBox="0 0 20 20"' in svg and "crispEdges" in svg
    assert symbol.svg_inline(scale=10, dpi=254) == svg[svg.index("<svg"):]
    # 5 mm margins, in whole dots at 300 dpi: modules of 12 dots, margins of 59.
    assert 'width="26.246666mm" height="26.246666mm"' in symbol.svg(module_size=1)
    assert b"/MediaBox [0 0 60.000000 60.000000]" in symbol.pdf(scale=3, dpi=72)
    assert b"/MediaBox [0 0 30.000000 30.000000]" in symbol.pdf(scale=3, dpi=144)
    assert "%%BoundingBox: 0 0 60 60" in symbol.eps(scale=3, dpi=72)
    assert "<rect" not in symbol.svg(light=None)
    both = ecc200.pdf([symbol, ecc200.encode("A")], scale=3, dpi=72)
    assert b"/Count 2" in both and b"/MediaBox [0 0 42.000000 42.000000]" in both
    assert ecc200.postscript([symbol, symbol], scale=2).count("%%Page:") == 2
    with pytest.raises(ecc200.InvalidOption, match="png holds one symbol, not 2"):
        ecc200.save(io.BytesIO(), [symbol, symbol], format="png")


def test_layout_keywords_and_their_errors():
    symbol = ecc200.encode("Datamatrix", encodation="standard")
    cases = [
        (dict(scale=2, module_size=1), ecc200.InvalidOption, "lay the page out in millimetres"),
        (dict(rotate=45), ecc200.InvalidOption, "^rotate: 45 is none of 0, 90, 180, 270 \\(degrees clockwise\\)$"),
        (dict(depth=4), ecc200.InvalidOption, "the PNG depth must be 1 or 8 bits, not 4"),
        (dict(dpi=0), ecc200.InvalidOption, "dpi must be a finite number greater than 0"),
        (dict(scale=-1), ecc200.InvalidOption, "^scale: -1 is out of range \\(0 to 10000\\)$"),
        (dict(scale=2 ** 40), ecc200.InvalidOption, "^scale: 1099511627776 is out of range \\(0 to 10000\\)$"),
        (dict(border=10001), ecc200.InvalidOption, "^border: 10001 is out of range \\(0 to 10000\\)$"),
        (dict(dark="#12345"), ecc200.InvalidOption, "dark must be a colour"),
        (dict(scale="2"), TypeError, "scale must be an int, not str"),
        (dict(plain=1), TypeError, "plain must be True or False"),
        (dict(size=3), TypeError, "png\\(\\) got an unexpected keyword argument 'size'"),
    ]
    for keywords, error, message in cases:
        with pytest.raises(error, match=message):
            symbol.png(**keywords)
    with pytest.raises(ecc200.InvalidOption, match="pbm draws black on white only"):
        symbol.pbm(dark="#00f")


def test_rich_display_and_data_uris():
    symbol = ecc200.encode("Datamatrix", encodation="standard")
    assert symbol._repr_png_() == symbol.png(scale=4, dpi=96)
    # 4 pixels a module at 96 dpi: 80 / 96 inches.
    assert symbol._repr_svg_().startswith("<svg ") and 'width="21.166666mm"' in symbol._repr_svg_()
    png = symbol.png_data_uri(scale=2)
    assert png.startswith("data:image/png;base64,") and base64.b64decode(png[22:]) == symbol.png(scale=2)
    svg = symbol.svg_data_uri()
    assert svg.startswith("data:image/svg+xml;charset=utf-8,")
    assert urllib.parse.unquote(svg[svg.index(",") + 1:]) == symbol.svg()


def test_to_pil_terminal_and_text():
    symbol = ecc200.encode("Datamatrix", encodation="standard")
    image = symbol.to_pil(scale=3, dpi=600)
    assert image.mode == "L" and image.size == (60, 60) and image.info["dpi"] == (600.0, 600.0)
    assert symbol.to_pil(dark="#00f").mode == "RGBA"
    lines = symbol.terminal().splitlines()
    assert len(lines) == 10 and all(len(line) == 20 for line in lines)
    assert set("".join(lines)) <= set(" \u2580\u2584\u2588")
    assert len(symbol.terminal(border=4).splitlines()) == 12
    assert symbol.terminal(colour=True).startswith("\x1b[30;107m")
    # Written to a file: ANSI colours only when asked, or when it is a terminal.
    out = io.StringIO()
    symbol.terminal(out)
    assert out.getvalue() == symbol.terminal()

    class Terminal(io.StringIO):
        def isatty(self):
            return True

    tty = Terminal()
    symbol.terminal(tty)
    assert tty.getvalue() == symbol.terminal(colour=True)
    tty = Terminal()
    symbol.save(tty, format="terminal", colour=False)
    assert tty.getvalue() == symbol.terminal()
    assert symbol.text().count("\n") == 16


def test_png_is_valid_zlib():
    data = ecc200.encode("Datamatrix", encodation="standard").png()
    assert data.startswith(b"\x89PNG\r\n\x1a\n")
    start = data.index(b"IDAT") + 4
    length = int.from_bytes(data[start - 8:start - 4], "big")
    assert len(zlib.decompress(data[start:start + length])) == 20 * (1 + 3)


ROUND_TRIP_OPTIONS = [
    ("rectangle", {"shape": "rectangle"}),
    ("any shape", {"shape": "any"}),
    ("16x48", {"size": "16x48"}),
    ("at least 32x32", {"min_size": 32}),
    ("dmre", {"shape": "rectangle", "dmre": True, "size": "8x48"}),
    ("optimal", {"encodation": "optimal"}),
    ("c40", {"encodation": "c40"}),
    ("text", {"encodation": "text"}),
    ("x12", {"encodation": "x12"}),
    ("edifact", {"encodation": "edifact"}),
    ("base256", {"encodation": "base256"}),
    ("industry order", {"dm144_order": "industry"}),
]


@pytest.mark.parametrize("name, options", ROUND_TRIP_OPTIONS, ids=[o[0] for o in ROUND_TRIP_OPTIONS])
def test_options_round_trip(name, options):
    data = b"ABC123 LABEL 0042"
    symbol = ecc200.encode(data, **options)
    pixels = symbol.raster(scale=4)
    assert read_with_zxing(pixels) == data
    if not options.get("dmre"):  # libdmtx reads none of the rectangles of ISO/IEC 21471
        assert read_with_dmtx(pixels) == data


# What the codewords of GS1, ECI, reader programming and macros mean, read back.
def test_gs1_round_trip():
    symbol = ecc200.encode("[01]09506000134352[10]ABC[17]250101", gs1=True)
    assert symbol.codewords[0] == 232  # FNC1 first: a GS1 symbol
    import zxingcpp

    result = zxingcpp.read_barcode(symbol.raster(scale=3), formats=zxingcpp.DataMatrix)
    assert result.symbology_identifier == "]d2"
    # A variable-length element string (10) ends in FNC1, which readers give as GS.
    assert bytes(result.bytes) == b"010950600013435210ABC\x1d17250101"
    with pytest.raises(ecc200.InvalidGS1, match="check digit"):
        ecc200.encode("[01]09506000134353", gs1=True)


def test_eci_reader_programming_and_macros_read_back():
    latin = ecc200.encode("ABC", eci=3)
    assert read_with_zxing(latin.raster(scale=3)) == b"ABC"
    programming = ecc200.encode("ABC", reader_programming=True)
    assert programming.codewords[0] == 234 and read_with_zxing(programming.raster(scale=3)) == b"ABC"
    message = b"[)>\x1e05\x1d0104012345123452\x1e\x04"
    macro = ecc200.encode(message)
    if macro.codewords[0] == 236:  # the macro 05 codeword stands for header and trailer
        assert ecc200.encode(message, macros=False).codewords[0] != 236
    for read in (read_with_zxing, read_with_dmtx):
        assert read(macro.raster(scale=3)) == message


def test_printer_keywords_through_the_library_parsers():
    symbol = ecc200.encode("Datamatrix")
    assert symbol.zpl(module_size="13mil", dpi="8dpmm") == symbol.zpl(module_size=0.3302, dpi=203.2)
    assert symbol.bmp(scale=2).startswith(b"BM") and symbol.tiff(scale=2).startswith(b"II*")
    assert symbol.gif(scale=2, light=None).startswith(b"GIF89a")
    page = symbol.pdf(dark="0,0,0,100")  # its content a FlateDecode stream
    content = page[page.index(b"stream\n") + 7:page.index(b"\nendstream")]
    assert b"0 0 0 1 k" in zlib.decompress(content)
    cases = [
        (dict(module_size="3cm"), "module_size: '3cm' is not a length"),
        (dict(dpi="12dpcm"), "dpi: '12dpcm' is not a resolution"),
        (dict(pixel_rule="round"), "pixel_rule: 'round' is none of whole, kzpb7"),
        (dict(ink_spread=0.5), "the ink spread must be a fraction of a module from 0 to under 0.5"),
        (dict(dark="0,0,0,100"), "png has no CMYK colours"),
    ]
    for keywords, message in cases:
        with pytest.raises(ecc200.InvalidOption, match=re.escape(message)):
            symbol.png(**keywords)
