// The .NET binding (faces/dotnet), compiled by mcs and run by Mono against
// the native C API: every public member, each option reaching the library,
// every error the layer raises, each P/Invoke declaration the layer does not
// call itself, and PNG files (dotnet-CASE.png, in the working folder) that
// the native readers then decode. Prints "dotnet binding: ok" and exits 0, or
// names every failed check and exits 1.
using System;
using System.IO;
using System.Linq;
using System.Text;
using DataMatrix;

static class Ecc200Tests
{
    static int failures;

    static void Check(bool ok, string what)
    {
        if (ok)
            return;
        Console.Error.WriteLine("FAILED " + what);
        ++failures;
    }

    // Whether action throws a T that satisfies test.
    static bool Throws<T>(Action action, Func<T, bool> test) where T : Exception
    {
        try {
            action();
        } catch (T e) {
            return test(e);
        }
        return false;
    }

    static byte[] Bytes(string text)
    {
        return Encoding.GetEncoding("ISO-8859-1").GetBytes(text);
    }

    // "123456": the 10 x 10 symbol, row by row.
    const string Pattern = "1010101010" + "1100101101" + "1100000100" + "1100011101" + "1100001000" + "1000001111" +
                           "1110110000" + "1111011001" + "1001110100" + "1111111111";

    static void Members()
    {
        Check(Ecc200.Version == string.Format("{0}.{1}.{2}", Ecc200.VersionNumber / 10000,
                                              Ecc200.VersionNumber / 100 % 100, Ecc200.VersionNumber % 100),
              "Version and VersionNumber");
        using (var symbol = Ecc200.Encode("123456")) {
            Check(symbol.Rows == 10 && symbol.Cols == 10, "Rows, Cols");
            var modules = symbol.Modules;
            Check(modules.GetLength(0) == 10 && modules.GetLength(1) == 10, "Modules' size");
            for (var i = 0; i < 100; ++i)
                Check(modules[i / 10, i % 10] == (Pattern[i] == '1'), "Modules of 123456, " + i);
            Check(symbol.IsDark(9, 0) && !symbol.IsDark(0, 1) && !symbol.IsDark(-1, 0) && !symbol.IsDark(0, 10), "IsDark");
            Check(symbol.Codewords.Length == 8 && symbol.Codewords[0] == 142, "Codewords");
            Check(symbol.DataCodewords == 3 && symbol.UsedDataCodewords == 3 && symbol.Blocks == 1, "capacity");
            var segments = symbol.Segments;
            Check(segments.Count == 1 && segments[0].Scheme == Scheme.Ascii && segments[0].InputBegin == 0 &&
                      segments[0].InputEnd == 6 && segments[0].CodewordBegin == 0 && segments[0].CodewordEnd == 3,
                  "Segments");
        }
        // Bytes as they stand, and the same bytes as text.
        using (var bytes = Ecc200.Encode(Bytes("Datamatrix")))
        using (var text = Ecc200.Encode("Datamatrix"))
            Check(bytes.Codewords.SequenceEqual(text.Codewords), "Encode(byte[]) and Encode(string)");
        // A string is text: ISO-8859-1 without a designator, else behind the ECI
        // of the smallest symbol (241 first), or converted to the set of Eci;
        // a byte[] goes as it stands.
        using (var latin1 = Ecc200.Encode("Grüße"))
        using (var eci3 = Ecc200.Encode("Grüße", new EncodeOptions { Eci = 3 }))
        using (var cyrillic = Ecc200.Encode("Привет"))
        using (var bytes = Ecc200.Encode(Encoding.UTF8.GetBytes("Grüße")))
            Check(latin1.Codewords[0] != 241 && eci3.Codewords[0] == 241 && eci3.Codewords[1] == 4 &&
                  cyrillic.Codewords[0] == 241 && bytes.Codewords[0] != 241 && bytes.Rows > latin1.Rows, "text");
    }

    struct OptionCase
    {
        public string Name, Data;
        public EncodeOptions Options;
        public Func<Ecc200Symbol, bool> Holds;
    }

    // Each option reaches the library.
    static void Options()
    {
        var macro = "[)>\u001e05\u001dABC\u001e\u0004";
        var cases = new[] {
            new OptionCase { Name = "Shape", Data = "ABC123", Options = new EncodeOptions { Shape = Shape.Rectangle },
                             Holds = s => s.Rows < s.Cols },
            new OptionCase { Name = "Rows, Cols", Data = "ABC123", Options = new EncodeOptions { Rows = 16, Cols = 48 },
                             Holds = s => s.Rows == 16 && s.Cols == 48 },
            new OptionCase { Name = "MinRows, MinCols", Data = "A", Options = new EncodeOptions { MinRows = 18, MinCols = 18 },
                             Holds = s => s.Rows == 18 },
            new OptionCase { Name = "Dmre", Data = "A",
                             Options = new EncodeOptions { Shape = Shape.Rectangle, Dmre = true, Rows = 8, Cols = 48 },
                             Holds = s => s.Cols == 48 },
            new OptionCase { Name = "Encodation", Data = "AIMAIMAIM",
                             Options = new EncodeOptions { Encodation = Encodation.C40 },
                             Holds = s => s.Segments[0].Scheme == Scheme.C40 },
            new OptionCase { Name = "Encodation.Optimal (the default)", Data = "A1B2C3D4E5F6G7H8",
                             Options = new EncodeOptions(), Holds = s => s.Rows == 16 },
            new OptionCase { Name = "Encodation.Standard", Data = "A1B2C3D4E5F6G7H8",
                             Options = new EncodeOptions { Encodation = Encodation.Standard },
                             Holds = s => s.Rows == 18 },
            new OptionCase { Name = "TildeEscapes", Data = "~065", Options = new EncodeOptions { TildeEscapes = true },
                             Holds = s => s.Codewords[0] == 'A' + 1 },
            new OptionCase { Name = "Gs1", Data = "[01]09506000134352", Options = new EncodeOptions { Gs1 = true },
                             Holds = s => s.Codewords[0] == 232 },
            new OptionCase { Name = "Gs1Validation", Data = "[01]09506000134353",
                             Options = new EncodeOptions { Gs1 = true, Gs1Validation = false },
                             Holds = s => s.Codewords[0] == 232 },
            new OptionCase { Name = "Eci", Data = "A", Options = new EncodeOptions { Eci = 26 },
                             Holds = s => s.Codewords[0] == 241 && s.Codewords[1] == 27 },
            new OptionCase { Name = "ReaderProgramming", Data = "A",
                             Options = new EncodeOptions { ReaderProgramming = true }, Holds = s => s.Codewords[0] == 234 },
            new OptionCase { Name = "Macros", Data = macro, Options = null, Holds = s => s.Codewords[0] == 236 },
            new OptionCase { Name = "Macros = false", Data = macro, Options = new EncodeOptions { Macros = false },
                             Holds = s => s.Codewords[0] != 236 },
            new OptionCase { Name = "Gs1DigitalLink", Data = "https://id.gs1.org/01/09506000134352",
                             Options = new EncodeOptions { Gs1DigitalLink = true },
                             Holds = s => s.Codewords[0] == 'h' + 1 },
            new OptionCase { Name = "Hibc", Data = "A123BJC5D6E71", Options = new EncodeOptions { Hibc = true },
                             Holds = s => s.Codewords[0] == '+' + 1 },
            // GS (29) is ASCII codeword 30; FNC1 (232) stays first only.
            new OptionCase { Name = "GsSeparator", Data = "[01]09506000134352[10]ABC[21]123",
                             Options = new EncodeOptions { Gs1 = true, GsSeparator = true },
                             Holds = s => s.Codewords[0] == 232 && s.Codewords.Take(s.UsedDataCodewords).Count(w => w == 232) == 1 &&
                                          s.Codewords.Take(s.UsedDataCodewords).Contains((byte)30) },
        };
        foreach (var c in cases)
            using (var symbol = Ecc200.Encode(Bytes(c.Data), c.Options))
                Check(c.Holds(symbol), "option " + c.Name);
        // Any: the smallest by area of the squares and the rectangles.
        var data = Bytes("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        using (var square = Ecc200.Encode(data))
        using (var rectangle = Ecc200.Encode(data, new EncodeOptions { Shape = Shape.Rectangle }))
        using (var any = Ecc200.Encode(data, new EncodeOptions { Shape = Shape.Any }))
            Check(any.Rows * any.Cols == Math.Min(square.Rows * square.Cols, rectangle.Rows * rectangle.Cols), "option Any");
        var digits = Bytes(new string('7', 3116));
        using (var iso = Ecc200.Encode(digits))
        using (var industry = Ecc200.Encode(digits, new EncodeOptions { Dm144Order = Dm144Order.Industry })) {
            Check(iso.Rows == 144 && iso.Codewords.Take(1558).SequenceEqual(industry.Codewords.Take(1558)),
                  "Dm144Order: the same data codewords");
            Check(!iso.Modules.Cast<bool>().SequenceEqual(industry.Modules.Cast<bool>()), "Dm144Order: other modules");
        }
    }

    static void Drawing()
    {
        using (var symbol = Ecc200.Encode("123456")) {
            var grey = symbol.ToRaster();
            Check(grey.Width == 14 && grey.Height == 14 && grey.Stride == 14 && grey.Format == PixelFormat.Grey,
                  "ToRaster: 1 pixel a module, quiet zone 2");
            Check(grey.Pixels[0] == 255 && grey.Pixels[2 * 14 + 2] == 0, "ToRaster: pixels");
            var options = new RenderOptions { Scale = 3, QuietZone = 0, Dark = 0x102030FF, Light = 0xFFFFFF00,
                                              Format = PixelFormat.Rgba };
            var rgba = symbol.ToRaster(options);
            Check(rgba.Width == 30 && rgba.Stride == 120 && rgba.Format == PixelFormat.Rgba, "ToRaster: RGBA, no quiet zone");
            Check(rgba.Pixels[0] == 0x10 && rgba.Pixels[3] == 0xFF && rgba.Pixels[3 * 4 + 3] == 0, "ToRaster: colours");
            var svg = symbol.ToSvg(new RenderOptions { Scale = 2 });
            Check(svg.Contains("<svg") && svg.Contains("width=\"28\" height=\"28\" viewBox=\"0 0 14 14\""), "ToSvg");
            var png = symbol.ToPng(options);
            Check(png.Take(8).SequenceEqual(new byte[] { 137, 80, 78, 71, 13, 10, 26, 10 }), "ToPng: a PNG");
            // The declarations the layer does not call: the same results.
            var native = Ecc200.Translate(options);
            IntPtr pixels;
            NativeMethods.Image image;
            NativeMethods.Error error;
            Check(NativeMethods.ecc200_render_raster_alloc(symbol.Handle, ref native, out pixels, out image, out error) == 0,
                  "ecc200_render_raster_alloc");
            var copy = new byte[(int)image.Size];
            System.Runtime.InteropServices.Marshal.Copy(pixels, copy, 0, copy.Length);
            NativeMethods.ecc200_free(pixels);
            Check(copy.SequenceEqual(rgba.Pixels), "ecc200_render_raster_alloc: the pixels of ToRaster");
            var text = new byte[4096];
            UIntPtr length;
            native = Ecc200.Translate(new RenderOptions { Scale = 2 });
            Check(NativeMethods.ecc200_render_svg(symbol.Handle, ref native, text, (UIntPtr)text.Length, out length,
                                                  out error) == 0 &&
                      Encoding.UTF8.GetString(text, 0, (int)length) == svg,
                  "ecc200_render_svg: the text of ToSvg");
        }
    }

    // Save by extension, whole files only; the PNGs for the native readers.
    static void Files()
    {
        using (var square = Ecc200.Encode("Datamatrix"))
        using (var rectangle = Ecc200.Encode("ABC123", new EncodeOptions { Shape = Shape.Rectangle }))
        using (var c40 = Ecc200.Encode("HELLO DOTNET 2024", new EncodeOptions { Encodation = Encodation.C40 })) {
            File.WriteAllText("dotnet-square.png", "an older file, replaced");
            square.Save("dotnet-square.png", new RenderOptions { Scale = 4 });
            rectangle.Save("dotnet-rectangle.png", new RenderOptions { Scale = 5, Format = PixelFormat.Rgba,
                                                                     Dark = 0x1A237EFF });
            File.WriteAllBytes("dotnet-c40.png", c40.ToPng(new RenderOptions { Scale = 3 }));
            square.Save("dotnet-square.SVG");
            Check(File.ReadAllText("dotnet-square.SVG") == square.ToSvg(), "Save: SVG, the extension in capitals");
            Check(File.ReadAllBytes("dotnet-square.png").SequenceEqual(square.ToPng(new RenderOptions { Scale = 4 })),
                  "Save: PNG, over the older file");
            Check(Throws<ArgumentException>(() => square.Save("dotnet-square.bmp"), e => e.ParamName == "path") &&
                      !File.Exists("dotnet-square.bmp"),
                  "Save: an unknown extension, no file");
            Check(Directory.GetFiles(".", "*.part").Length == 0, "Save: no part file left");
        }
    }

    // The data profiles' conversions, and their symbols as PNGs for the readers.
    static void Profiles()
    {
        Check(Ecc200.Gs1DigitalLinkUri("(17)201225(10)ABC/1(01)09520123456788", "https://example.com/") ==
                  "https://example.com/01/09520123456788/10/ABC%2F1?17=201225",
              "Gs1DigitalLinkUri");
        Check(Ecc200.Gs1DigitalLinkUri("[01]0952012345678~056", "https://example.com",
                                       new EncodeOptions { TildeEscapes = true }) ==
                  "https://example.com/01/09520123456788",
              "Gs1DigitalLinkUri: tilde escapes as the options say");
        Check(Ecc200.Gs1DigitalLinkElements("https://example.com/01/09520123456788/10/ABC%2F1?17=201225") ==
                  "[01]09520123456788[10]ABC/1[17]201225",
              "Gs1DigitalLinkElements");
        Check(Ecc200.HibcMessage("A123BJC5D6E71") == "+A123BJC5D6E71G", "HibcMessage");
        Check(Throws<Ecc200Exception>(() => Ecc200.Gs1DigitalLinkElements("https://example.com/01/09520123456789"),
                                      e => e.Code == Ecc200Status.InvalidGs1 && e.Message.Contains("check digit")),
              "Gs1DigitalLinkElements: the reason");
        Check(Throws<ArgumentNullException>(() => Ecc200.Gs1DigitalLinkUri("[01]09520123456788", null),
                                            e => e.ParamName == "stem"),
              "Gs1DigitalLinkUri: null stem");
        using (var hibc = Ecc200.Encode("A123BJC5D6E71", new EncodeOptions { Hibc = true }))
        using (var link = Ecc200.Encode("https://id.gs1.org/01/09506000134352?17=201225",
                                        new EncodeOptions { Gs1DigitalLink = true })) {
            hibc.Save("dotnet-hibc.png", new RenderOptions { Scale = 4 });
            link.Save("dotnet-digital-link.png", new RenderOptions { Scale = 4 });
        }
    }

    struct ErrorCase
    {
        public string Name;
        public Action Call;
        public Ecc200Status Code;
    }

    static void Errors()
    {
        var cases = new[] {
            new ErrorCase { Name = "input too long", Call = () => Ecc200.Encode(new byte[4096]), Code = Ecc200Status.InputTooLong },
            new ErrorCase { Name = "data too long", Call = () => Ecc200.Encode(new string('A', 4095)),
                            Code = Ecc200Status.DataTooLong },
            new ErrorCase { Name = "invalid size", Call = () => Ecc200.Encode("A", new EncodeOptions { Rows = 13, Cols = 13 }),
                            Code = Ecc200Status.InvalidSize },
            new ErrorCase { Name = "DMRE size without Dmre",
                            Call = () => Ecc200.Encode("A", new EncodeOptions { Rows = 8, Cols = 48 }),
                            Code = Ecc200Status.InvalidSize },
            new ErrorCase { Name = "invalid option", Call = () => Ecc200.Encode("A", new EncodeOptions { Shape = (Shape)9 }),
                            Code = Ecc200Status.InvalidOption },
            new ErrorCase { Name = "invalid GS1",
                            Call = () => Ecc200.Encode("[01]09506000134353", new EncodeOptions { Gs1 = true }),
                            Code = Ecc200Status.InvalidGs1 },
            new ErrorCase { Name = "invalid HIBC",
                            Call = () => Ecc200.Encode("A123BJC5D6E7X", new EncodeOptions { Hibc = true }),
                            Code = Ecc200Status.InvalidHibc },
            new ErrorCase { Name = "invalid HIBC message", Call = () => Ecc200.HibcMessage("A1"),
                            Code = Ecc200Status.InvalidHibc },
            new ErrorCase { Name = "scale out of range",
                            Call = () => { using (var s = Ecc200.Encode("A")) s.ToPng(new RenderOptions { Scale = 10001 }); },
                            Code = Ecc200Status.InvalidOption },
            new ErrorCase { Name = "quiet zone out of range",
                            Call = () => { using (var s = Ecc200.Encode("A")) s.ToSvg(new RenderOptions { QuietZone = -2 }); },
                            Code = Ecc200Status.InvalidOption },
        };
        foreach (var c in cases)
            Check(Throws<Ecc200Exception>(c.Call, e => e.Code == c.Code && e.Message.Length > 0), "error: " + c.Name);
        Check(Throws<Ecc200Exception>(() => Ecc200.Encode(new string('A', 4095)), e => e.Message.Contains("codewords")),
              "error: the library's message");
        Check(Throws<ArgumentNullException>(() => Ecc200.Encode((string)null), e => e.ParamName == "text"), "null text");
        Check(Throws<ArgumentNullException>(() => Ecc200.Encode((byte[])null), e => e.ParamName == "data"), "null data");
        var symbol = Ecc200.Encode("A");
        Check(Throws<ArgumentNullException>(() => symbol.Save(null), e => e.ParamName == "path"), "null path");
        symbol.Dispose();
        symbol.Dispose();
        Check(Throws<ObjectDisposedException>(() => { var rows = symbol.Rows; }, e => true), "a disposed symbol");
    }

    static int Main()
    {
        Members();
        Options();
        Drawing();
        Files();
        Profiles();
        Errors();
        if (failures > 0) {
            Console.Error.WriteLine(failures + " checks failed");
            return 1;
        }
        Console.WriteLine("dotnet binding: ok");
        return 0;
    }
}
