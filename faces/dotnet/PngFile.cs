// A PNG file of a raster from the C API (8-bit grey, or RGBA), deflated by
// System.IO.Compression. Here until the C API writes PNG itself.
using System;
using System.IO;
using System.IO.Compression;

namespace DataMatrix
{
    internal static class PngFile
    {
        private static readonly uint[] CrcTable = MakeCrcTable();

        // The CRC of PNG's chunks (ISO 3309), a byte at a time.
        private static uint[] MakeCrcTable()
        {
            var table = new uint[256];
            for (uint n = 0; n < 256; ++n) {
                var c = n;
                for (var k = 0; k < 8; ++k)
                    c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                table[n] = c;
            }
            return table;
        }

        private static void BigEndian(Stream output, uint value)
        {
            output.WriteByte((byte)(value >> 24));
            output.WriteByte((byte)(value >> 16));
            output.WriteByte((byte)(value >> 8));
            output.WriteByte((byte)value);
        }

        private static void Chunk(Stream output, string type, byte[] data)
        {
            var body = new byte[4 + data.Length];
            for (var i = 0; i < 4; ++i)
                body[i] = (byte)type[i];
            Array.Copy(data, 0, body, 4, data.Length);
            var crc = 0xFFFFFFFFu;
            foreach (var b in body)
                crc = CrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
            BigEndian(output, (uint)data.Length);
            output.Write(body, 0, body.Length);
            BigEndian(output, ~crc);
        }

        // The rows, each behind filter type 0, as a zlib stream.
        private static byte[] ImageData(Raster raster, int rowBytes)
        {
            using (var zlib = new MemoryStream()) {
                zlib.WriteByte(0x78);
                zlib.WriteByte(0x9C);
                uint a = 1, b = 0;
                using (var deflate = new DeflateStream(zlib, CompressionLevel.Optimal, true)) {
                    var row = new byte[1 + rowBytes];
                    for (var y = 0; y < raster.Height; ++y) {
                        Array.Copy(raster.Pixels, y * raster.Stride, row, 1, rowBytes);
                        deflate.Write(row, 0, row.Length);
                        foreach (var v in row) {
                            a = (a + v) % 65521;
                            b = (b + a) % 65521;
                        }
                    }
                }
                BigEndian(zlib, b << 16 | a);
                return zlib.ToArray();
            }
        }

        public static byte[] Of(Raster raster)
        {
            var rgba = raster.Format == PixelFormat.Rgba;
            using (var png = new MemoryStream()) {
                png.Write(new byte[] { 137, 80, 78, 71, 13, 10, 26, 10 }, 0, 8);
                var header = new MemoryStream();
                BigEndian(header, (uint)raster.Width);
                BigEndian(header, (uint)raster.Height);
                header.Write(new byte[] { 8, (byte)(rgba ? 6 : 0), 0, 0, 0 }, 0, 5);
                Chunk(png, "IHDR", header.ToArray());
                Chunk(png, "IDAT", ImageData(raster, raster.Width * (rgba ? 4 : 1)));
                Chunk(png, "IEND", new byte[0]);
                return png.ToArray();
            }
        }
    }
}
