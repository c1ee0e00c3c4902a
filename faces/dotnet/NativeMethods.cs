// The C API of <ecc200/ecc200_c.h> as P/Invoke declarations: every function
// (tests/faces/dotnet holds this file to the library's exports) and the structs
// that cross, field for field. The library is ecc200_c: ecc200_c.dll on
// Windows (x86: the plain cdecl names; x64 has one convention),
// libecc200_c.so on Linux. The idiomatic layer is Ecc200.cs.
using System;
using System.Runtime.InteropServices;

namespace DataMatrix
{
    internal static class NativeMethods
    {
        private const string Library = "ecc200_c";
        private const CallingConvention Cdecl = CallingConvention.Cdecl;

        public const int MessageSize = 256;
        public const int NoQuietZone = -1;

        [StructLayout(LayoutKind.Sequential)]
        public struct Error
        {
            public int Status;
            [MarshalAs(UnmanagedType.ByValArray, SizeConst = MessageSize)]
            public byte[] Message;
        }

        // ecc200_options: the choices as ints, zero the defaults.
        [StructLayout(LayoutKind.Sequential)]
        public struct Options
        {
            public int Dm144Order, Shape, Dmre, Rows, Cols, MinRows, MinCols, Encodation, TildeEscapes, Gs1,
                Gs1Validation, Eci, EciDesignator, ReaderProgramming, Macros, Gs1DigitalLink, Hibc, GsSeparator,
                Binary;
            [MarshalAs(UnmanagedType.ByValArray, SizeConst = 4)]
            public int[] Reserved;
        }

        [StructLayout(LayoutKind.Sequential)]
        public struct RenderOptions
        {
            public int Scale, QuietZone;
            public uint Dark, Light;
            public int Format;
            [MarshalAs(UnmanagedType.ByValArray, SizeConst = 4)]
            public int[] Reserved;
        }

        public const float NoMargin = -1.0f;

        // ecc200_output_options: every field of the C++ OutputOptions in its
        // order, zero the defaults (the format is an ecc200_format int).
        [StructLayout(LayoutKind.Sequential)]
        public struct OutputOptions
        {
            public float ModuleSize, MarginX, MarginY, Dpi;
            public int Scale, QuietZone;
            public uint Foreground, Background;
            public int Rotation, PngDepth, PlainPbm, TerminalColours;
            public int PixelRule;
            public float InkSpread, DotDiameter;
            public uint ForegroundCmyk, BackgroundCmyk;
            public int Cmyk;
            [MarshalAs(UnmanagedType.ByValArray, SizeConst = 2)]
            public int[] Reserved;
        }

        [StructLayout(LayoutKind.Sequential)]
        public struct Image
        {
            public int Width, Height;
            public UIntPtr Stride, Size;
        }

        [StructLayout(LayoutKind.Sequential)]
        public struct Segment
        {
            public int Scheme, InputBegin, InputEnd, CodewordBegin, CodewordEnd;
        }

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern IntPtr ecc200_version();

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_version_number();

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_encode(byte[] data, UIntPtr length, ref Options options,
                                               out SymbolHandle symbol, out Error error);

        // ecc200_eci_segment: Data points at pinned bytes for the call.
        [StructLayout(LayoutKind.Sequential)]
        public struct EciSegment
        {
            public int Eci;
            public IntPtr Data;
            public UIntPtr Length;
        }

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_encode_segments([In] EciSegment[] segments, UIntPtr count, ref Options options,
                                                        out SymbolHandle symbol, out Error error);

        // The data profiles' conversions: data and stem as UTF-8 bytes (the
        // stem NUL-terminated), the result a new string for ecc200_free.
        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_gs1_digital_link_uri(byte[] data, UIntPtr length, byte[] stem,
                                                             ref Options options, out IntPtr result,
                                                             out UIntPtr size, out Error error);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_gs1_digital_link_elements(byte[] data, UIntPtr length, out IntPtr result,
                                                                  out UIntPtr size, out Error error);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_hibc_message(byte[] data, UIntPtr length, ref Options options,
                                                     out IntPtr result, out UIntPtr size, out Error error);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern void ecc200_symbol_free(IntPtr symbol);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_symbol_rows(SymbolHandle symbol);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_symbol_cols(SymbolHandle symbol);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern IntPtr ecc200_symbol_modules(SymbolHandle symbol);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_symbol_dark(SymbolHandle symbol, int row, int col);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern IntPtr ecc200_symbol_codewords(SymbolHandle symbol, out UIntPtr count);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_symbol_data_codewords(SymbolHandle symbol);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_symbol_used_data_codewords(SymbolHandle symbol);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_symbol_blocks(SymbolHandle symbol);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern UIntPtr ecc200_symbol_segment_count(SymbolHandle symbol);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_symbol_segment(SymbolHandle symbol, UIntPtr index, out Segment segment);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_symbol_segment_eci(SymbolHandle symbol, UIntPtr index);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern IntPtr ecc200_character_set(int eci);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_render_raster(SymbolHandle symbol, ref RenderOptions options, byte[] buffer,
                                                      UIntPtr capacity, out Image image, out Error error);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_render_raster_alloc(SymbolHandle symbol, ref RenderOptions options,
                                                            out IntPtr pixels, out Image image, out Error error);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_render_svg(SymbolHandle symbol, ref RenderOptions options, byte[] buffer,
                                                   UIntPtr capacity, out UIntPtr length, out Error error);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_render_svg_alloc(SymbolHandle symbol, ref RenderOptions options,
                                                         out IntPtr svg, out UIntPtr length, out Error error);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_write(SymbolHandle symbol, int format, ref OutputOptions options,
                                              byte[] buffer, UIntPtr capacity, out UIntPtr length, out Error error);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_write_alloc(SymbolHandle symbol, int format, ref OutputOptions options,
                                                    out IntPtr file, out UIntPtr length, out Error error);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_write_pages(IntPtr[] symbols, UIntPtr count, int format,
                                                    ref OutputOptions options, byte[] buffer, UIntPtr capacity,
                                                    out UIntPtr length, out Error error);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_write_pages_alloc(IntPtr[] symbols, UIntPtr count, int format,
                                                          ref OutputOptions options, out IntPtr file,
                                                          out UIntPtr length, out Error error);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern IntPtr ecc200_format_name(int format);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern IntPtr ecc200_format_extension(int format);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_format_from_name([MarshalAs(UnmanagedType.LPStr)] string name);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_format_from_path([MarshalAs(UnmanagedType.LPStr)] string path);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_parse_length([MarshalAs(UnmanagedType.LPStr)] string text,
                                                     out float millimetres, out Error error);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_parse_resolution([MarshalAs(UnmanagedType.LPStr)] string text, out float dpi,
                                                         out Error error);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern int ecc200_parse_colour([MarshalAs(UnmanagedType.LPStr)] string text, int which,
                                                     ref OutputOptions options, out Error error);

        [DllImport(Library, CallingConvention = Cdecl)]
        public static extern void ecc200_free(IntPtr buffer);
    }

    // The native symbol, released once by ecc200_symbol_free, whatever happens
    // to the managed object that holds it.
    internal sealed class SymbolHandle : SafeHandle
    {
        private SymbolHandle() : base(IntPtr.Zero, true)
        {
        }

        public override bool IsInvalid
        {
            get { return handle == IntPtr.Zero; }
        }

        protected override bool ReleaseHandle()
        {
            NativeMethods.ecc200_symbol_free(handle);
            return true;
        }
    }
}
