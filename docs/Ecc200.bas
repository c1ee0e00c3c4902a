Attribute VB_Name = "Ecc200"
' Ecc200: Data Matrix ECC 200 symbols (ISO/IEC 16022) in Excel and the other
' VBA hosts of Office 2010 and later, 32- and 64-bit, through ecc200_c.dll,
' the C API of ecc200.
'
' Take the ecc200_c.dll of Office's bitness (32-bit Office: the x86 DLL,
' 64-bit Office: the x64 DLL; File > Account > About tells which), put it in
' a folder on PATH or write its full path in the Lib "..." of each Declare
' below, import this file (VBA editor: File > Import File) and call
'
'   Ecc200ToCell "Datamatrix", Range("B2")            ' a picture on the cell, 4 pixels a module
'   Ecc200ToFile "LOT 4711", "C:\labels\lot.svg"      ' .svg or .bmp, by the extension
'   Ecc200ToFile "ABC123", "C:\labels\a.bmp", 8, 1    ' 8 pixels a module, a rectangle
'   =Ecc200Size(A1)                                    ' in a cell: "14x14"
'
' The text is encoded as the bytes VBA's StrConv gives it (the system's ANSI
' code page). Errors are raised as vbObjectError + 512 + the library's status
' (2: the data do not fit, 4: an option out of range, ...) with its message.
'
' VBA calls only __stdcall functions on 32-bit Windows (otherwise run-time
' error 49, "Bad DLL calling convention"), so there the Declares name each
' function's twin NAME_std, which the x86 DLL exports beside it; 64-bit
' Windows has one calling convention and the plain names serve. VB6 can use
' the 32-bit Declares with Long for LongPtr and without PtrSafe.
'
' Tested (there is no Office where ecc200 is built): the Windows tests check
' that every 32-bit Declare names a twin the x86 DLL exports and passes as
' many bytes of arguments as the twin's __stdcall decoration says (the
' condition of error 49), and that every 64-bit Declare names a function the
' x64 DLL exports (tests/faces/c/windows/check_vba.cmake); the calls this
' module makes, with the same structs, are those the C hosts make under Wine
' through both DLLs. Not tested: this module running in Office (VBA's layout
' of the Types below, StrConv, the file writing, Shapes.AddPicture).
Option Explicit

' The structs of ecc200_c.h, field for field.
Private Type Ecc200Options
    Dm144Order As Long
    Shape As Long
    Dmre As Long
    Rows As Long
    Cols As Long
    MinRows As Long
    MinCols As Long
    Encodation As Long
    TildeEscapes As Long
    Gs1 As Long
    Gs1Validation As Long
    Eci As Long
    EciDesignator As Long
    ReaderProgramming As Long
    Macros As Long
    Gs1DigitalLink As Long
    Hibc As Long
    GsSeparator As Long
    Binary As Long
    Reserved(0 To 3) As Long
End Type

Private Type Ecc200Error
    Status As Long
    Message(0 To 255) As Byte
End Type

Private Type Ecc200RenderOptions
    ModuleScale As Long
    QuietZone As Long
    Dark As Long
    Light As Long
    PixelFormat As Long
    Reserved(0 To 3) As Long
End Type

Private Type Ecc200Image
    Width As Long
    Height As Long
    Stride As LongPtr
    Size As LongPtr
End Type

Private Const ECC200_BUFFER_TOO_SMALL As Long = 8

#If Win64 Then
Private Declare PtrSafe Function ecc200_encode Lib "ecc200_c.dll" (ByRef data As Byte, ByVal length As LongPtr, ByRef options As Ecc200Options, ByRef symbol As LongPtr, ByRef failure As Ecc200Error) As Long
Private Declare PtrSafe Sub ecc200_symbol_free Lib "ecc200_c.dll" (ByVal symbol As LongPtr)
Private Declare PtrSafe Function ecc200_symbol_rows Lib "ecc200_c.dll" (ByVal symbol As LongPtr) As Long
Private Declare PtrSafe Function ecc200_symbol_cols Lib "ecc200_c.dll" (ByVal symbol As LongPtr) As Long
Private Declare PtrSafe Function ecc200_render_raster Lib "ecc200_c.dll" (ByVal symbol As LongPtr, ByRef options As Ecc200RenderOptions, ByVal buffer As LongPtr, ByVal capacity As LongPtr, ByRef image As Ecc200Image, ByRef failure As Ecc200Error) As Long
Private Declare PtrSafe Function ecc200_render_svg Lib "ecc200_c.dll" (ByVal symbol As LongPtr, ByRef options As Ecc200RenderOptions, ByVal buffer As LongPtr, ByVal capacity As LongPtr, ByRef length As LongPtr, ByRef failure As Ecc200Error) As Long
#Else
Private Declare PtrSafe Function ecc200_encode Lib "ecc200_c.dll" Alias "ecc200_encode_std" (ByRef data As Byte, ByVal length As LongPtr, ByRef options As Ecc200Options, ByRef symbol As LongPtr, ByRef failure As Ecc200Error) As Long
Private Declare PtrSafe Sub ecc200_symbol_free Lib "ecc200_c.dll" Alias "ecc200_symbol_free_std" (ByVal symbol As LongPtr)
Private Declare PtrSafe Function ecc200_symbol_rows Lib "ecc200_c.dll" Alias "ecc200_symbol_rows_std" (ByVal symbol As LongPtr) As Long
Private Declare PtrSafe Function ecc200_symbol_cols Lib "ecc200_c.dll" Alias "ecc200_symbol_cols_std" (ByVal symbol As LongPtr) As Long
Private Declare PtrSafe Function ecc200_render_raster Lib "ecc200_c.dll" Alias "ecc200_render_raster_std" (ByVal symbol As LongPtr, ByRef options As Ecc200RenderOptions, ByVal buffer As LongPtr, ByVal capacity As LongPtr, ByRef image As Ecc200Image, ByRef failure As Ecc200Error) As Long
Private Declare PtrSafe Function ecc200_render_svg Lib "ecc200_c.dll" Alias "ecc200_render_svg_std" (ByVal symbol As LongPtr, ByRef options As Ecc200RenderOptions, ByVal buffer As LongPtr, ByVal capacity As LongPtr, ByRef length As LongPtr, ByRef failure As Ecc200Error) As Long
#End If

' Raises the call's status with the library's message, unless it is 0 (ok).
Private Sub Check(ByVal status As Long, ByRef failure As Ecc200Error)
    Dim message As String, i As Long
    If status = 0 Then Exit Sub
    For i = 0 To 255
        If failure.Message(i) = 0 Then Exit For
        message = message & Chr$(failure.Message(i))
    Next
    Err.Raise vbObjectError + 512 + status, "ecc200", message
End Sub

' A new symbol of text in shape (0 square, 1 rectangle, 2 either), released
' by the caller with ecc200_symbol_free; raises the library's error.
Private Function Encode(ByVal text As String, ByVal shape As Long) As LongPtr
    Dim data() As Byte, options As Ecc200Options, failure As Ecc200Error, symbol As LongPtr, length As Long
    If Len(text) = 0 Then
        ReDim data(0 To 0)
    Else
        data = StrConv(text, vbFromUnicode)
        length = UBound(data) + 1
    End If
    options.Shape = shape
    Check ecc200_encode(data(0), length, options, symbol, failure), failure
    Encode = symbol
End Function

Private Sub PutLong(ByRef bytes() As Byte, ByVal at As Long, ByVal value As Long)
    bytes(at) = value And &HFF&
    bytes(at + 1) = (value \ &H100&) And &HFF&
    bytes(at + 2) = (value \ &H10000) And &HFF&
    bytes(at + 3) = (value \ &H1000000) And &HFF&
End Sub

' The grey raster of symbol (scale pixels a module, a quiet zone of two
' modules) as a BMP file: 8 bits a pixel, a grey palette, rows from the bottom.
Private Function Bmp(ByVal symbol As LongPtr, ByVal scale As Long) As Byte()
    Dim options As Ecc200RenderOptions, image As Ecc200Image, failure As Ecc200Error, status As Long
    Dim pixels() As Byte, file() As Byte, padded As Long, offset As Long, row As Long, x As Long, i As Long
    options.ModuleScale = scale
    status = ecc200_render_raster(symbol, options, 0, 0, image, failure)
    If status <> ECC200_BUFFER_TOO_SMALL Then Check status, failure
    ReDim pixels(0 To CLng(image.Size) - 1)
    Check ecc200_render_raster(symbol, options, VarPtr(pixels(0)), image.Size, image, failure), failure
    padded = (image.Width + 3) \ 4 * 4
    offset = 14 + 40 + 256 * 4
    ReDim file(0 To offset + padded * image.Height - 1)
    file(0) = 66: file(1) = 77 ' "BM"
    PutLong file, 2, offset + padded * image.Height
    PutLong file, 10, offset
    PutLong file, 14, 40
    PutLong file, 18, image.Width
    PutLong file, 22, image.Height
    file(26) = 1: file(28) = 8 ' one plane, 8 bits a pixel
    PutLong file, 34, padded * image.Height
    PutLong file, 46, 256
    For i = 0 To 255
        file(54 + 4 * i) = i: file(55 + 4 * i) = i: file(56 + 4 * i) = i
    Next
    For row = 0 To image.Height - 1
        For x = 0 To image.Width - 1
            file(offset + (image.Height - 1 - row) * padded + x) = pixels(row * CLng(image.Stride) + x)
        Next
    Next
    Bmp = file
End Function

' The SVG document of symbol (UTF-8; scale user units a module).
Private Function Svg(ByVal symbol As LongPtr, ByVal scale As Long) As Byte()
    Dim options As Ecc200RenderOptions, failure As Ecc200Error, length As LongPtr, text() As Byte, status As Long
    options.ModuleScale = scale
    status = ecc200_render_svg(symbol, options, 0, 0, length, failure)
    If status <> ECC200_BUFFER_TOO_SMALL Then Check status, failure
    ReDim text(0 To CLng(length))
    Check ecc200_render_svg(symbol, options, VarPtr(text(0)), length + 1, length, failure), failure
    ReDim Preserve text(0 To CLng(length) - 1)
    Svg = text
End Function

' Writes the symbol of text to path: an SVG (.svg) or a BMP (.bmp) file of
' scale pixels (user units) a module, in shape (0 square, 1 rectangle, 2 either).
Public Sub Ecc200ToFile(ByVal text As String, ByVal path As String, Optional ByVal scale As Long = 4, _
                        Optional ByVal shape As Long = 0)
    Dim symbol As LongPtr, bytes() As Byte, number As Integer
    symbol = Encode(text, shape)
    On Error GoTo Release
    Select Case LCase$(Right$(path, 4))
    Case ".svg"
        bytes = Svg(symbol, scale)
    Case ".bmp"
        bytes = Bmp(symbol, scale)
    Case Else
        Err.Raise 5, "ecc200", "the file format is taken from the extension: .svg or .bmp"
    End Select
    ' Written beside it, then renamed: the file appears under its name only when whole.
    number = FreeFile
    Open path & ".part" For Binary Access Write As #number
    Put #number, , bytes
    Close #number
    If Len(Dir$(path)) > 0 Then Kill path
    Name path & ".part" As path
Release:
    ecc200_symbol_free symbol
    If Err.Number <> 0 Then Err.Raise Err.Number, Err.Source, Err.Description
End Sub

' Places the symbol of text as a picture on the cell target (an Excel Range),
' its top left corner at the cell's, scale pixels a module.
Public Sub Ecc200ToCell(ByVal text As String, ByVal target As Object, Optional ByVal scale As Long = 4, _
                        Optional ByVal shape As Long = 0)
    Dim path As String
    path = Environ$("TEMP") & "\ecc200-" & Format$(Now, "yyyymmddhhnnss") & "-" & CStr(Int(Rnd * 1000000)) & ".bmp"
    Ecc200ToFile text, path, scale, shape
    On Error GoTo Remove
    target.Worksheet.Shapes.AddPicture path, False, True, target.Left, target.Top, -1, -1
Remove:
    Kill path
    If Err.Number <> 0 Then Err.Raise Err.Number, Err.Source, Err.Description
End Sub

' The size of the symbol of text, "rowsxcols" (for a cell: =Ecc200Size(A1)).
Public Function Ecc200Size(ByVal text As String, Optional ByVal shape As Long = 0) As String
    Dim symbol As LongPtr
    symbol = Encode(text, shape)
    Ecc200Size = ecc200_symbol_rows(symbol) & "x" & ecc200_symbol_cols(symbol)
    ecc200_symbol_free symbol
End Function
