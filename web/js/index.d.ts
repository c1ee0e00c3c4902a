// ecc200: Data Matrix ECC 200 symbols from WebAssembly. `await init()` once,
// then every call is synchronous.

/** The library's reason for a failure: `code` is its ErrorCode's name. */
export declare class Ecc200Error extends Error {
  readonly code:
    | 'InputTooLong'
    | 'DataTooLong'
    | 'InvalidSize'
    | 'InvalidOption'
    | 'InvalidGs1'
    | 'OutOfMemory'
    | 'InvalidHibc'
    | 'Internal'
    | 'InvalidText'
    | 'NotInitialized';
}

/** A size in modules; also written "16x48" or [16, 48]. */
export interface Dimensions {
  rows: number;
  cols: number;
}
type Size = Dimensions | [number, number] | string;

/** The options of the C++ EncodeOptions, under their C++ names. */
export interface EncodeOptions {
  shape?: 'square' | 'rectangle' | 'rect' | 'any';
  dmre?: boolean;
  size?: Size;
  minSize?: Size;
  encodation?: 'standard' | 'optimal' | 'ascii' | 'c40' | 'text' | 'x12' | 'edifact' | 'base256';
  dm144Order?: 'iso' | 'industry';
  tildeEscapes?: boolean;
  gs1?: boolean;
  gs1Validation?: boolean;
  /** ECI designator 0..999999 (text beyond ASCII gets 26, UTF-8, when none is given). */
  eci?: number;
  readerProgramming?: boolean;
  macros?: boolean;
  /** GS1 data: GS after a variable-length field instead of FNC1 */
  gsSeparator?: boolean;
  /** A GS1 Digital Link URI, checked and encoded as plain data */
  gs1DigitalLink?: boolean;
  /** HIBC data; the flag '+' and the modulo-43 check character are added */
  hibc?: boolean;
}

/** The page (the C++ OutputOptions): millimetres at dpi, or whole pixels (scale). */
export interface LayoutOptions {
  /** mm, side of one module (default 1); or a length with its unit: "0.33mm", "13mil", "0.013in" */
  moduleSize?: number | string;
  /** mm, left and right (default 5), or a length */
  marginX?: number | string;
  /** mm, above and below (default 5), or a length */
  marginY?: number | string;
  /** pixels per inch (default 300); or "300dpi", "12dpmm" */
  dpi?: number | string;
  /** 'whole' (default): every module and margin whole dots at dpi; 'kzpb7': exactly as KZPB7createCode */
  pixelRule?: 'whole' | 'kzpb7';
  /** fraction of a module each dark edge gives up toward light, 0 <= F < 0.5 */
  inkSpread?: number;
  /** 0 < D <= 1: each dark module a disc of D modules */
  dotDiameter?: number;
  /** > 0: pixels per module, with a quiet zone of quietZone modules */
  scale?: number;
  quietZone?: number;
  /** "RRGGBB" or "RRGGBBAA", with or without '#'; or "C,M,Y,K" in percent (eps and pdf only) */
  foreground?: string;
  background?: string;
  /** 0, 90, 180 or 270 degrees clockwise */
  rotation?: number;
  /** PNG: 1 (default) or 8 bits a pixel */
  depth?: 1 | 8;
}

export interface StructuredAppendOptions {
  /** 2..16, or 0 for as few as needed */
  symbols?: number;
  /** 1..64516, or 0 for one derived from the data */
  fileId?: number;
}

export interface Segment {
  scheme: 'ascii' | 'c40' | 'text' | 'x12' | 'edifact' | 'base256';
  inputBegin: number;
  inputEnd: number;
  codewordBegin: number;
  codewordEnd: number;
}

export interface Ecc200Symbol {
  readonly rows: number;
  readonly cols: number;
  /** rows x cols bytes, 1 dark and 0 light, row-major from the top left, no quiet zone */
  readonly modules: Uint8Array;
  readonly segments: Segment[];
  readonly codewords: Uint8Array;
  readonly dmre: boolean;
  readonly regions: Dimensions;
  readonly regionSize: Dimensions;
  readonly dataCodewords: number;
  readonly usedDataCodewords: number;
  readonly blocks: number;
  dark(row: number, col: number): boolean;
  /** The layout defaults to the one given to encode(). */
  svg(layout?: LayoutOptions): string;
  eps(layout?: LayoutOptions): string;
  pdf(layout?: LayoutOptions): Uint8Array;
  png(layout?: LayoutOptions): Uint8Array;
}

export type Data = string | Uint8Array;

/** Loads the module: the inlined one, or `source` (bytes, a Module, a Response or a URL). */
export declare function init(
  source?: BufferSource | WebAssembly.Module | Response | PromiseLike<Response> | URL | string,
): Promise<void>;
export declare function encode(
  data: Data | { eci?: number; data: Data }[],
  options?: EncodeOptions & LayoutOptions,
): Ecc200Symbol;
export declare function encodeStructuredAppend(
  data: Data,
  options?: EncodeOptions & LayoutOptions & StructuredAppendOptions,
): Ecc200Symbol[];
export declare const version: string;
