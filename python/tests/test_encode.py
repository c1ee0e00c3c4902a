"""ecc200.encode and encode_many: the symbol's fields, the options, the errors."""

import ctypes
import sys
import threading

import numpy as np
import pytest

import ecc200

# Known symbols: input, size, data codewords, blocks (ISO/IEC 16022 Table 7).
SIZES = [
    ("empty", b"", 10, 3, 1),
    ("Datamatrix", b"Datamatrix", 14, 8, 1),
    ("6 digits", b"123456", 10, 3, 1),
    ("3116 digits", b"7" * 3116, 144, 1558, 10),
]


@pytest.mark.parametrize("name, data, side, capacity, blocks", SIZES, ids=[s[0] for s in SIZES])
def test_fields(name, data, side, capacity, blocks):
    symbol = ecc200.encode(data)
    assert (symbol.rows, symbol.cols) == (side, side)
    assert symbol.data_codewords == capacity and symbol.blocks == blocks
    assert 0 <= symbol.used_data_codewords <= capacity
    assert isinstance(symbol.codewords, bytes) and len(symbol.codewords) >= capacity
    assert repr(symbol) == f"<ecc200.Symbol {side}x{side}>"


def test_modules_are_a_read_only_view_without_copy():
    symbol = ecc200.encode("Datamatrix")
    modules = symbol.modules
    assert modules.shape == (14, 14) and modules.dtype == np.bool_
    assert not modules.flags.writeable and not modules.flags.owndata
    assert modules.base is symbol
    # Every access views the same memory; the buffer protocol gives it too.
    assert np.shares_memory(modules, symbol.modules)
    assert np.shares_memory(modules, np.asarray(symbol))
    with pytest.raises(ValueError):
        modules[0, 0] = True
    # The finder pattern: left column and bottom row dark, top row alternating.
    assert modules[:, 0].all() and modules[-1, :].all()
    assert list(modules[0, :4]) == [True, False, True, False]
    # The view outlives every other reference to its symbol.
    del symbol
    assert modules[:, 0].all()


def test_the_symbol_as_a_buffer_and_an_object():
    symbol = ecc200.encode("Datamatrix")
    view = memoryview(symbol)
    assert view.format == "?" and view.shape == (14, 14) and view.strides == (14, 1) and view.readonly
    assert view.tobytes() == symbol.modules.tobytes() and view.c_contiguous
    # Flat (no shape asked) it is the rows x cols bytes, row by row.
    assert bytes(symbol) == symbol.modules.tobytes()
    with pytest.raises(TypeError):  # a writable buffer is refused
        (ctypes.c_bool * 196).from_buffer(symbol)
    with pytest.raises(TypeError):  # only encode makes symbols
        ecc200.Symbol()
    assert isinstance(symbol, ecc200.Symbol) and type(symbol).__module__ == "ecc200"


def test_symbols_give_their_type_back():
    # Each symbol holds a reference to its type and gives it back when freed.
    held = sys.getrefcount(ecc200.Symbol)
    for data in [b"", b"A" * 2000, "Ä"] * 100:
        ecc200.encode(data).modules
    ecc200.encode_many([b"A"] * 100)
    now = sys.getrefcount(ecc200.Symbol)  # outside the assert, whose rewriting holds its own reference
    assert now == held


@pytest.mark.parametrize("args, kwargs", [((), {}), ((b"A", b"B"), {}), ((b"A",), {"data": b"B"})],
                         ids=["no data", "two positional", "data twice"])
def test_encode_takes_data_once(args, kwargs):
    with pytest.raises(TypeError):
        ecc200.encode(*args, **kwargs)


def test_data_by_keyword():
    assert np.array_equal(ecc200.encode(data=b"ABC").modules, ecc200.encode(b"ABC").modules)
    assert ecc200.encode(data=b"ABC", shape="rectangle").rows == 8


def test_segments_cover_the_input():
    symbol = ecc200.encode("Datamatrix")
    segments = symbol.segments
    assert segments[0].input_begin == 0 and segments[-1].input_end == 10
    assert all(a.input_end == b.input_begin for a, b in zip(segments, segments[1:]))
    assert {s.scheme for s in segments} <= {"ascii", "c40", "text", "x12", "edifact", "base256"}
    assert segments[-1].codeword_end == symbol.used_data_codewords


def test_str_bytes_and_buffers_give_the_same_symbol():
    reference = ecc200.encode(b"ABC123").modules
    for data in ["ABC123", bytearray(b"ABC123"), memoryview(b"ABC123"), np.frombuffer(b"ABC123", np.uint8)]:
        assert np.array_equal(ecc200.encode(data).modules, reference), type(data)


def test_144_order():
    iso = ecc200.encode(b"7" * 3116)
    industry = ecc200.encode(b"7" * 3116, dm144_order="industry")
    assert iso.codewords[:1558] == industry.codewords[:1558]
    assert not np.array_equal(iso.modules, industry.modules)


ERRORS = [
    ("input too long", b"A" * 4096, {}, ecc200.InputTooLong, "more than 4095 bytes"),
    ("data too long", b"A" * 4095, {}, ecc200.DataTooLong, "1558"),
    ("bad shape", b"A", {"shape": "oval"}, ecc200.InvalidOption, "shape"),
    ("bad encodation", b"A", {"encodation": "morse"}, ecc200.InvalidOption, "encodation"),
    ("bad order", b"A", {"dm144_order": 144}, ecc200.InvalidOption, "dm144_order"),
    ("bad size text", b"A", {"size": "16 by 16"}, ecc200.InvalidSize, "size"),
    ("negative size", b"A", {"min_size": (-1, 10)}, ecc200.InvalidSize, "min_size"),
    ("bad eci", b"A", {"eci": 1000000}, ecc200.InvalidOption, "eci"),
    ("bad flag", b"A", {"gs1": "yes"}, ecc200.InvalidOption, "gs1"),
    ("no such size", b"A", {"size": "13x13"}, ecc200.InvalidSize, "13x13 is not a Data Matrix size"),
    ("too small a size", b"A" * 40, {"size": "10x10"}, ecc200.Error, "."),
]


@pytest.mark.parametrize("name, data, options, error, words", ERRORS, ids=[e[0] for e in ERRORS])
def test_errors(name, data, options, error, words):
    with pytest.raises(error, match=words) as raised:
        ecc200.encode(data, **options)
    assert isinstance(raised.value, ecc200.Error)


# Numbers of any width get the library's message, the keyword's name first.
MESSAGES = [
    ({"size": 2**40}, ecc200.InvalidSize,
     "size: 1099511627776x1099511627776 is out of range (rows and columns 1 to 144)"),
    ({"size": (10, 2**31)}, ecc200.InvalidSize, "size: 10x2147483648 is out of range (rows and columns 1 to 144)"),
    ({"min_size": 2**40}, ecc200.InvalidSize,
     "min_size: 1099511627776x1099511627776 is out of range (rows and columns 1 to 144)"),
    ({"min_size": (-1, 5)}, ecc200.InvalidSize, "min_size: -1x5 is out of range (rows and columns 1 to 144)"),
    ({"size": "16 by 16"}, ecc200.InvalidSize, "size: '16 by 16' is not ROWSxCOLUMNS, such as 16x48"),
    ({"size": 16.0}, ecc200.InvalidSize, 'size: 16.0 is not "ROWSxCOLUMNS", (rows, cols) or a side'),
    ({"eci": 2**64}, ecc200.InvalidOption, "eci: 18446744073709551616 is out of range (0 to 999999)"),
    ({"eci": -1}, ecc200.InvalidOption, "eci: -1 is out of range (0 to 999999)"),
    ({"eci": True}, ecc200.InvalidOption, "eci: True is not a whole number"),
    ({"shape": "oval"}, ecc200.InvalidOption, "shape: 'oval' is none of square, rectangle, rect, any"),
    ({"dm144_order": 144}, ecc200.InvalidOption, "dm144_order: '144' is none of iso, industry"),
    ({"gs1": "yes"}, ecc200.InvalidOption, "gs1: 'yes' is not True or False"),
]


@pytest.mark.parametrize("options, error, message", MESSAGES, ids=[m[2].split(":")[0] + repr(m[0]) for m in MESSAGES])
def test_bad_values_get_the_library_message(options, error, message):
    with pytest.raises(error) as raised:
        ecc200.encode("A", **options)
    assert str(raised.value) == message


def test_shape_names_read_alike():
    assert ecc200.encode("ABC", shape="rect").rows == ecc200.encode("ABC", shape="rectangle").rows == 8
    assert ecc200.encode("ABC", encodation="OPTIMAL").rows == ecc200.encode("ABC", encodation="optimal").rows


def test_segments_each_behind_its_eci():
    # zxing-cpp applies each ECI (libdmtx gives the designators back as bytes).
    import zxingcpp

    symbol = ecc200.encode([(26, "Grüße"), (3, b"caf\xe9")])
    assert symbol.codewords[:2] == bytes([241, 27])  # ECI 26 first
    found = zxingcpp.read_barcode(np.ascontiguousarray(symbol.raster(scale=3)), formats=zxingcpp.DataMatrix)
    assert found is not None and found.text == "Grüßecafé"
    plain = ecc200.encode([(None, b"AB"), (26, "é")])
    assert plain.codewords[:2] == bytes([66, 67])  # no designator before the first


SEGMENT_ERRORS = [
    ([(1000000, "x")], {}, ecc200.InvalidOption, "segment 1: eci: 1000000 is out of range (0 to 999999)"),
    ([(3, "x"), (None, "y")], {}, ecc200.InvalidOption, "segment 2: eci: only the first segment may have none"),
    ([(3, "x")], {"eci": 3}, ecc200.InvalidOption, "ECI segments take their ECI each, and no GS1 or HIBC option"),
    ([(3,)], {}, TypeError, "segment 1: each segment is a tuple (eci, data)"),
]


@pytest.mark.parametrize("segments, options, error, message", SEGMENT_ERRORS, ids=[e[3] for e in SEGMENT_ERRORS])
def test_segment_errors(segments, options, error, message):
    with pytest.raises(error) as raised:
        ecc200.encode(segments, **options)
    assert str(raised.value) == message


def test_structured_append_reads_back_symbol_by_symbol():
    # libdmtx takes the structured append header for data: zxing-cpp reads each part.
    from conftest import read_with_zxing

    data = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG " * 8
    for symbols, count in [(3, 3), (None, 2), (16, 16)]:
        parts = ecc200.encode_structured_append(data, symbols=symbols, file_id=300)
        assert len(parts) == count
        assert b"".join(read_with_zxing(p.raster(scale=3)) for p in parts) == data.encode()
        for position, part in enumerate(parts):
            # 233, then position and count, then the file id 300 as 2, 46.
            assert part.codewords[:4] == bytes([233, position << 4 | (17 - count), 2, 46])
    with pytest.raises(ecc200.InvalidOption, match="^a structured append set has 2 to 16 symbols, not 1$"):
        ecc200.encode_structured_append(data, symbols=1)
    with pytest.raises(ecc200.InvalidOption, match=r"^file_id: 0 is out of range \(1 to 64516\)$"):
        ecc200.encode_structured_append(data, file_id=0)
    with pytest.raises(TypeError, match="symbols"):
        ecc200.encode(data, symbols=2)


# Bytes behind ECI 26 are UTF-8 (RFC 3629) or InvalidText with the library's
# message (tests/support/utf8_cases.h holds the same table for the C++ faces);
# a str is always text.
UTF8 = [
    ("text", "h\u00e9llo \u20ac \U0001f600".encode(), None),
    ("last", b"\xf4\x8f\xbf\xbf", None),
    ("surrogate", b"a\xed\xa0\x80", "ED A0 80 is U+D800, a surrogate (byte 2)"),
    ("overlong of three", b"\xe0\x80\x80", "E0 80 80 is an overlong form of U+0000 (byte 1)"),
    ("overlong of four", b"\xf0\x80\x80\x80", "F0 80 80 80 is an overlong form of U+0000 (byte 1)"),
    ("above U+10FFFF", b"\xf4\x90\x80\x80", "F4 90 80 80 is U+110000, above U+10FFFF (byte 1)"),
    ("lone continuation", b"ab\x80", "80 is a continuation byte with no lead byte before it (byte 3)"),
    ("cut short", b"\xe2\x82", "E2 82 is cut short: E2 begins 3 bytes (byte 1)"),
    ("never in UTF-8", b"\xc3\xa9\xff", "FF is never part of UTF-8 (byte 3)"),
]


@pytest.mark.parametrize("name, data, fault", UTF8, ids=[u[0] for u in UTF8])
def test_text_behind_eci_26_is_utf8(name, data, fault, readers):
    if fault is None:
        for given in (data, data.decode()):  # a str beyond ASCII takes ECI 26 by itself
            symbol = ecc200.encode(given, eci=26)
            assert symbol.codewords[0] == 241
            assert readers["zxing-cpp"](symbol.raster(scale=3)) == data
        return
    with pytest.raises(ecc200.InvalidText) as raised:
        ecc200.encode(data, eci=26)
    assert str(raised.value) == "not UTF-8 as ECI 26 declares: " + fault
    symbol = ecc200.encode(data, eci=3)  # a byte a character
    assert readers["zxing-cpp"](symbol.raster(scale=3)) == data


def test_error_classes():
    for kind in [ecc200.InvalidOption, ecc200.InvalidSize, ecc200.InvalidGS1, ecc200.InvalidText, ecc200.InvalidHIBC]:
        assert issubclass(kind, ecc200.Error) and issubclass(kind, ValueError)
    assert issubclass(ecc200.OutOfMemory, MemoryError)
    assert issubclass(ecc200.DataTooLong, ecc200.Error) and issubclass(ecc200.InputTooLong, ecc200.Error)
    with pytest.raises(TypeError, match="str"):
        ecc200.encode(12345)


# Every option reaches the library and gives a symbol that shows it.
PASSED_THROUGH = [
    ("rectangle", {"shape": "rectangle"}, lambda s: s.rows < s.cols),
    ("any shape", {"shape": "any"}, lambda s: True),
    ("exact size", {"size": "18x18"}, lambda s: (s.rows, s.cols) == (18, 18)),
    ("minimum size", {"min_size": 24}, lambda s: s.rows >= 24),
    ("optimal", {"encodation": "optimal"}, lambda s: True),
    ("base256", {"encodation": "base256"}, lambda s: any(g.scheme == "base256" for g in s.segments)),
    ("eci", {"eci": 3}, lambda s: True),
    ("no tilde", {"tilde": False}, lambda s: True),
    ("reader programming", {"reader_programming": True}, lambda s: True),
]


@pytest.mark.parametrize("name, options, holds", PASSED_THROUGH, ids=[p[0] for p in PASSED_THROUGH])
def test_options_reach_the_library(name, options, holds):
    symbol = ecc200.encode("ABC123", **options)
    assert holds(symbol)


def test_encode_many_matches_encode_in_order():
    items = [f"LABEL-{n:06d}" for n in range(2000)] + [b"\x00\xff" * 20, ""]
    symbols = ecc200.encode_many(items)
    assert len(symbols) == len(items)
    for item, symbol in zip(items[::97], symbols[::97]):
        assert np.array_equal(symbol.modules, ecc200.encode(item).modules)
    assert len(ecc200.encode_many(iter(items[:10]), workers=3)) == 10
    assert ecc200.encode_many([]) == []


def test_encode_many_names_the_failing_item():
    with pytest.raises(ecc200.InputTooLong, match="^item 2: "):
        ecc200.encode_many(["a", "b", "x" * 5000, "d"])
    with pytest.raises(ecc200.InvalidOption, match="workers"):
        ecc200.encode_many(["a"], workers=0)
    with pytest.raises(TypeError):
        ecc200.encode_many(["a", 3])
    with pytest.raises(TypeError, match="not iterable"):
        ecc200.encode_many(5)


def test_threads_encode_at_once():
    expected = ecc200.encode("1000 printable " * 60).codewords
    seen = []

    def work():
        for _ in range(50):
            seen.append(ecc200.encode("1000 printable " * 60).codewords == expected)

    threads = [threading.Thread(target=work) for _ in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert len(seen) == 400 and all(seen)


def test_keywords_signature_and_unknown_names():
    import inspect

    parameters = inspect.signature(ecc200.encode).parameters
    assert list(parameters)[:3] == ["data", "shape", "size"] and parameters["shape"].default == "square"
    assert "workers" in inspect.signature(ecc200.encode_many).parameters
    with pytest.raises(TypeError, match="unexpected keyword argument 'colour'"):
        ecc200.encode("A", colour="red")
    with pytest.raises(TypeError, match="encode_many"):
        ecc200.encode_many(["A"], colour="red")
    # Options given as their defaults make the default symbol, cached or not.
    for _ in range(2):
        same = ecc200.encode("ABC", shape="square", dm144_order="iso", size=None)
        assert np.array_equal(same.modules, ecc200.encode("ABC").modules)
    # An unhashable option value is checked, not cached.
    with pytest.raises(ecc200.InvalidSize):
        ecc200.encode("ABC", size=[0, 0])


# name, data, keywords, the text zxing-cpp reads back, the ECIs of the segments (None: none).
TEXT = [
    ("Latin-1", "café crème", {}, "café crème", {None}),
    ("Cyrillic", "Жизнь прекрасна", {}, "Жизнь прекрасна", {7}),
    ("Japanese", "日本語のテキスト", {}, "日本語のテキスト", {20}),
    ("mixed", "Größe: Жизнь, 日本", {}, "Größe: Жизнь, 日本", None),
    ("bytes", "café".encode(), {}, "café", {None}),  # the UTF-8 bytes as they stand; zxing-cpp guesses UTF-8
    ("ECI converts", "Привет", {"eci": 7}, "Привет", {7}),
    ("ECI 26", "Привет", {"eci": 26}, "Привет", {26}),
    ("bytes behind an ECI", "Привет".encode("iso-8859-5"), {"eci": 7}, "Привет", {7}),
    ("segments", [(7, "Привет"), (20, "日本語")], {}, "Привет日本語", {7, 20}),
    ("text and bytes segments", [(None, "café "), (26, "Жизнь".encode())], {}, "café Жизнь", {None, 26}),
]


@pytest.mark.parametrize("name, data, keywords, text, ecis", TEXT, ids=[t[0] for t in TEXT])
def test_str_is_text_and_bytes_are_bytes(name, data, keywords, text, ecis):
    from conftest import read_text_with_zxing

    symbol = ecc200.encode(data, **keywords)
    assert read_text_with_zxing(symbol.raster(scale=3)) == text
    if ecis is not None:
        assert {s.eci for s in symbol.segments} == ecis
    sets = {None: "ISO-8859-1", 7: "ISO-8859-5", 20: "Shift_JIS", 26: "UTF-8"}
    assert all(s.character_set == sets[s.eci] for s in symbol.segments if s.eci in sets)


def test_text_an_eci_cannot_carry_is_refused():
    with pytest.raises(ecc200.InvalidOption, match=r"U\+041F at character 1 \(byte 1\) is not in ISO-8859-1 \(ECI 3\)"):
        ecc200.encode("Привет", eci=3)
    with pytest.raises(ecc200.InvalidOption, match="U\\+0416 at character 1"):
        ecc200.encode([(9, "Жизнь")])
    assert ecc200.encode("café").rows == 12  # ISO-8859-1 without a designator: 12 x 12 (UTF-8 with ECI 26: 16 x 16)




# The data profiles' conversions, each value and each refusal as the library gives it.
CONVERSIONS = [
    ("to a URI", lambda: ecc200.gs1_digital_link_uri("(17)201225(10)ABC~0471(01)09520123456788",
                                                     "https://example.com/", tilde=True),
     "https://example.com/01/09520123456788/10/ABC%2F1?17=201225"),
    ("from a URI", lambda: ecc200.read_gs1_digital_link("https://example.com/01/9520123456788/10/ABC%2F1?17=201225"),
     ecc200.DigitalLink("https://example.com",
                        [ecc200.ElementString("01", "09520123456788", "GTIN"),
                         ecc200.ElementString("10", "ABC/1", "BATCH/LOT"),
                         ecc200.ElementString("17", "201225", "USE BY or EXPIRY")],
                        "[01]09520123456788[10]ABC/1[17]201225")),
    ("HIBC", lambda: ecc200.hibc_message("A123BJC5D6E71/$$52001510X3"), "+A123BJC5D6E71/$$52001510X3C"),
    ("HIBC with tilde escapes", lambda: ecc200.hibc_message("A123BJC5D6E7~049", tilde=True), "+A123BJC5D6E71G"),
]


@pytest.mark.parametrize("name, convert, expected", CONVERSIONS, ids=[c[0] for c in CONVERSIONS])
def test_data_profile_conversions(name, convert, expected):
    assert convert() == expected


@pytest.mark.parametrize("convert, error, message", [
    (lambda: ecc200.gs1_digital_link_uri("[10]ABC", "https://example.com"), ecc200.InvalidGS1, None),
    (lambda: ecc200.read_gs1_digital_link("https://id.gs1.org/01/09520123456789"), ecc200.InvalidGS1,
     "primary key (01) GTIN: check digit should be 8, not 9 (character 36)"),
    (lambda: ecc200.hibc_message("A123BJC5D6E7X"), ecc200.InvalidHIBC,
     "unit of measure: 'X' is not a digit (character 13)"),
    (lambda: ecc200.encode("A123BJC5D6E7X", hibc=True), ecc200.InvalidHIBC,
     "unit of measure: 'X' is not a digit (character 13)"),
    (lambda: ecc200.encode("ABC", gs_separator=True), ecc200.InvalidOption, "the GS separator is for GS1 data only"),
    (lambda: ecc200.encode("A", hibc=1), ecc200.InvalidOption, "hibc: 1 is not True or False"),
])
def test_data_profile_refusals(convert, error, message):
    with pytest.raises(error) as raised:
        convert()
    assert message is None or str(raised.value) == message


def test_gs_separator_reads_back_as_gs1_with_gs():
    import zxingcpp

    symbol = ecc200.encode("[01]09506000134352[10]ABC[21]123", gs1=True, gs_separator=True)
    assert symbol.codewords[0] == 232 and list(symbol.codewords[:symbol.used_data_codewords]).count(232) == 1
    assert 29 + 1 in symbol.codewords[:symbol.used_data_codewords]  # GS in ASCII
    result = zxingcpp.read_barcode(np.ascontiguousarray(symbol.raster(scale=3)), formats=zxingcpp.DataMatrix)
    assert result.symbology_identifier == "]d2"
    assert bytes(result.bytes) == b"0109506000134352" b"10ABC\x1d" b"21123"
