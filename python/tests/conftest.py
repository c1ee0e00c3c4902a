"""Shared readers: zxing-cpp's and libdmtx's Python bindings decode what ecc200 draws."""

import numpy as np
import pytest
import zxingcpp
from pylibdmtx import pylibdmtx


def read_with_zxing(pixels):
    """The bytes zxing-cpp reads from a grey image (NumPy uint8), or None."""
    result = zxingcpp.read_barcode(np.ascontiguousarray(pixels), formats=zxingcpp.DataMatrix)
    return bytes(result.bytes) if result is not None and result.valid else None


def read_text_with_zxing(pixels):
    """The text zxing-cpp reads from a grey image, as its ECI designators say, or None."""
    result = zxingcpp.read_barcode(np.ascontiguousarray(pixels), formats=zxingcpp.DataMatrix)
    return result.text if result is not None and result.valid else None


def read_with_dmtx(pixels):
    """The bytes libdmtx reads from a grey image (NumPy uint8), or None."""
    found = pylibdmtx.decode(np.ascontiguousarray(pixels), max_count=1, timeout=5000)
    return found[0].data if found else None


@pytest.fixture
def readers():
    return {"zxing-cpp": read_with_zxing, "libdmtx": read_with_dmtx}
