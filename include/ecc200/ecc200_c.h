/* ecc200: Data Matrix ECC 200 symbols (ISO/IEC 16022) from bytes, C API.
 *
 * A thin layer over the C++ API of <ecc200/ecc200.h> for C and for the
 * languages that bind to C (link libecc200_c). No C++ type, no exception and
 * no process-wide state cross it: every function is safe to call from any
 * number of threads at once, on different symbols.
 *
 *   ecc200_options options = {0};            (zero: every default)
 *   ecc200_symbol* symbol = NULL;
 *   ecc200_error error;
 *   if (ecc200_encode(data, length, &options, &symbol, &error) != ECC200_OK)
 *       puts(error.message);                 (the reason, for people)
 *   ... ecc200_symbol_rows(symbol), ecc200_symbol_modules(symbol) ...
 *   ecc200_symbol_free(symbol);
 *
 * Ownership: a symbol from ecc200_encode is released with ecc200_symbol_free;
 * a buffer the library allocates (the _alloc functions) with ecc200_free.
 * Every pointer argument may be NULL where a result is not wanted (the error)
 * or a default is meant (the options); a NULL where a value is required gives
 * ECC200_INVALID_ARGUMENT.
 *
 * On Windows the library is ecc200_c.dll, x86 or x64, exporting the plain
 * names (cdecl on x86). The x86 DLL also exports every function as NAME_std,
 * the same arguments and result, __stdcall, for hosts that call nothing
 * else (VBA, VB6): <ecc200/ecc200_c_stdcall.h>, generated from this header
 * by the x86 build, declares them. x64 has one calling convention: there
 * the plain names serve every host.
 */
#ifndef ECC200_C_H
#define ECC200_C_H

#include <ecc200/version.h>

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(ECC200_BUILDING_C_API)
#define ECC200_C_API __declspec(dllexport)
#else
#define ECC200_C_API __declspec(dllimport)
#endif
#else
#define ECC200_C_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ECC200_VERSION_MAJOR, _MINOR, _PATCH, ECC200_VERSION_STRING and
 * ECC200_VERSION come from <ecc200/version.h>, included above.
 *
 * The version of the library linked at run time, "major.minor.patch" (a
 * static string), and its number in the form of ECC200_VERSION. */
ECC200_C_API const char* ecc200_version(void);
ECC200_C_API int ecc200_version_number(void);

typedef enum ecc200_status {
    ECC200_OK = 0,
    ECC200_INPUT_TOO_LONG = 1, /* more than ECC200_MAX_INPUT_BYTES bytes */
    ECC200_DATA_TOO_LONG = 2,  /* needs more data codewords than the allowed sizes hold */
    ECC200_INVALID_SIZE = 3,   /* a size the options name is none of the table's, or not allowed */
    ECC200_INVALID_OPTION = 4, /* an option out of range, or contradicting another */
    ECC200_INVALID_GS1 = 5,    /* GS1 data that break a rule of the syntax dictionary */
    ECC200_OUT_OF_MEMORY = 6,
    ECC200_INVALID_ARGUMENT = 7, /* a required pointer is NULL, an index out of range */
    ECC200_BUFFER_TOO_SMALL = 8, /* the caller's buffer cannot hold the result: see the size */
    ECC200_INTERNAL_ERROR = 9,   /* a fault of the library itself, never of the input (please report it) */
    ECC200_INVALID_TEXT = 10,    /* bytes behind ECI 26 that are not UTF-8 (RFC 3629) */
    ECC200_INVALID_HIBC = 11     /* HIBC data that break a rule of their data structures */
} ecc200_status;

#define ECC200_MAX_INPUT_BYTES 4095
#define ECC200_MAX_ECI 999999       /* the largest ECI designator */
#define ECC200_MAX_SIDE 144         /* rows and columns of a size are 1 .. ECC200_MAX_SIDE */
#define ECC200_MAX_SCALE 10000      /* pixels a module side */
#define ECC200_MAX_QUIET_ZONE 10000 /* modules each side */
#define ECC200_MESSAGE_SIZE 256

/* What one call reports besides its status: the same status and a message
 * for people ("needs 57 data codewords; 16x48 holds 49"), the one the C++
 * API gives, the field named first when it is about one ("eci_designator:
 * -1 is out of range (0 to 999999)"); NUL-terminated (cut to fit), empty on
 * success. It lives in the caller's struct: nothing is global. */
typedef struct ecc200_error {
    ecc200_status status;
    char message[ECC200_MESSAGE_SIZE];
} ecc200_error;

/* A yes/no option whose zero value is the library's default for it. */
typedef enum ecc200_switch { ECC200_DEFAULT = 0, ECC200_ON = 1, ECC200_OFF = 2 } ecc200_switch;

/* Order of the ten blocks' check words in a 144 x 144 symbol: ISO/IEC 16022's
 * (the default) or the industry order that many readers expect. */
typedef enum ecc200_dm144_order { ECC200_DM144_ISO = 0, ECC200_DM144_INDUSTRY = 1 } ecc200_dm144_order;

typedef enum ecc200_shape {
    ECC200_SHAPE_SQUARE = 0,    /* the 24 squares (the default) */
    ECC200_SHAPE_RECTANGLE = 1, /* the rectangles */
    ECC200_SHAPE_ANY = 2        /* the smallest by area, a tie going to the square */
} ecc200_shape;

/* The default (0) is the optimal encoder; the standard planner, which was 0
 * up to ecc200 1.0, has a value of its own, 8: a program built with an older header
 * that passed ECC200_ENCODATION_STANDARD now gets the default. Every other
 * value is unchanged. */
typedef enum ecc200_encodation {
    ECC200_ENCODATION_DEFAULT = 0, /* the optimal encoder */
    ECC200_ENCODATION_OPTIMAL = 1, /* the fewest codewords of any valid encodation */
    ECC200_ENCODATION_ASCII = 2,
    ECC200_ENCODATION_C40 = 3,
    ECC200_ENCODATION_TEXT = 4,
    ECC200_ENCODATION_X12 = 5,
    ECC200_ENCODATION_EDIFACT = 6,
    ECC200_ENCODATION_BASE256 = 7,
    ECC200_ENCODATION_STANDARD = 8 /* the fixed look-ahead planner, as the KZPB7 functions */
} ecc200_encodation;

/* Every option of the C++ EncodeOptions. A struct of zeros ({0}) is the
 * defaults; a NULL options pointer means the same. Sizes are in modules:
 * both 0 meaning "not given", else both 1 .. ECC200_MAX_SIDE. The choices are
 * ints holding the enums' values (any int may arrive from C or another
 * language). Every value outside what a field's comment allows gives
 * ECC200_INVALID_OPTION with the field's name in the message. */
typedef struct ecc200_options {
    int dm144_order;        /* ecc200_dm144_order; applies to 144 x 144 only */
    int shape;              /* ecc200_shape */
    int dmre;               /* ecc200_switch: also the rectangles of ISO/IEC 21471 (default off) */
    int rows, cols;         /* exactly this size: the data must fit it */
    int min_rows, min_cols; /* the smallest allowed size at least this large */
    int encodation;         /* ecc200_encodation */
    int tilde_escapes;      /* ecc200_switch: "~ddd" writes byte ddd (default: the C++ API's) */
    int gs1;                /* ecc200_switch: GS1 element strings, FNC1 first (default off) */
    int gs1_validation;     /* ecc200_switch: check GS1 data against the dictionary (default on) */
    int eci;                /* ecc200_switch: ON puts the ECI designator eci_designator first */
    int eci_designator;     /* 0..ECC200_MAX_ECI with eci ON; behind 26 the data must be UTF-8 */
    int reader_programming; /* ecc200_switch: codeword 234 first (default off) */
    int macros;             /* ecc200_switch: 05/06 macro headers when the data allow (default on) */
    int gs1_digital_link;   /* ecc200_switch: a GS1 Digital Link URI, checked, encoded as plain data (default off) */
    int hibc;               /* ecc200_switch: HIBC data, '+' and the check character added (default off) */
    int gs_separator;       /* ecc200_switch: with gs1, GS after a variable-length field, not FNC1 (default off) */
    /* ecc200_switch: DEFAULT, data that are valid UTF-8 holding a character
     * beyond ASCII are text, written in ISO-8859-1 without a designator or in
     * the ECI character sets that make the smallest symbol (with eci ON,
     * converted to the designator's set, ECC200_INVALID_OPTION naming the
     * first character it lacks), anything else bytes as they stand; ON, every
     * input bytes as they stand; OFF, every input text (not UTF-8:
     * ECC200_INVALID_OPTION). No effect on GS1 data. */
    int binary;
    int reserved[4]; /* room to grow; each must be zero */
} ecc200_options;

/* The data profiles' conversions, each into a new NUL-terminated string
 * (*result, released with ecc200_free; NULL on failure) whose length without
 * the NUL *size gets (when given). The text is length bytes at data (NULL
 * when length is 0); options as for ecc200_encode (their tilde_escapes read).
 * ecc200_gs1_digital_link_uri: GS1 element strings (bracketed, parenthesised
 *   or raw) as a GS1 Digital Link URI on stem (NUL-terminated: a scheme, a
 *   domain and any path, "https://example.com"); ECC200_INVALID_GS1 with the
 *   reason when the data break a rule or the URI cannot carry them.
 * ecc200_gs1_digital_link_elements: a Digital Link URI checked, and its
 *   element strings bracketed in the URI's order ("[01]09506000134352[17]201225");
 *   ECC200_INVALID_GS1 naming the part of the URI, the AI and the rule.
 * ecc200_hibc_message: HIBC data as a symbol of hibc carries them: '+', the
 *   data checked and the modulo-43 check character; ECC200_INVALID_HIBC. */
ECC200_C_API ecc200_status ecc200_gs1_digital_link_uri(const char* data, size_t length, const char* stem,
                                                       const ecc200_options* options, char** result, size_t* size,
                                                       ecc200_error* error);
ECC200_C_API ecc200_status ecc200_gs1_digital_link_elements(const char* data, size_t length, char** result,
                                                            size_t* size, ecc200_error* error);
ECC200_C_API ecc200_status ecc200_hibc_message(const char* data, size_t length, const ecc200_options* options,
                                               char** result, size_t* size, ecc200_error* error);

/* A finished symbol (opaque). */
typedef struct ecc200_symbol ecc200_symbol;

/* Encodes length bytes at data (data may be NULL when length is 0). On
 * ECC200_OK, *symbol is a new symbol the caller releases with
 * ecc200_symbol_free; on any other status *symbol is NULL and error (when
 * given) holds the status and its message. */
ECC200_C_API ecc200_status ecc200_encode(const unsigned char* data, size_t length, const ecc200_options* options,
                                         ecc200_symbol** symbol, ecc200_error* error);

/* Data in stretches of different interpretation: each segment's length
 * bytes behind its own ECI designator (eci 0..ECC200_MAX_ECI, or
 * ECC200_NO_ECI for none, the first segment only), each text or bytes as
 * options->binary says of it, text converted to the set of its ECI. count
 * 1..ECC200_MAX_INPUT_BYTES; options->eci must be off and options->gs1 off
 * (ECC200_INVALID_OPTION). Otherwise as ecc200_encode; segment offsets count
 * through all the segments' bytes. */
#define ECC200_NO_ECI (-1)
typedef struct ecc200_eci_segment {
    int eci;
    const unsigned char* data; /* may be NULL when length is 0 */
    size_t length;
} ecc200_eci_segment;
ECC200_C_API ecc200_status ecc200_encode_segments(const ecc200_eci_segment* segments, size_t count,
                                                  const ecc200_options* options, ecc200_symbol** symbol,
                                                  ecc200_error* error);

/* Releases a symbol; NULL is ignored. */
ECC200_C_API void ecc200_symbol_free(ecc200_symbol* symbol);

/* Size in modules: rows in 8..144, cols in 10..144 (rows == cols for the
 * squares); 0 for a NULL symbol. No quiet zone is included: leave one of at
 * least one module, better two, around the symbol. */
ECC200_C_API int ecc200_symbol_rows(const ecc200_symbol* symbol);
ECC200_C_API int ecc200_symbol_cols(const ecc200_symbol* symbol);

/* rows x cols bytes, 1 dark / 0 light, row-major from the top left, owned by
 * the symbol; NULL for a NULL symbol. ecc200_symbol_dark: one module, 1 dark,
 * 0 light or outside the symbol. */
ECC200_C_API const unsigned char* ecc200_symbol_modules(const ecc200_symbol* symbol);
ECC200_C_API int ecc200_symbol_dark(const ecc200_symbol* symbol, int row, int col);

/* The codeword sequence the symbol carries (padded data codewords, then the
 * interleaved check words), owned by the symbol; *count (when given) gets its
 * length. data_codewords: the capacity of the size; used_data_codewords: of
 * which the encoded data itself; blocks: interleaved Reed-Solomon blocks. */
ECC200_C_API const unsigned char* ecc200_symbol_codewords(const ecc200_symbol* symbol, size_t* count);
ECC200_C_API int ecc200_symbol_data_codewords(const ecc200_symbol* symbol);
ECC200_C_API int ecc200_symbol_used_data_codewords(const ecc200_symbol* symbol);
ECC200_C_API int ecc200_symbol_blocks(const ecc200_symbol* symbol);

typedef enum ecc200_scheme {
    ECC200_SCHEME_ASCII = 0,
    ECC200_SCHEME_C40 = 1,
    ECC200_SCHEME_TEXT = 2,
    ECC200_SCHEME_X12 = 3,
    ECC200_SCHEME_EDIFACT = 4,
    ECC200_SCHEME_BASE256 = 5
} ecc200_scheme;

/* How one stretch of the (escaped) input was encoded: byte offsets into the
 * input, offsets into the data codewords (latch included). */
typedef struct ecc200_segment {
    ecc200_scheme scheme;
    int input_begin, input_end;
    int codeword_begin, codeword_end;
} ecc200_segment;

ECC200_C_API size_t ecc200_symbol_segment_count(const ecc200_symbol* symbol);
/* Copies segment index into *segment; ECC200_INVALID_ARGUMENT when either
 * pointer is NULL or index >= ecc200_symbol_segment_count. */
ECC200_C_API ecc200_status ecc200_symbol_segment(const ecc200_symbol* symbol, size_t index, ecc200_segment* segment);
/* The ECI in force in segment index (ECC200_NO_ECI for none, and for a NULL
 * symbol or an index past the last), and the character set readers read an
 * ECI's bytes in, by its registered name ("ISO-8859-5", "Shift_JIS",
 * "UTF-8"; "ISO-8859-1" for ECC200_NO_ECI; "" for an ECI of no set), a
 * static string. */
ECC200_C_API int ecc200_symbol_segment_eci(const ecc200_symbol* symbol, size_t index);
ECC200_C_API const char* ecc200_character_set(int eci);

/* Drawing. Colours are 0xRRGGBBAA; 0 means the default (opaque black for
 * dark, opaque white for light). Zero fields are the defaults. */
typedef enum ecc200_pixel_format {
    ECC200_PIXELS_GREY = 0, /* one byte a pixel: 0 dark, 255 light; colours ignored */
    ECC200_PIXELS_RGBA = 1  /* four bytes a pixel, R G B A, from the colours */
} ecc200_pixel_format;

#define ECC200_NO_QUIET_ZONE (-1)

typedef struct ecc200_render_options {
    int scale;            /* pixels a module side, 1..ECC200_MAX_SCALE (0: 1); in SVG, user units */
    int quiet_zone;       /* modules each side, 1..ECC200_MAX_QUIET_ZONE (0: 2; ECC200_NO_QUIET_ZONE: none) */
    uint32_t dark, light; /* 0xRRGGBBAA (0: the default) */
    int format;           /* ecc200_pixel_format */
    int reserved[4];      /* must be zero */
} ecc200_render_options;

/* A raster: height rows of width pixels, stride bytes apart (no padding:
 * stride is width x bytes a pixel), size = stride x height bytes. */
typedef struct ecc200_image {
    int width, height;
    size_t stride;
    size_t size;
} ecc200_image;

/* Draws symbol into the caller's buffer of capacity bytes. *image (required)
 * gets the layout in every case but a bad argument; ECC200_BUFFER_TOO_SMALL
 * when capacity < image->size (buffer may then be NULL: a query). */
ECC200_C_API ecc200_status ecc200_render_raster(const ecc200_symbol* symbol, const ecc200_render_options* options,
                                                unsigned char* buffer, size_t capacity, ecc200_image* image,
                                                ecc200_error* error);
/* The same into a new buffer, *pixels, released with ecc200_free. */
ECC200_C_API ecc200_status ecc200_render_raster_alloc(const ecc200_symbol* symbol, const ecc200_render_options* options,
                                                      unsigned char** pixels, ecc200_image* image, ecc200_error* error);

/* An SVG document (UTF-8, NUL-terminated): *length (required) gets its
 * length without the NUL; ECC200_BUFFER_TOO_SMALL when capacity <= *length
 * (buffer may then be NULL: a query). */
ECC200_C_API ecc200_status ecc200_render_svg(const ecc200_symbol* symbol, const ecc200_render_options* options,
                                             char* buffer, size_t capacity, size_t* length, ecc200_error* error);
/* The same into a new string, *svg, released with ecc200_free. */
ECC200_C_API ecc200_status ecc200_render_svg_alloc(const ecc200_symbol* symbol, const ecc200_render_options* options,
                                                   char** svg, size_t* length, ecc200_error* error);

/* Files: every format of <ecc200/output.h>, byte for byte the tool's files
 * for the same options, into the caller's buffer or a new one. */
typedef enum ecc200_format {
    ECC200_FORMAT_PNG = 0,      /* 1- or 8-bit grey; a two-colour palette in other colours */
    ECC200_FORMAT_SVG = 1,      /* SVG 1.1, sized in millimetres */
    ECC200_FORMAT_EPS = 2,      /* Encapsulated PostScript; opaque or fully transparent colours */
    ECC200_FORMAT_PS = 3,       /* PostScript, a page per symbol; colours as EPS */
    ECC200_FORMAT_PDF = 4,      /* PDF 1.4, a page per symbol */
    ECC200_FORMAT_PBM = 5,      /* P4, or P1 with plain_pbm; black and white */
    ECC200_FORMAT_TXT = 6,      /* the bit pattern, a line of '0'/'1' a row, no quiet zone */
    ECC200_FORMAT_TERMINAL = 7, /* half blocks (UTF-8), two rows of modules a line */
    ECC200_FORMAT_ZPL = 8,      /* a ZPL II label, the image one ^GFA field; black and white */
    ECC200_FORMAT_BMP = 9,      /* 1 or 8 bits a pixel (png_depth); opaque colours */
    ECC200_FORMAT_TIFF = 10,    /* 1 bit, CCITT Group 4; black and white */
    ECC200_FORMAT_GIF = 11      /* two colours, one of them may be transparent */
} ecc200_format;

/* The page turned clockwise, margins included. */
typedef enum ecc200_rotation {
    ECC200_ROTATE_0 = 0,
    ECC200_ROTATE_90 = 1,
    ECC200_ROTATE_180 = 2,
    ECC200_ROTATE_270 = 3
} ecc200_rotation;

#define ECC200_NO_MARGIN (-1.0f)

/* How millimetres become dots: every module and margin whole dots at dpi
 * (the default), or exactly as KZPB7createCode draws its bitmaps. */
typedef enum ecc200_pixel_rule { ECC200_PIXEL_RULE_WHOLE_DOTS = 0, ECC200_PIXEL_RULE_KZPB7 = 1 } ecc200_pixel_rule;

/* The bits of ecc200_output_options.cmyk: which colour is given in inks. */
#define ECC200_CMYK_FOREGROUND 1
#define ECC200_CMYK_BACKGROUND 2

/* Every field of the C++ OutputOptions, in its order; a struct of zeros
 * ({0}) is its defaults, and so is a NULL pointer. Millimetres (scale 0):
 * modules of module_size mm with margins of margin_x / margin_y mm each side,
 * at dpi for the raster formats. Whole pixels (scale > 0): scale x scale
 * pixels a module and quiet_zone modules each side; dpi then gives the
 * physical size that PNG stores and the vector formats draw. */
typedef struct ecc200_output_options {
    float module_size;        /* mm (0: 1) */
    float margin_x, margin_y; /* mm each side (0: 5; ECC200_NO_MARGIN: none) */
    float dpi;                /* pixels per inch (0: 300) */
    int scale;                /* 1..ECC200_MAX_SCALE: whole pixels a module (0: millimetres) */
    int quiet_zone;           /* modules, with scale and in the terminal drawing, 1..ECC200_MAX_QUIET_ZONE
                                 (0: 2; ECC200_NO_QUIET_ZONE: none) */
    uint32_t foreground;      /* 0xRRGGBBAA (0: opaque black); alpha 0 leaves the modules out */
    uint32_t background;      /* 0xRRGGBBAA (0: opaque white); alpha 0: transparent */
    int rotation;             /* ecc200_rotation */
    int png_depth;            /* PNG: bits a pixel, 1 or 8 (0: 1) */
    int plain_pbm;            /* ecc200_switch: PBM as P1 digits (default off: P4) */
    int terminal_colours;     /* ecc200_switch: ANSI black on bright white (default off) */
    int pixel_rule;           /* ecc200_pixel_rule (0: whole dots) */
    float ink_spread;         /* fraction of a module each dark edge gives up, 0 <= F < 0.5 (0: none) */
    float dot_diameter;       /* modules, 0 < D <= 1: each dark module a disc (0: squares) */
    uint32_t foreground_cmyk; /* 0xCCMMYYKK, whole percents 0..100, used with ECC200_CMYK_FOREGROUND */
    uint32_t background_cmyk; /* the same, with ECC200_CMYK_BACKGROUND; CMYK draws in eps, ps, pdf only */
    int cmyk;                 /* 0, or ECC200_CMYK_FOREGROUND | ECC200_CMYK_BACKGROUND */
    int reserved[2];          /* room to grow; must be zero */
} ecc200_output_options;

/* The file of symbol in format (an ecc200_format) into the caller's buffer
 * of capacity bytes (not NUL-terminated): *length (required) gets the file's
 * size in every case but a bad argument or option; ECC200_BUFFER_TOO_SMALL
 * when capacity < *length (buffer may then be NULL: a query). A layout the
 * format cannot draw is ECC200_INVALID_OPTION with the reason. */
ECC200_C_API ecc200_status ecc200_write(const ecc200_symbol* symbol, int format, const ecc200_output_options* options,
                                        unsigned char* buffer, size_t capacity, size_t* length, ecc200_error* error);
/* The same into a new buffer, *file, released with ecc200_free. */
ECC200_C_API ecc200_status ecc200_write_alloc(const ecc200_symbol* symbol, int format,
                                              const ecc200_output_options* options, unsigned char** file,
                                              size_t* length, ecc200_error* error);
/* count symbols (at least one) as one file: a page each in PDF and
 * PostScript, exactly one symbol in the other formats. */
ECC200_C_API ecc200_status ecc200_write_pages(ecc200_symbol* const* symbols, size_t count, int format,
                                              const ecc200_output_options* options, unsigned char* buffer,
                                              size_t capacity, size_t* length, ecc200_error* error);
ECC200_C_API ecc200_status ecc200_write_pages_alloc(ecc200_symbol* const* symbols, size_t count, int format,
                                                    const ecc200_output_options* options, unsigned char** file,
                                                    size_t* length, ecc200_error* error);

/* Numbers and colours as the tool takes them, through the library's parsers:
 * a length in millimetres ("0.33", "0.33mm", "13mil", "0.013in"; 0 or more),
 * a resolution in dots per inch ("300", "300dpi", "12dpmm"), and a colour
 * (RRGGBB[AA], or C,M,Y,K in whole percents) into the foreground (which 0)
 * or background (which 1) of options: the RGBA field, or the CMYK field with
 * its bit of cmyk set (a hexadecimal colour clears that bit). On a failure
 * the target is unchanged and error says why (ECC200_INVALID_OPTION). */
ECC200_C_API ecc200_status ecc200_parse_length(const char* text, float* millimetres, ecc200_error* error);
ECC200_C_API ecc200_status ecc200_parse_resolution(const char* text, float* dpi, ecc200_error* error);
ECC200_C_API ecc200_status ecc200_parse_colour(const char* text, int which, ecc200_output_options* options,
                                               ecc200_error* error);

/* A format's name ("png", "ps", "terminal") and file extension (".png";
 * "" for the terminal drawing), static strings; NULL for a value that is no
 * ecc200_format. */
ECC200_C_API const char* ecc200_format_name(int format);
ECC200_C_API const char* ecc200_format_extension(int format);
/* The format of a name in any case ("PNG"), or of a file name by its
 * extension ("label.svg"); -1 for none (or a NULL string). */
ECC200_C_API int ecc200_format_from_name(const char* name);
ECC200_C_API int ecc200_format_from_path(const char* path);

/* Releases a buffer from an _alloc function; NULL is ignored. */
ECC200_C_API void ecc200_free(void* buffer);

#ifdef __cplusplus
}
#endif

#endif /* ECC200_C_H */
