// The .NET face of ecc200: Data Matrix ECC 200 symbols (ISO/IEC 16022) from
// text or bytes, over the C API (NativeMethods.cs), for .NET Standard 2.0.
//
//   using DataMatrix;
//   using (var symbol = Ecc200.Encode("Datamatrix"))
//       symbol.Save("datamatrix.png", new RenderOptions { Scale = 4 });
//
// A thin translation: the options are the C API's fields, checked by the
// library, whose status and message an Ecc200Exception carries. Strings are
// text (the C API's binary OFF: ISO-8859-1 without a designator, or the ECI
// character sets of the smallest symbol, or the set of Eci when given), byte
// arrays bytes as they stand (binary ON).
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using System.Runtime.Versioning;
using System.Text;

[assembly: TargetFramework(".NETStandard,Version=v2.0", FrameworkDisplayName = "")]
[assembly: InternalsVisibleTo("Ecc200Tests")]

namespace DataMatrix
{
    public enum Ecc200Status
    {
        Ok = 0,
        InputTooLong = 1,    // more than Ecc200.MaxInputBytes bytes
        DataTooLong = 2,     // more data codewords than the allowed sizes hold
        InvalidSize = 3,     // a size none of the table's, or not allowed
        InvalidOption = 4,   // an option out of range, or contradicting another
        InvalidGs1 = 5,      // GS1 data that break a rule of the syntax dictionary
        OutOfMemory = 6,
        InvalidArgument = 7, // cannot come from this layer, which passes every pointer
        BufferTooSmall = 8,  // likewise: it sizes every buffer first
        InternalError = 9,   // a fault of the library itself, never of the input (please report it)
        InvalidText = 10,    // bytes behind ECI 26 that are not UTF-8 (RFC 3629)
        InvalidHibc = 11     // HIBC data that break a rule of their data structures
    }

    public enum Shape { Square = 0, Rectangle = 1, Any = 2 }

    // Optimal, the default, is the C API's 0; Standard its 8 (the fixed planner of the KZPB7 functions).
    public enum Encodation { Optimal = 0, Ascii = 2, C40 = 3, Text = 4, X12 = 5, Edifact = 6, Base256 = 7, Standard = 8 }

    public enum Scheme { Ascii = 0, C40 = 1, Text = 2, X12 = 3, Edifact = 4, Base256 = 5 }

    // The order of the check words at 144 x 144: ISO/IEC 16022's, or the
    // industry order that many readers expect.
    public enum Dm144Order { Iso = 0, Industry = 1 }

    public enum PixelFormat { Grey = 0, Rgba = 1 }

    // The options of ecc200_options; every default is the library's. Sizes in
    // modules, 0 meaning "not given"; a null switch is the library's default.
    public sealed class EncodeOptions
    {
        public Shape Shape { get; set; }
        public Encodation Encodation { get; set; }
        public Dm144Order Dm144Order { get; set; }
        public bool? Dmre { get; set; }
        public int Rows { get; set; }
        public int Cols { get; set; }
        public int MinRows { get; set; }
        public int MinCols { get; set; }
        public bool? TildeEscapes { get; set; }
        public bool? Gs1 { get; set; }
        public bool? Gs1Validation { get; set; }
        public int? Eci { get; set; }
        public bool? ReaderProgramming { get; set; }
        public bool? Macros { get; set; }
        // A GS1 Digital Link URI, checked and encoded as plain data.
        public bool? Gs1DigitalLink { get; set; }
        // HIBC data, the flag '+' and the modulo-43 check character added.
        public bool? Hibc { get; set; }
        // With Gs1: GS after a variable-length field instead of FNC1.
        public bool? GsSeparator { get; set; }
    }

    // The options of ecc200_render_options: Scale pixels a module (0: 1; in
    // SVG, user units), QuietZone modules each side (null: 2), colours as
    // 0xRRGGBBAA (0: opaque black, opaque white).
    public sealed class RenderOptions
    {
        public int Scale { get; set; }
        public int? QuietZone { get; set; }
        public uint Dark { get; set; }
        public uint Light { get; set; }
        public PixelFormat Format { get; set; }
    }

    public sealed class Ecc200Exception : Exception
    {
        public Ecc200Exception(Ecc200Status code, string message) : base(message)
        {
            Code = code;
        }

        public Ecc200Status Code { get; private set; }
    }

    public struct Segment
    {
        public Scheme Scheme;
        public int InputBegin, InputEnd;        // byte offsets into the (escaped) input
        public int CodewordBegin, CodewordEnd;  // offsets into the data codewords, latch included
    }

    // Height rows of Width pixels, Stride bytes apart, in Format.
    public sealed class Raster
    {
        public int Width { get; internal set; }
        public int Height { get; internal set; }
        public int Stride { get; internal set; }
        public PixelFormat Format { get; internal set; }
        public byte[] Pixels { get; internal set; }
    }

    public static class Ecc200
    {
        public const int MaxInputBytes = 4095;

        // The version of the native library, "major.minor.patch", and its number
        // (major * 10000 + minor * 100 + patch).
        public static string Version
        {
            get { return Marshal.PtrToStringAnsi(NativeMethods.ecc200_version()); }
        }

        public static int VersionNumber
        {
            get { return NativeMethods.ecc200_version_number(); }
        }

        public static Ecc200Symbol Encode(string text, EncodeOptions options = null)
        {
            if (text == null)
                throw new ArgumentNullException("text");
            var data = Encoding.UTF8.GetBytes(text);
            var native = Translate(options);
            native.Binary = 2; // ECC200_OFF: text, converted to ISO-8859-1 or the ECI sets of the smallest symbol
            return Encode(data, native);
        }

        public static Ecc200Symbol Encode(byte[] data, EncodeOptions options = null)
        {
            if (data == null)
                throw new ArgumentNullException("data");
            var native = Translate(options);
            native.Binary = 1; // ECC200_ON: the bytes as they stand
            return Encode(data, native);
        }

        private static Ecc200Symbol Encode(byte[] data, NativeMethods.Options options)
        {
            SymbolHandle handle;
            NativeMethods.Error error;
            Check(NativeMethods.ecc200_encode(data, (UIntPtr)data.Length, ref options, out handle, out error), error);
            return new Ecc200Symbol(handle);
        }

        private static int Switch(bool? value)
        {
            return value == null ? 0 : value.Value ? 1 : 2;
        }

        private static NativeMethods.Options Translate(EncodeOptions o)
        {
            var native = new NativeMethods.Options { Reserved = new int[4] };
            if (o == null)
                return native;
            native.Dm144Order = (int)o.Dm144Order;
            native.Shape = (int)o.Shape;
            native.Dmre = Switch(o.Dmre);
            native.Rows = o.Rows;
            native.Cols = o.Cols;
            native.MinRows = o.MinRows;
            native.MinCols = o.MinCols;
            native.Encodation = (int)o.Encodation;
            native.TildeEscapes = Switch(o.TildeEscapes);
            native.Gs1 = Switch(o.Gs1);
            native.Gs1Validation = Switch(o.Gs1Validation);
            native.Eci = o.Eci == null ? 0 : 1;
            native.EciDesignator = o.Eci ?? 0;
            native.ReaderProgramming = Switch(o.ReaderProgramming);
            native.Macros = Switch(o.Macros);
            native.Gs1DigitalLink = Switch(o.Gs1DigitalLink);
            native.Hibc = Switch(o.Hibc);
            native.GsSeparator = Switch(o.GsSeparator);
            return native;
        }

        // GS1 element strings (bracketed, parenthesised or raw) as a GS1
        // Digital Link URI on stem ("https://example.com"); InvalidGs1 with the
        // reason.
        public static string Gs1DigitalLinkUri(string elementStrings, string stem, EncodeOptions options = null)
        {
            if (elementStrings == null)
                throw new ArgumentNullException("elementStrings");
            if (stem == null)
                throw new ArgumentNullException("stem");
            var data = Encoding.UTF8.GetBytes(elementStrings);
            var stemBytes = Encoding.UTF8.GetBytes(stem + "\0");
            var native = Translate(options);
            return Converted((out IntPtr result, out UIntPtr size, out NativeMethods.Error error) =>
                NativeMethods.ecc200_gs1_digital_link_uri(data, (UIntPtr)data.Length, stemBytes, ref native,
                                                          out result, out size, out error));
        }

        // A GS1 Digital Link URI checked, and its element strings bracketed
        // ("[01]09506000134352[17]201225"); InvalidGs1 naming the part and rule.
        public static string Gs1DigitalLinkElements(string uri)
        {
            if (uri == null)
                throw new ArgumentNullException("uri");
            var data = Encoding.UTF8.GetBytes(uri);
            return Converted((out IntPtr result, out UIntPtr size, out NativeMethods.Error error) =>
                NativeMethods.ecc200_gs1_digital_link_elements(data, (UIntPtr)data.Length, out result, out size,
                                                               out error));
        }

        // HIBC data as a symbol with Hibc carries them: '+', the data and the
        // check character; InvalidHibc with the reason.
        public static string HibcMessage(string data, EncodeOptions options = null)
        {
            if (data == null)
                throw new ArgumentNullException("data");
            var bytes = Encoding.UTF8.GetBytes(data);
            var native = Translate(options);
            return Converted((out IntPtr result, out UIntPtr size, out NativeMethods.Error error) =>
                NativeMethods.ecc200_hibc_message(bytes, (UIntPtr)bytes.Length, ref native, out result, out size,
                                                  out error));
        }

        private delegate int Conversion(out IntPtr result, out UIntPtr size, out NativeMethods.Error error);

        // A conversion's string, released; or its status thrown.
        private static string Converted(Conversion call)
        {
            IntPtr result;
            UIntPtr size;
            NativeMethods.Error error;
            Check(call(out result, out size, out error), error);
            try {
                var bytes = new byte[(int)size];
                Marshal.Copy(result, bytes, 0, bytes.Length);
                return Encoding.UTF8.GetString(bytes);
            } finally {
                NativeMethods.ecc200_free(result);
            }
        }

        internal static NativeMethods.RenderOptions Translate(RenderOptions o)
        {
            var native = new NativeMethods.RenderOptions { Reserved = new int[4] };
            if (o == null)
                return native;
            native.Scale = o.Scale;
            native.QuietZone = o.QuietZone == null ? 0 : o.QuietZone == 0 ? NativeMethods.NoQuietZone : o.QuietZone.Value;
            native.Dark = o.Dark;
            native.Light = o.Light;
            native.Format = (int)o.Format;
            return native;
        }

        // Throws the call's status with its message unless it is one of ok.
        internal static void Check(int status, NativeMethods.Error error, int ok = 0)
        {
            if (status == 0 || status == ok)
                return;
            var message = error.Message ?? new byte[0];
            var length = Array.IndexOf(message, (byte)0);
            throw new Ecc200Exception((Ecc200Status)status,
                                      Encoding.UTF8.GetString(message, 0, length < 0 ? message.Length : length));
        }
    }

    // A finished symbol: its modules, codewords and segments, and its drawings.
    // Owns the native symbol (released by Dispose, or else by the finaliser of
    // its SafeHandle).
    public sealed class Ecc200Symbol : IDisposable
    {
        private readonly SymbolHandle handle;

        internal Ecc200Symbol(SymbolHandle handle)
        {
            this.handle = handle;
        }

        internal SymbolHandle Handle
        {
            get {
                if (handle.IsClosed)
                    throw new ObjectDisposedException("Ecc200Symbol");
                return handle;
            }
        }

        public void Dispose()
        {
            handle.Dispose();
        }

        // Size in modules, without a quiet zone.
        public int Rows
        {
            get { return NativeMethods.ecc200_symbol_rows(Handle); }
        }

        public int Cols
        {
            get { return NativeMethods.ecc200_symbol_cols(Handle); }
        }

        // [row, col], true dark, from the top left.
        public bool[,] Modules
        {
            get {
                int rows = Rows, cols = Cols;
                var bytes = new byte[rows * cols];
                Marshal.Copy(NativeMethods.ecc200_symbol_modules(Handle), bytes, 0, bytes.Length);
                var modules = new bool[rows, cols];
                for (var i = 0; i < bytes.Length; ++i)
                    modules[i / cols, i % cols] = bytes[i] != 0;
                return modules;
            }
        }

        // One module; false outside the symbol.
        public bool IsDark(int row, int col)
        {
            return NativeMethods.ecc200_symbol_dark(Handle, row, col) != 0;
        }

        // The padded data codewords, then the interleaved check words.
        public byte[] Codewords
        {
            get {
                UIntPtr count;
                var words = NativeMethods.ecc200_symbol_codewords(Handle, out count);
                var bytes = new byte[(int)count];
                Marshal.Copy(words, bytes, 0, bytes.Length);
                return bytes;
            }
        }

        public int DataCodewords
        {
            get { return NativeMethods.ecc200_symbol_data_codewords(Handle); }
        }

        public int UsedDataCodewords
        {
            get { return NativeMethods.ecc200_symbol_used_data_codewords(Handle); }
        }

        public int Blocks
        {
            get { return NativeMethods.ecc200_symbol_blocks(Handle); }
        }

        public IReadOnlyList<Segment> Segments
        {
            get {
                var count = (int)NativeMethods.ecc200_symbol_segment_count(Handle);
                var segments = new Segment[count];
                for (var i = 0; i < count; ++i) {
                    NativeMethods.Segment s;
                    NativeMethods.ecc200_symbol_segment(Handle, (UIntPtr)i, out s);
                    segments[i] = new Segment { Scheme = (Scheme)s.Scheme, InputBegin = s.InputBegin, InputEnd = s.InputEnd,
                                                CodewordBegin = s.CodewordBegin, CodewordEnd = s.CodewordEnd };
                }
                return segments;
            }
        }

        public Raster ToRaster(RenderOptions options = null)
        {
            var native = Ecc200.Translate(options);
            NativeMethods.Image image;
            NativeMethods.Error error;
            Ecc200.Check(NativeMethods.ecc200_render_raster(Handle, ref native, null, UIntPtr.Zero, out image, out error),
                         error, (int)Ecc200Status.BufferTooSmall);
            var pixels = new byte[(long)image.Size];
            Ecc200.Check(NativeMethods.ecc200_render_raster(Handle, ref native, pixels, image.Size, out image, out error),
                         error);
            return new Raster { Width = image.Width, Height = image.Height, Stride = (int)image.Stride,
                                Format = options == null ? PixelFormat.Grey : options.Format, Pixels = pixels };
        }

        // An SVG document.
        public string ToSvg(RenderOptions options = null)
        {
            var native = Ecc200.Translate(options);
            IntPtr svg;
            UIntPtr length;
            NativeMethods.Error error;
            Ecc200.Check(NativeMethods.ecc200_render_svg_alloc(Handle, ref native, out svg, out length, out error), error);
            try {
                var bytes = new byte[(int)length];
                Marshal.Copy(svg, bytes, 0, bytes.Length);
                return Encoding.UTF8.GetString(bytes);
            } finally {
                NativeMethods.ecc200_free(svg);
            }
        }

        // A PNG file of the raster (grey, or RGBA in that format).
        public byte[] ToPng(RenderOptions options = null)
        {
            return PngFile.Of(ToRaster(options));
        }

        // A PNG or SVG file by the extension of path. The file appears under its
        // name only when whole: written beside it, then moved over it.
        public void Save(string path, RenderOptions options = null)
        {
            if (path == null)
                throw new ArgumentNullException("path");
            var extension = Path.GetExtension(path).ToLowerInvariant();
            byte[] bytes;
            if (extension == ".png")
                bytes = ToPng(options);
            else if (extension == ".svg")
                bytes = Encoding.UTF8.GetBytes(ToSvg(options));
            else
                throw new ArgumentException("the file format is taken from the extension: .png or .svg", "path");
            var part = path + "." + Guid.NewGuid().ToString("N") + ".part";
            try {
                File.WriteAllBytes(part, bytes);
                if (File.Exists(path))
                    File.Replace(part, path, null);
                else
                    File.Move(part, path);
            } finally {
                if (File.Exists(part))
                    File.Delete(part);
            }
        }
    }
}
